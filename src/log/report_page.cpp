/*
 * Flattens an award report into an AwardPage, which the HTML and SVG renderers both take, so the
 * two outputs are drawn from the same figures.
 */
#include "log/report_page.h"

namespace tarven {

AwardPage award_page_of(const AwardReport& report, std::string source) {
    AwardPage page;
    for (RegionNumber n = 1; n <= kRegionCount; ++n) {
        const RegionProgress& p = report.region(n);
        // Confirmation is tested first, so it outranks the contact count; slot 0, kNoRegion, is
        // not written here.
        page.regions[static_cast<std::size_t>(n)] =
            p.confirmed ? RegionState::confirmed : p.qsos > 0 ? RegionState::worked : RegionState::missing;
    }
    page.records = {report.records(), report.counted(), report.not_placed(), report.early(), report.malformed()};
    page.source = std::move(source);
    page.member_states = member_state_rows(page, true);
    for (const UnplacedGroup& g : report.unplaced_groups()) {
        // Only groups that an answer could settle are listed, largest first as the report returns
        // them.
        if (g.status != ContactStatus::needs_answer) continue;
        page.open_questions.push_back({g.country, g.reason, g.count, g.calls, g.more_calls});
    }
    return page;
}

std::string render_html(const AwardReport& report, std::string source) {
    return render_award_html(award_page_of(report, std::move(source)));
}

std::string render_svg(const AwardReport& report, std::string source) {
    return render_award_svg(award_page_of(report, std::move(source)));
}

}  // namespace tarven
