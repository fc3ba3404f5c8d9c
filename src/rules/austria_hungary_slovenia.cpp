#include "rules/common.h"
#include "rules/rules.h"

namespace tarven {

Next rule_austria(Session& s) { return not_placed_yet(s, "Austria"); }
Next rule_hungary(Session& s) { return not_placed_yet(s, "Hungary"); }
Next rule_slovenia(Session& s) { return not_placed_yet(s, "Slovenia"); }

}  // namespace tarven
