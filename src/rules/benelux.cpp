#include "rules/common.h"
#include "rules/rules.h"

namespace tarven {

Next rule_belgium(Session& s) { return not_placed_yet(s, "Belgium"); }
Next rule_netherlands(Session& s) { return not_placed_yet(s, "The Netherlands"); }
Next rule_netherlands_pj(Session& s) { return not_placed_yet(s, "The Netherlands (PJ)"); }
Next rule_netherlands_p4(Session& s) { return not_placed_yet(s, "The Netherlands (P4)"); }

}  // namespace tarven
