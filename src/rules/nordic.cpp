#include "rules/common.h"
#include "rules/rules.h"

namespace tarven {

Next rule_denmark(Session& s) { return not_placed_yet(s, "Denmark"); }
Next rule_finland(Session& s) { return not_placed_yet(s, "Finland"); }
Next rule_sweden(Session& s) { return not_placed_yet(s, "Sweden"); }

}  // namespace tarven
