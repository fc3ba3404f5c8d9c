// The award report: the tally of a log and its three renderings.
#include "log/report.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "text/cp850.h"

namespace tarven {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t kGridColumns = 15;
constexpr std::size_t kTextWidth = 78;
constexpr int kMissingColour = 8;  // dark grey

std::string region_label(RegionNumber n) { return std::to_string(n) + " " + cp850_to_utf8(region_name(n)); }

std::string_view country_of(RegionNumber n) {
    const CountryBlock* block = block_of(n);
    return block ? block->name : std::string_view();
}

// Keeps the first few distinct calls, and notes when there are others.
void remember_call(std::vector<std::string>& calls, bool& more, const std::string& call) {
    if (call.empty() || std::find(calls.begin(), calls.end(), call) != calls.end()) return;
    if (calls.size() < kExampleCalls) calls.push_back(call);
    else more = true;
}

// The reason a contact is not placed, without what is particular to it.
std::string reason_of(const Contact& c) {
    const std::string text = status_text(c);
    switch (c.status) {
    case ContactStatus::needs_answer: return cp850_to_utf8(c.resolution.question->prompt);
    case ContactStatus::refused: {
        // "refused: 'X' from FIELD: why" -> why
        const std::size_t at = text.find(": ", text.find(" from "));
        return at == std::string::npos ? text : text.substr(at + 2);
    }
    case ContactStatus::bad_date: return "QSO_DATE is not a date (YYYYMMDD)";
    default: break;
    }
    return text.substr(text.find(": ") + 2);
}

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Text with the terminal colour of a code page colour number, or as it is.
class Painter {
public:
    explicit Painter(bool colour) : colour_(colour) {}
    std::string operator()(std::string_view text, int pc_colour) const {
        if (!colour_ || pc_colour < 0) return std::string(text);
        // The code page's colours in terminal order: blue and red, cyan and
        // brown change places.
        static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
        const int base = pc_colour >= 8 ? 90 : 30;
        return "\x1b[" + std::to_string(base + kAnsi[pc_colour & 7]) + "m" + std::string(text) + "\x1b[0m";
    }

private:
    bool colour_;
};

// Items joined by ", " into lines of at most kTextWidth: `first` opens
// the first line, `indent` the others.
void append_wrapped(std::string& out, const std::vector<std::pair<std::string, int>>& items, std::string_view first,
                    std::string_view indent, const Painter& paint) {
    std::string line(first);
    std::size_t width = first.size();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string& word = items[i].first;
        const std::string_view tail = i + 1 < items.size() ? "," : "";
        const std::size_t need = 1 + word.size() + tail.size();
        if (width + need > kTextWidth && width > indent.size()) {
            out += line + "\n";
            line = std::string(indent);
            width = indent.size();
        }
        line += ' ' + paint(word, items[i].second) + std::string(tail);
        width += need;
    }
    out += line + "\n";
}

std::string calls_text(const std::vector<std::string>& calls, bool more) {
    std::string text;
    for (const std::string& call : calls) {
        if (!text.empty()) text += ", ";
        text += call;
    }
    if (more) text += ", ...";
    return text;
}

std::string count_text(std::size_t n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace

void AwardReport::add(const Contact& c) {
    ++contacts_;
    if (c.status == ContactStatus::placed) {
        ++counted_;
        RegionProgress& p = regions_[static_cast<std::size_t>(c.region)];
        ++p.qsos;
        p.confirmed = p.confirmed || c.confirmed;
        return;
    }
    if (c.status == ContactStatus::before_validity) {
        const std::string country(c.resolution.country);
        EarlyGroup& g = early_[country];
        g.country = country;
        g.valid_from = c.resolution.valid_from;
        ++g.count;
        remember_call(g.calls, g.more_calls, c.call);
        return;
    }
    const std::string topic = c.status == ContactStatus::needs_answer
                                  ? std::string(topic_name(c.resolution.question->topic))
                                  : std::string();
    const std::string reason = reason_of(c);
    UnplacedGroup& g = unplaced_[std::string(contact_status_name(c.status)) + "\n" + topic + "\n" + reason];
    if (g.count == 0) {
        g.status = c.status;
        g.topic = topic;
        g.reason = trimmed(reason);
        if (c.status == ContactStatus::needs_answer) g.field = std::string(answer_field_for(c.resolution));
    }
    ++g.count;
    remember_call(g.calls, g.more_calls, c.call);
}

std::size_t AwardReport::worked() const {
    return static_cast<std::size_t>(
        std::count_if(regions_.begin() + 1, regions_.end(), [](const RegionProgress& p) { return p.qsos > 0; }));
}

std::size_t AwardReport::confirmed() const {
    return static_cast<std::size_t>(
        std::count_if(regions_.begin() + 1, regions_.end(), [](const RegionProgress& p) { return p.confirmed; }));
}

std::size_t AwardReport::not_placed() const {
    std::size_t n = 0;
    for (const auto& [key, g] : unplaced_) n += g.count;
    return n;
}

std::size_t AwardReport::early() const {
    std::size_t n = 0;
    for (const auto& [key, g] : early_) n += g.count;
    return n;
}

std::vector<UnplacedGroup> AwardReport::unplaced_groups() const {
    std::vector<UnplacedGroup> groups;
    for (const auto& [key, g] : unplaced_) groups.push_back(g);
    std::stable_sort(groups.begin(), groups.end(),
                     [](const UnplacedGroup& a, const UnplacedGroup& b) { return a.count > b.count; });
    return groups;
}

std::vector<EarlyGroup> AwardReport::early_groups() const {
    std::vector<EarlyGroup> groups;
    for (const auto& [key, g] : early_) groups.push_back(g);
    std::stable_sort(groups.begin(), groups.end(),
                     [](const EarlyGroup& a, const EarlyGroup& b) { return a.count > b.count; });
    return groups;
}

namespace {

class Tally final : public LogVisitor {
public:
    explicit Tally(AwardReport& report) : report_(report) {}
    void malformed(const AdifSegment&) override { report_.add_malformed(); }
    void judged(const AdifSegment&, const AdifSegment&, const Contact& contact) override { report_.add(contact); }

private:
    AwardReport& report_;
};

}  // namespace

LogCounts tally_log(ByteSource& in, AwardReport& report, const NoticeHandler& notice, std::size_t max_record) {
    Tally tally(report);
    return walk_log(in, tally, notice, max_record);
}

std::string render_text(const AwardReport& report, bool colour) {
    const Painter paint(colour);
    std::string out;
    out += "Euro-Regions worked: " + std::to_string(report.worked()) + " of " + std::to_string(kRegionCount) +
           ", confirmed: " + std::to_string(report.confirmed()) + "\n";
    // Wrapped, so that large counts still fit the width of a terminal.
    append_wrapped(out,
                   {{std::to_string(report.records()) + " read", -1},
                    {std::to_string(report.counted()) + " counted", -1},
                    {std::to_string(report.not_placed()) + " not placed", -1},
                    {std::to_string(report.early()) + " before the validity date", -1},
                    {std::to_string(report.malformed()) + " malformed", -1}},
                   "Records:", "   ", paint);
    out += "\n";

    // The grid: every region, 15 a row; * confirmed, + worked.
    for (RegionNumber n = 1; n <= kRegionCount; ++n) {
        const RegionProgress& p = report.region(n);
        const bool last_in_row = static_cast<std::size_t>(n) % kGridColumns == 0 || n == kRegionCount;
        char cell[8];
        std::snprintf(cell, sizeof cell, " %3d%c", n, p.confirmed ? '*' : p.qsos > 0 ? '+' : ' ');
        std::string text = cell;
        if (last_in_row && text.back() == ' ') text.pop_back();
        out += paint(text, p.qsos > 0 ? block_colour(n) : kMissingColour);
        if (last_in_row) out += "\n";
    }
    out += "   * confirmed   + worked, not confirmed\n";

    bool any_state = false;
    for (const CountryBlock& block : country_blocks()) {
        std::size_t worked = 0, confirmed = 0;
        std::vector<std::pair<std::string, int>> missing;
        for (RegionNumber n = block.first; n <= block.last; ++n) {
            const RegionProgress& p = report.region(n);
            worked += p.qsos > 0;
            confirmed += p.confirmed;
            if (p.qsos == 0) missing.emplace_back(region_label(n), block.colour);
        }
        if (worked == 0) continue;
        if (!any_state) {
            out += "\nMember state          Worked  Confirmed  Regions\n";
            any_state = true;
        }
        char line[96];
        std::snprintf(line, sizeof line, "%-20.20s %7zu %10zu %8d", std::string(block.name).c_str(), worked,
                      confirmed, block.last - block.first + 1);
        out += paint(line, block.colour) + "\n";
        if (!missing.empty()) append_wrapped(out, missing, "  missing:", "   ", paint);
    }

    const std::vector<UnplacedGroup> unplaced = report.unplaced_groups();
    if (!unplaced.empty()) {
        out += "\nNot placed: " + count_text(report.not_placed(), "contact", "contacts") + "\n";
        for (const UnplacedGroup& g : unplaced) {
            out += "  " + std::string(contact_status_name(g.status));
            if (!g.topic.empty()) out += ": " + g.topic;
            out += ": " + g.reason + "\n";
            out += "    " + count_text(g.count, "contact", "contacts");
            if (g.status == ContactStatus::needs_answer) {
                out += " (set " + (g.field.empty() ? std::string() : g.field + " or ") + std::string(kAnswerField) +
                       ")";
            }
            if (!g.calls.empty()) out += ": " + calls_text(g.calls, g.more_calls);
            out += "\n";
        }
    }
    const std::vector<EarlyGroup> early = report.early_groups();
    if (!early.empty()) {
        out += "\nBefore the validity date: " + count_text(report.early(), "contact", "contacts") + "\n";
        for (const EarlyGroup& g : early) {
            out += "  " + g.country + ", valid from " + date_text(g.valid_from) + ": " +
                   count_text(g.count, "contact", "contacts");
            if (!g.calls.empty()) out += ": " + calls_text(g.calls, g.more_calls);
            out += "\n";
        }
    }
    return out;
}

std::string render_json(const AwardReport& report) {
    Json j;
    j["worked"] = report.worked();
    j["confirmed"] = report.confirmed();
    j["regions_total"] = kRegionCount;
    j["records"] = {{"read", report.records()},
                    {"counted", report.counted()},
                    {"not_placed", report.not_placed()},
                    {"before_validity", report.early()},
                    {"malformed", report.malformed()}};
    Json regions = Json::array();
    for (RegionNumber n = 1; n <= kRegionCount; ++n) {
        const RegionProgress& p = report.region(n);
        if (p.qsos == 0) continue;
        regions.push_back({{"region", n},
                           {"name", cp850_to_utf8(region_name(n))},
                           {"country", country_of(n)},
                           {"qsos", p.qsos},
                           {"confirmed", p.confirmed}});
    }
    j["regions"] = std::move(regions);
    Json countries = Json::array();
    for (const CountryBlock& block : country_blocks()) {
        std::size_t worked = 0, confirmed = 0;
        Json missing = Json::array();
        for (RegionNumber n = block.first; n <= block.last; ++n) {
            const RegionProgress& p = report.region(n);
            worked += p.qsos > 0;
            confirmed += p.confirmed;
            if (p.qsos == 0) missing.push_back(n);
        }
        if (worked == 0) continue;
        countries.push_back({{"country", block.name},
                             {"regions", block.last - block.first + 1},
                             {"worked", worked},
                             {"confirmed", confirmed},
                             {"missing", std::move(missing)}});
    }
    j["countries"] = std::move(countries);
    Json unplaced = Json::array();
    for (const UnplacedGroup& g : report.unplaced_groups()) {
        unplaced.push_back({{"status", contact_status_name(g.status)},
                            {"topic", g.topic.empty() ? Json(nullptr) : Json(g.topic)},
                            {"reason", g.reason},
                            {"field", g.field.empty() ? Json(nullptr) : Json(g.field)},
                            {"count", g.count},
                            {"calls", g.calls}});
    }
    j["not_placed"] = std::move(unplaced);
    Json early = Json::array();
    for (const EarlyGroup& g : report.early_groups()) {
        early.push_back({{"country", g.country},
                         {"valid_from", date_text(g.valid_from)},
                         {"count", g.count},
                         {"calls", g.calls}});
    }
    j["before_validity"] = std::move(early);
    return j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::string render_tsv(const AwardReport& report) {
    std::string out = "region\tname\tcountry\tqsos\tconfirmed\n";
    for (RegionNumber n = 1; n <= kRegionCount; ++n) {
        const RegionProgress& p = report.region(n);
        out += std::to_string(n) + "\t" + cp850_to_utf8(region_name(n)) + "\t" + std::string(country_of(n)) + "\t" +
               std::to_string(p.qsos) + "\t" + (p.confirmed ? "yes" : "no") + "\n";
    }
    return out;
}

}  // namespace tarven
