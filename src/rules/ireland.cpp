#include "rules/common.h"
#include "rules/rules.h"

namespace tarven {

Next rule_ireland(Session& s) { return not_placed_yet(s, "Ireland"); }

}  // namespace tarven
