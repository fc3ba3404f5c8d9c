#include "rules/common.h"
#include "rules/rules.h"

namespace tarven {

Next rule_estonia(Session& s) { return not_placed_yet(s, "Estonia"); }
Next rule_latvia(Session& s) { return not_placed_yet(s, "Latvia"); }
Next rule_lithuania(Session& s) { return not_placed_yet(s, "Lithuania"); }

}  // namespace tarven
