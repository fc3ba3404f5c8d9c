// The report as text: counts, the grid of regions or the matrix, the
// member states, and the contacts not placed; and the QSL-wanted list.
#include "award/report.h"

#include <algorithm>
#include <cstdio>

#include "award/counted.h"
#include "award/shown.h"
#include "award/text_layout.h"
#include "text/text.h"

namespace tarven {

namespace {

// A cell takes 5 characters, so a full row is 15 * 5 = 75 wide.
constexpr std::size_t kGridColumns = 15;

const char* qsl_sent_text(QslSent sent) {
    switch (sent) {
    case QslSent::yes: return "QSL sent";
    case QslSent::no: return "QSL not sent";
    // Leaves the switch for the return below, which also serves a value outside the enum.
    case QslSent::unknown: break;
    }
    return "QSL sent unknown";
}

std::vector<TextPiece> calls_pieces(const std::vector<std::string>& calls, bool more) {
    std::vector<TextPiece> items;
    for (const std::string& call : calls) items.push_back({shown_call(call)});
    // The dots are an item of their own, so they are set off from the last call like one more
    // call.
    if (more) items.push_back({"..."});
    return listed(std::move(items));
}

// The order of the sections of contacts not placed, what to do first first.
int section_of(ContactStatus status) {
    // The numbers are only sort keys. Statuses that share the default, not_eu among them, keep the
    // order they had, since the caller sorts stably.
    switch (status) {
    case ContactStatus::needs_answer: return 0;
    case ContactStatus::refused: return 1;
    case ContactStatus::cannot_place: return 2;
    case ContactStatus::bad_callsign: return 3;
    case ContactStatus::bad_date: return 4;
    case ContactStatus::no_call: return 5;
    case ContactStatus::at_sea_or_air: return 6;
    default: return 7;
    }
}

// The grid: every region, 15 a row; * confirmed, + worked.
void append_grid(std::string& out, const AwardReport& report, const Painter& paint) {
    for (RegionNumber n = 1; n <= kRegionCount; ++n) {
        const RegionProgress& p = report.region(n);
        // The second test ends the last row when it is short: with 242 regions, 16 rows hold 240
        // and the last row holds 2.
        const bool last_in_row = static_cast<std::size_t>(n) % kGridColumns == 0 || n == kRegionCount;
        char cell[8];
        // A blank, three digits and the mark: region 59 confirmed gives "  59*". That is 5
        // characters and the closing zero, within the 8 of the buffer.
        std::snprintf(cell, sizeof cell, " %3d%c", n, p.confirmed ? '*' : p.qsos > 0 ? '+' : ' ');
        std::string text = cell;
        // The blank goes before painting; afterwards the text could end in a colour code and the
        // blank would no longer be its last character.
        if (last_in_row && text.back() == ' ') text.pop_back();
        // A worked region takes the colour of its member state, and confirmation adds bold, as the
        // legend below the grid says.
        const Style style = p.qsos == 0 ? kDim : Style{block_colour(n), p.confirmed, false};
        out += paint(text, style);
        if (last_in_row) out += "\n";
    }
    out += "   " + paint("* confirmed (bold)", kBold) + "   + worked, not confirmed   " +
           paint("not worked (dim)", kDim) + "\n";
}

void append_states(std::string& out, const AwardReport& report, const Painter& paint) {
    out += "\nMember state          Worked  Confirmed  Regions\n";
    for (const StateProgress& s : report.states()) {
        const CountryBlock& block = *s.block;
        char line[96];
        // The name is padded or cut to exactly 20 bytes, which keeps the numbers in line under the
        // heading. The copy into a std::string gives %s its closing zero, which a string_view need
        // not have; the temporary lives until the call ends.
        std::snprintf(line, sizeof line, "%-20.20s %7zu %10zu %8zu", std::string(block.name).c_str(), s.worked,
                      s.confirmed, s.regions());
        out += paint(line, Style{block.colour, false, false}) + "\n";
        // Where nothing is worked its row says so: the grid shows which regions.
        if (s.missing.empty() || s.worked == 0) continue;
        std::vector<TextPiece> missing;
        for (RegionNumber n : s.missing) missing.push_back({region_label(n), kDim});
        append_wrapped(out, listed(std::move(missing)), "  missing:", "   ", paint);
    }
}

void append_unplaced(std::string& out, const AwardReport& report, const Painter& paint) {
    // A copy of its own, as the groups arrive largest first and are put in another order below.
    std::vector<UnplacedGroup> groups = report.unplaced_groups();
    if (groups.empty()) return;
    out += "\nNot placed: " + count_text(report.not_placed(), "contact", "contacts") + "\n";
    // Contacts outside the Union are summed into this one line, however many groups they form; the
    // loop below passes over those groups so that they are not shown twice.
    if (const std::size_t outside = report.outside_eu(); outside > 0)
        out += "  " + std::string(contact_status_name(ContactStatus::not_eu)) + ": " +
               count_text(outside, "contact", "contacts") + " outside the European Union\n";
    // The sort must be stable: it compares the sections only, and within a section the groups keep
    // their order by falling count.
    std::stable_sort(groups.begin(), groups.end(), [](const UnplacedGroup& a, const UnplacedGroup& b) {
        return section_of(a.status) < section_of(b.status);
    });
    for (const UnplacedGroup& g : groups) {
        if (g.status == ContactStatus::not_eu) continue;
        std::string heading = "  " + std::string(contact_status_name(g.status)) + ":";
        // The question says what it asks; JSON names its topic too.
        const std::string what = g.country.empty() ? g.reason : g.country + ": " + g.reason;
        // A group with a country or rule label reads "label: reason", one without it the reason
        // alone. It is split into words so that a long question can wrap.
        append_wrapped(out, words_of(what), heading, "      ", paint);

        std::string counts = "    " + count_text(g.count, "contact", "contacts");
        // Distinct calls are given for these groups only, because the tally collects calls for no
        // other status. Five contacts with two stations read "5 contacts, 2 calls".
        if (g.status == ContactStatus::needs_answer) counts += ", " + count_text(g.distinct_calls, "call", "calls");
        if (!g.calls.empty()) counts += ":";
        append_wrapped(out, calls_pieces(g.calls, g.more_calls), counts, "      ", paint);
        if (g.status == ContactStatus::needs_answer) {
            // A question with a field of its own offers that field or the general answer field;
            // with an empty field only the general one is named.
            out += "    set " + (g.field.empty() ? std::string() : g.field + " or ") + std::string(kAnswerField) +
                   "; run " + std::string(kNeededCommand) + " to list them\n";
        }
    }
}

void append_early(std::string& out, const AwardReport& report, const Painter& paint) {
    const std::vector<EarlyGroup> early = report.early_groups();
    if (early.empty()) return;
    // The total is summed over the same groups that are listed below, so the lines add up to the
    // heading.
    out += "\nBefore the validity date: " + count_text(report.early(), "contact", "contacts") + "\n";
    for (const EarlyGroup& g : early) {
        std::string first = "  " + g.country + ", valid from " + date_text(g.valid_from) + ": " +
                            count_text(g.count, "contact", "contacts");
        if (!g.calls.empty()) first += ":";
        append_wrapped(out, calls_pieces(g.calls, g.more_calls), first, "      ", paint);
    }
}

// The contacts placed by their home call, and the special-event contacts
// to check; nothing when there are none.
void append_placing(std::string& out, const AwardReport& report, const Painter& paint) {
    // These counts overlap: a contact placed by its home call may also have its answer from the
    // callbook and then appears in both lines. They need not add up to the contacts counted.
    if (const std::size_t home = report.placed_by_home_call(); home > 0)
        out += "\nPlaced by their home call: " + count_text(home, "contact", "contacts") +
               " (/P, /M, /A, /QRP, /QRPP or /LH left out)\n";
    if (const std::size_t book = report.placed_by_book(); book > 0)
        out += "\nPlaced by the answers book: " + count_text(book, "contact", "contacts") + "\n";
    if (const std::size_t other = report.placed_by_other_contact(); other > 0)
        out += "\nPlaced by another contact of the same call: " + count_text(other, "contact", "contacts") + "\n";
    if (const std::size_t position = report.placed_by_position(); position > 0)
        out += "\nPlaced by their position: " + count_text(position, "contact", "contacts") +
               " (GRIDSQUARE, LAT/LON)\n";
    if (const std::size_t hand = report.placed_by_hand(); hand > 0)
        out += "\nPlaced by hand: " + count_text(hand, "contact", "contacts") + " (an answer ER NUMBER)\n";
    if (const std::size_t callbook = report.placed_by_callbook(); callbook > 0)
        out += "\nPlaced by the callbook: " + count_text(callbook, "contact", "contacts") +
               ", check them before you claim\n";
    const std::size_t special = report.special_events();
    if (special == 0) return;
    out += "\nSpecial-event calls, to be checked: " + count_text(special, "contact", "contacts") + "\n";
    for (const SpecialEventContact& s : report.special_events_listed()) {
        // The date is optional even for a placed contact, so the line says when there is none.
        std::string line = "  " + shown_call(s.call) + " " + (s.date ? date_text(*s.date) : std::string("(no date)")) +
                           " ER " + region_label(s.region);
        // Everything is in the opening text and the list of pieces is empty, so this adds the one
        // line through the same helper.
        append_wrapped(out, {}, line, "      ", paint);
    }
    // The report keeps only the first special-event contacts but counts them all. With 25 counted
    // and 20 kept, this line reads "and 5 others".
    if (special > report.special_events_listed().size())
        out += "  and " + count_text(special - report.special_events_listed().size(), "other", "others") + "\n";
}

// A sentence wrapped, its first word opening the line; nothing when empty.
void append_sentence(std::string& out, const std::string& text, const Painter& paint) {
    // The wrapping helper wants an opening text and then the pieces, so the first word is taken
    // off to serve as the opening.
    std::vector<TextPiece> words = words_of(text);
    if (words.empty()) return;
    // A copy, not a reference: the erase below moves the second word into the first one's place.
    const std::string first = words.front().text;
    words.erase(words.begin());
    append_wrapped(out, words, first, "   ", paint);
}

// What the filters keep and left out and which confirmations count, when
// not the default; the stations and the dates of the contacts kept.
void append_view_lines(std::string& out, const AwardReport& report, const Painter& paint) {
    const AwardViews& views = report.views();
    if (views.options().filter.active()) {
        append_wrapped(out, words_of(filter_phrase(report)), "Counted: the contacts", "   ", paint);
        std::vector<TextPiece> why;
        // Starts at 1, so the zero value of LeftOut is never given as a reason. Reasons that left
        // out no contact are passed over as well.
        for (std::size_t i = 1; i < kLeftOutReasons; ++i) {
            const auto reason = static_cast<LeftOut>(i);
            if (views.left_out(reason) > 0)
                why.push_back({std::to_string(views.left_out(reason)) + " " + std::string(left_out_text(reason))});
        }
        // The total stands even when no reason is listed, and then without the colon.
        std::string first = "Left out by the filters: " + count_text(views.left_out(), "contact", "contacts");
        if (!why.empty()) first += ":";
        append_wrapped(out, listed(std::move(why)), first, "   ", paint);
    }
    // Compared as a whole set: any difference from the default, more or fewer confirmations,
    // brings the line.
    if (views.options().confirmed_by != kDefaultConfirmations)
        out += "Confirmations counted: " + joined(confirmation_names(views.options().confirmed_by), ", ") + "\n";
    // Either sentence may be empty, and then adds no line.
    append_sentence(out, logs_line(report), paint);
    append_sentence(out, stations_warning(report), paint);
}

// The matrix's columns, and how their names stand above the marks.
struct MatrixLayout {
    // Header, rows and totals all start their columns after this width, so a change here moves
    // them together.
    static constexpr std::size_t kLabel = 10;  // the region's number and the room after it
    std::vector<ViewColumn> columns;
    std::size_t widest = 0;  // the longest column name
    std::size_t step = 2;    // from one column's mark to the next
    bool across = false;     // the names side by side; else each downwards
};

// Chooses between two layouts by width. Ten columns with a longest name of 4 letters need 10 + 10
// * 5 = 60 characters; if that is within kReportWidth the names stand side by side, otherwise they
// run downwards and the same ten columns take 10 + 10 * 2 = 30.
MatrixLayout matrix_layout(const AwardViews& views) {
    MatrixLayout m;
    m.columns = views.columns();
    for (const ViewColumn& c : m.columns) m.widest = std::max(m.widest, c.name.size());
    // One more than the longest name, so that at least one blank parts neighbouring names.
    m.step = m.widest + 1;
    m.across = MatrixLayout::kLabel + m.columns.size() * m.step <= kReportWidth;
    if (!m.across) m.step = 2;
    return m;
}

// The column names across, or, when they do not fit, downwards.
void append_matrix_header(std::string& out, const MatrixLayout& m) {
    if (m.across) {
        std::string line(MatrixLayout::kLabel, ' ');
        // Names are set to the right, so the last letter stands above the mark, which is also the
        // last character of its step. The subtraction cannot go below zero, since step is greater
        // than every name's length.
        for (const ViewColumn& c : m.columns) line += std::string(m.step - c.name.size(), ' ') + std::string(c.name);
        out += line + "\n";
        return;
    }
    for (std::size_t k = 0; k < m.widest; ++k) {
        std::string line(MatrixLayout::kLabel, ' ');
        for (const ViewColumn& c : m.columns) {
            const std::size_t skip = m.widest - c.name.size();
            // The blank and the letter together fill the step of 2 that the marks below use.
            line += ' ';
            line += k >= skip ? c.name[k - skip] : ' ';
        }
        // Upper lines may end in blanks where the last names are short.
        out += std::string(trim_end_blanks(line)) + "\n";
    }
}

// A member state's regions named in a legend line, then a row each.
void append_matrix_state(std::string& out, const AwardReport& report, const CountryBlock& block,
                         const MatrixLayout& m, const Painter& paint) {
    const Style own{block.colour, false, false};
    std::vector<TextPiece> names;
    // Regions not worked are named too, but dim, as they also get a row below.
    for (RegionNumber n = block.first; n <= block.last; ++n)
        names.push_back({region_label(n), report.region(n).qsos > 0 ? own : kDim});
    append_wrapped(out, listed(std::move(names)), std::string(block.name) + ":", "   ", paint);
    for (RegionNumber n = block.first; n <= block.last; ++n) {
        char number[16];
        std::snprintf(number, sizeof number, "%5d", n);
        std::string line = paint(number, report.region(n).qsos > 0 ? own : kDim);
        // The padding is counted from the 5 of the format, not from the length of the line, which
        // may hold colour codes that take no room on the screen.
        line += std::string(MatrixLayout::kLabel - 5, ' ');
        for (const ViewColumn& c : m.columns) {
            // All blanks of the step come before the mark, which keeps it under the last letter of
            // its name in both layouts.
            line += std::string(m.step - 1, ' ');
            switch (report.views().cell(n, c.index)) {
            case RegionState::confirmed: line += paint("*", Style{block.colour, true, false}); break;
            case RegionState::worked: line += paint("+", own); break;
            case RegionState::missing: line += paint(".", kDim); break;
            }
        }
        out += line + "\n";
    }
}

// The totals: a row each when the counts fit the columns, else a list.
void append_matrix_totals(std::string& out, const MatrixLayout& m, const std::string& dimension,
                          const Painter& paint) {
    const std::string total = std::to_string(kRegionCount);
    out += "\nRegions by " + dimension + ", of " + total + ":\n";
    // A row needs names side by side and room for a blank and a count as long as the total. With
    // 242 regions the step must be at least 4; if no name is longer than 2 letters the step is 3
    // and the list is used. This also keeps the subtraction below from wrapping.
    if (m.across && m.step > total.size()) {
        append_matrix_header(out, m);
        for (const bool confirmed : {false, true}) {
            std::string line = confirmed ? "Confirmed" : "Worked";
            // Pads the label to the width of the region numbers' column; "Confirmed" has 9 letters
            // and just leaves a blank.
            line.resize(MatrixLayout::kLabel, ' ');
            for (const ViewColumn& c : m.columns) {
                const std::string n = std::to_string(confirmed ? c.confirmed : c.worked);
                line += std::string(m.step - n.size(), ' ') + n;
            }
            out += line + "\n";
        }
        return;
    }
    std::vector<TextPiece> totals;
    for (const ViewColumn& c : m.columns)
        totals.push_back({std::string(c.name) + " " + std::to_string(c.worked) + " worked " +
                          std::to_string(c.confirmed) + " confirmed"});
    append_wrapped(out, listed(std::move(totals)), " ", "  ", paint);
}

// A region's number and a mark for each column, member state by member
// state, the names in a legend line above each; then the totals.
void append_matrix(std::string& out, const AwardReport& report, const Painter& paint) {
    const AwardViews& views = report.views();
    const MatrixLayout m = matrix_layout(views);
    const std::string dimension(dimension_name(views.options().by));
    out += "By " + dimension + ": " + paint("* confirmed (bold)", kBold) + "   + worked, not confirmed   " +
           paint(". not worked (dim)", kDim) + "\n";
    // These contacts count for their region but for no column, so a region can be worked while its
    // row shows no mark.
    if (views.without_column() > 0)
        out += "  " + count_text(views.without_column(), "contact", "contacts") + " counted without a " + dimension +
               (views.options().by == ViewBy::band ? " (BAND or FREQ)" : " (MODE)") + ", in no column\n";
    // Without columns there is nothing to mark, so neither rows nor totals follow.
    if (m.columns.empty()) return;

    std::vector<TextPiece> nothing;
    bool headed = false;
    for (const StateProgress& s : report.states()) {
        // A member state with nothing worked would fill its rows with dots, so its name is kept
        // for one line after the matrix.
        if (s.worked == 0) {
            nothing.push_back({std::string(s.block->name), kDim});
            continue;
        }
        // The header waits for the first state that has a row and is written once; if no state is
        // worked it does not appear here at all.
        if (!headed) {
            out += "\n";
            append_matrix_header(out, m);
            headed = true;
        }
        append_matrix_state(out, report, *s.block, m, paint);
    }
    if (!nothing.empty()) append_wrapped(out, listed(std::move(nothing)), "\nNothing worked in:", "   ", paint);
    append_matrix_totals(out, m, dimension, paint);
}

}  // namespace

// Builds the whole report in one string. Painter carries the choice of colour and light, so the
// helpers below do not decide it themselves.
std::string render_text(const AwardReport& report, bool colour, bool light) {
    const Painter paint(colour, light);
    std::string out;
    out += "Euro-Regions worked: " + std::to_string(report.worked()) + " of " + std::to_string(kRegionCount) +
           ", confirmed: " + std::to_string(report.confirmed()) + "\n";
    // Wrapped, so that large counts still fit the width of a terminal.
    append_wrapped(out,
                   listed({{std::to_string(report.records()) + " read"},
                           {std::to_string(report.counted()) + " counted"},
                           {std::to_string(report.not_placed()) + " not placed"},
                           {std::to_string(report.early()) + " before the validity date"},
                           {std::to_string(report.malformed()) + " malformed"}}),
                   "Records:", "   ", paint);
    append_view_lines(out, report, paint);
    out += "\n";
    // The matrix takes the place of both the grid and the table of states, since it already goes
    // state by state.
    if (report.views().options().by == ViewBy::none) {
        append_grid(out, report, paint);
        append_states(out, report, paint);
    } else {
        append_matrix(out, report, paint);
    }
    // Each of these sections begins with its own empty line and adds nothing when it has no
    // contacts, so no gap is left for one that is absent.
    append_unplaced(out, report, paint);
    append_early(out, report, paint);
    append_placing(out, report, paint);
    return out;
}

std::string render_qsl_wanted_text(const AwardReport& report, bool colour, bool light) {
    const Painter paint(colour, light);
    const std::vector<WaitingRegion> regions = report.qsl_wanted();
    std::size_t contacts = 0;
    // Added up before the lines are written because the heading gives the total first.
    for (const WaitingRegion& r : regions) contacts += r.contacts.size();
    std::string out = "Worked, not confirmed: " + count_text(regions.size(), "region", "regions") + ", " +
                      count_text(contacts, "contact", "contacts") + " to ask a QSL for, oldest first\n";
    append_view_lines(out, report, paint);
    for (const WaitingRegion& r : regions) {
        const Style style{block_colour(r.region), true, false};
        out += "\n" + paint(region_label(r.region), style) + ", " + std::string(country_of(r.region)) + "\n";
        for (const ContactSeen& c : r.contacts) {
            char line[160];
            // The widths are minimums, so a long call or mode pushes the rest to the right. With
            // usual lengths the line takes at most 73 characters; a longer one is cut at 159 bytes
            // by the size given to snprintf.
            std::snprintf(line, sizeof line, "  %-10s %-8s %-14s %-6s %-12s %s", date_text(c.date).c_str(),
                          time_text(c).c_str(), c.call.c_str(), std::string(shown_band(c.band)).c_str(),
                          c.mode.c_str(), qsl_sent_text(c.qsl_sent));
            out += std::string(trim_end_blanks(line)) + "\n";
        }
    }
    return out;
}

}  // namespace tarven
