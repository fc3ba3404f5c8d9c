#include "rules/common.h"
#include "rules/rules.h"

namespace tarven {

Next rule_greece(Session& s) { return not_placed_yet(s, "Greece"); }
Next rule_cyprus(Session& s) { return not_placed_yet(s, "Cyprus"); }
Next rule_malta(Session& s) { return not_placed_yet(s, "Malta"); }
Next rule_romania(Session& s) { return not_placed_yet(s, "Romania"); }
Next rule_bulgaria(Session& s) { return not_placed_yet(s, "Bulgaria"); }

}  // namespace tarven
