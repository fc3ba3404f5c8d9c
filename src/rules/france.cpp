#include "rules/common.h"
#include "rules/rules.h"

namespace tarven {

Next rule_france(Session& s) { return not_placed_yet(s, "France"); }

}  // namespace tarven
