// The award report as a page or a picture: what the report counted, handed
// to the page's renderers.
#pragma once

#include <string>

#include "award/award_page.h"
#include "award/report.h"

namespace tarven {

// The page's input for `report`; `source` names what was read.
AwardPage award_page_of(const AwardReport& report, std::string source);

std::string render_html(const AwardReport& report, std::string source);
std::string render_svg(const AwardReport& report, std::string source);

}  // namespace tarven
