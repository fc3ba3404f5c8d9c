#include "rules/common.h"
#include "rules/rules.h"

namespace tarven {

Next rule_poland(Session& s) { return not_placed_yet(s, "Poland"); }
Next rule_czech(Session& s) { return not_placed_yet(s, "The Czech Republic"); }
Next rule_slovakia(Session& s) { return not_placed_yet(s, "Slovakia"); }

}  // namespace tarven
