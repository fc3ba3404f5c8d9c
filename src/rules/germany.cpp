#include "rules/common.h"
#include "rules/rules.h"

namespace tarven {

Next rule_germany(Session& s) { return not_placed_yet(s, "Germany"); }
Next rule_former_gdr(Session& s) { return not_placed_yet(s, "The former GDR"); }

}  // namespace tarven
