#include "rules/common.h"
#include "rules/rules.h"

namespace tarven {

Next rule_italy(Session& s) { return not_placed_yet(s, "Italy"); }

}  // namespace tarven
