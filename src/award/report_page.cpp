/*
 * Turns a finished report into the page structure and hands that to the HTML or SVG renderer, so
 * both outputs rest on the same data. The region states go into the page first, because the
 * member-state rows and the QSL requests are worked out from the page, not from the report again.
 * The matrix is added only when the report was made by band or mode, and questions still open come
 * last.
 */
#include "award/report_page.h"

namespace tarven {

namespace {

QslRequest request_of(RegionNumber n, const ContactSeen& c) {
    // A contact without a date or band still makes a request, with an empty string in that place.
    return {n, c.call, c.date ? date_text(*c.date) : std::string(), std::string(c.band ? band_name(*c.band) : ""),
            c.mode};
}

// The regions to ask a QSL for (each with its first contact, or with every
// contact when the report kept them) and the matrix, when there is one.
void add_views(AwardPage& page, const AwardReport& report) {
    const AwardViews& views = report.views();
    for (RegionNumber n = 1; n <= kRegionCount; ++n) {
        if (page.state(n) != RegionState::worked) continue;
        // With this option a region gives one request per waiting contact; without it at most one,
        // and none when no first contact was kept.
        if (views.options().qsl_wanted) {
            for (const ContactSeen& c : views.waiting(n)) page.qsl_requests.push_back(request_of(n, c));
        } else if (const auto& first = views.detail(n).first) {
            page.qsl_requests.push_back(request_of(n, *first));
        }
    }
    if (views.options().by == ViewBy::none) return;
    Breakdown by;
    by.dimension = views.options().by == ViewBy::band ? "band" : "mode";
    const std::vector<ViewColumn> columns = views.columns();
    for (const ViewColumn& c : columns) by.columns.emplace_back(c.name);
    for (RegionNumber n = 1; n <= kRegionCount; ++n) {
        // Missing regions get no row, so a row's position is not its region number; the row
        // carries the number itself.
        if (page.state(n) == RegionState::missing) continue;
        Breakdown::Row row{n, {}};
        // Cells follow the order of the column names added above, and c.index, not the position,
        // picks the cell.
        for (const ViewColumn& c : columns) row.cells.push_back(views.cell(n, c.index));
        by.rows.push_back(std::move(row));
    }
    page.breakdown = std::move(by);
}

}  // namespace

AwardPage award_page_of(const AwardReport& report, std::string source) {
    AwardPage page;
    for (RegionNumber n = 1; n <= kRegionCount; ++n) {
        const RegionProgress& p = report.region(n);
        // Confirmed is tested first, since a confirmed region has contacts too and would otherwise
        // show as worked.
        page.regions[static_cast<std::size_t>(n)] =
            p.confirmed ? RegionState::confirmed : p.qsos > 0 ? RegionState::worked : RegionState::missing;
    }
    page.records = {report.records(), report.counted(), report.not_placed(), report.early(), report.malformed()};
    page.source = std::move(source);
    page.member_states = member_state_rows(page, true);
    add_views(page, report);
    for (const UnplacedGroup& g : report.unplaced_groups()) {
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
