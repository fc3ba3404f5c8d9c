// What a view of the report counts, in the words every renderer shows:
// the filters and the confirmations, the logging stations and the dates of
// the contacts kept, and the warning when they are of several stations.
#pragma once

#include <string>

#include "award/summary.h"

namespace tarven {

// The filters as one phrase ("on 20m in FT8 from 2024-01-01 by DL1ABC"),
// empty without one.
std::string filter_phrase(const AwardReport& report);
// The confirmations that count, "qsl, lotw".
std::string confirmations_phrase(const AwardReport& report);
// The stations named ("DL1ABC, SP9XYZ" and ", ..." when more), empty when
// none; and what the logs say of them and their dates:
// "Logs of DL1ABC, contacts from 2019-03-04 to 2024-11-30".
std::string stations_phrase(const AwardReport& report);
std::string logs_line(const AwardReport& report);
// Several stations counted together: the warning, else empty.
std::string stations_warning(const AwardReport& report);

}  // namespace tarven
