// The country rules: each entry prints its country's validity line, decides
// from the callsign or asks its one kind of question, sets the region and
// returns the ending of the search.
#pragma once

namespace tarven {

struct Session;
struct Next;

Next rule_italy(Session& session);
Next rule_france(Session& session);
Next rule_germany(Session& session);
Next rule_former_gdr(Session& session);
Next rule_spain(Session& session);
Next rule_portugal(Session& session);
Next rule_belgium(Session& session);
Next rule_netherlands(Session& session);
Next rule_netherlands_pj(Session& session);
Next rule_netherlands_p4(Session& session);
Next rule_england(Session& session);
Next rule_scotland(Session& session);
Next rule_wales(Session& session);
Next rule_ireland(Session& session);
Next rule_denmark(Session& session);
Next rule_finland(Session& session);
Next rule_sweden(Session& session);
Next rule_estonia(Session& session);
Next rule_latvia(Session& session);
Next rule_lithuania(Session& session);
Next rule_austria(Session& session);
Next rule_hungary(Session& session);
Next rule_slovenia(Session& session);
Next rule_greece(Session& session);
Next rule_cyprus(Session& session);
Next rule_malta(Session& session);
Next rule_romania(Session& session);
Next rule_bulgaria(Session& session);
Next rule_poland(Session& session);
Next rule_czech(Session& session);
Next rule_slovakia(Session& session);

}  // namespace tarven
