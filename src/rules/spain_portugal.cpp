#include "rules/common.h"
#include "rules/rules.h"

namespace tarven {

Next rule_spain(Session& s) { return not_placed_yet(s, "Spain"); }
Next rule_portugal(Session& s) { return not_placed_yet(s, "Portugal"); }

}  // namespace tarven
