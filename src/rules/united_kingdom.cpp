#include "rules/common.h"
#include "rules/rules.h"

namespace tarven {

Next rule_england(Session& s) { return not_placed_yet(s, "England"); }
Next rule_scotland(Session& s) { return not_placed_yet(s, "Scotland"); }
Next rule_wales(Session& s) { return not_placed_yet(s, "Wales"); }

}  // namespace tarven
