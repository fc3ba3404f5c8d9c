// The award report: the tally of a log and its three renderings.
#include "log/report.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <tuple>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "text/text.h"

namespace tarven {

namespace {

// A cell is five columns wide (a blank, three digits, a mark), so a full row takes 75 and stays
// inside kTextWidth. More columns would push it past.
constexpr std::size_t kGridColumns = 15;
// Lists and long reasons wrap here, a little inside kReportWidth.
constexpr std::size_t kTextWidth = 78;

// The rules' own name for the part of a member state each decides for:
// England, Scotland and Wales share their country's validity but not
// their county list. Indexed by RuleId.
constexpr std::string_view kRuleLabels[] = {
    "Italy",       "France",   "Germany",   "Germany (former GDR)", "Spain",   "Portugal",
    "Belgium",     "Netherlands", "Netherlands (PJ)", "Netherlands (P4)", "England", "Scotland",
    "Wales",       "Ireland",  "Denmark",   "Finland",   "Sweden",  "Estonia",  "Latvia",
    "Lithuania",   "Austria",  "Hungary",   "Slovenia",  "Greece",  "Cyprus",   "Malta",
    "Romania",     "Bulgaria", "Poland",    "Czech Republic", "Slovakia",
};
// Only the number of labels is checked, not their order: a rule added in the middle of RuleId
// needs its label at the same place in the table, or the ones after it shift unnoticed.
static_assert(std::size(kRuleLabels) == kRuleCount, "every rule has its label");

// Indexes without a check, so the RuleId values must run from 0 without gaps, in the order of
// kRuleLabels.
std::string_view rule_label(RuleId id) { return kRuleLabels[static_cast<std::size_t>(id)]; }

// Region names, prompts and messages of the rules are held in code page 850; each passes through
// here before it is joined to UTF-8 output or measured by width_of.
std::string utf8_of_cp850(std::string_view text) {
    std::string out;
    append_cp850_as_utf8(out, text);
    return out;
}

std::string region_label(RegionNumber n) { return std::to_string(n) + " " + utf8_of_cp850(region_name(n)); }

std::string_view country_of(RegionNumber n) {
    const CountryBlock* block = block_of(n);
    return block ? block->name : std::string_view();
}

// Why the contacts of a group are not placed, once the group is shown.
std::string reason_of(const UnplacedKey& key) {
    // Statuses with a fixed explanation, or with the rule's own question, return at once; the
    // others fall through to the messages the rules gave.
    switch (key.status) {
    case ContactStatus::needs_answer: return utf8_of_cp850(trim_blanks(key.prompt));
    case ContactStatus::no_call: return "the record has no CALL";
    case ContactStatus::bad_date: return "QSO_DATE is not a date (YYYYMMDD)";
    case ContactStatus::at_sea_or_air: return "at sea or in the air (/MM, /AM): in no region";
    default: break;
    }
    const std::string text = utf8_of_cp850(message_text(key.lines));
    // A refused answer may come without any message, and its group would then show no reason.
    // Other statuses can still return an empty text.
    if (text.empty() && key.status == ContactStatus::refused) return "the answer is not accepted";
    return text;
}

// Columns a UTF-8 text takes: one a character.
std::size_t width_of(std::string_view text) {
    std::size_t n = 0;
    // Continuation bytes have the form 10xxxxxx and are not counted. For 0xC3 0xBC (one letter),
    // 0xC3 masks to 0xC0 and counts, 0xBC masks to 0x80 and does not: width 1.
    for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// A call from the log, shown: control characters as '?', at most 40 bytes,
// valid UTF-8.
std::string shown_call(std::string_view call) {
    std::string out;
    append_utf8_or_replacement(out, printable(call));
    return out;
}

// How a piece of text looks on a terminal.
struct Style {
    int colour = -1;  // a code page colour number; -1 the terminal's own
    bool bold = false;
    bool dim = false;
};
constexpr Style kPlain{};
constexpr Style kDim{-1, false, true};

// Text with the terminal's look of a style, or as it is.
class Painter {
public:
    explicit Painter(bool colour) : colour_(colour) {}
    std::string operator()(std::string_view text, Style style) const {
        // A style that changes nothing adds no escape sequence, so plain pieces stay bare text
        // even when colour is on.
        if (!colour_ || (style.colour < 0 && !style.bold && !style.dim)) return std::string(text);
        std::string out = "\x1b[";
        auto add = [&out](int code) {
            // The opening escape and bracket are two bytes; anything longer already holds a code,
            // so the semicolon goes only between codes.
            if (out.size() > 2) out += ';';
            out += std::to_string(code);
        };
        if (style.bold) add(1);
        if (style.dim) add(2);
        if (style.colour >= 0) {
            // The code page's colours in terminal order: blue and red, cyan
            // and brown change places.
            static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
            // Colours 8 to 15 are the bright ones and start at 90, the others at 30. Colour 4
            // gives 30 + 1 = 31, red; colour 12 in bold gives the codes 1;91.
            add((style.colour >= 8 ? 90 : 30) + kAnsi[style.colour & 7]);
        }
        out += 'm';
        out += text;
        // The reset closes every painted text, so a piece's style does not run into its comma, the
        // next piece or the next line.
        out += "\x1b[0m";
        return out;
    }

private:
    bool colour_;
};

// A word of a wrapped line: its text, shown in its style, then `tail`
// (a comma) in the plain style.
struct Piece {
    std::string text;
    Style style = kPlain;
    std::string_view tail = {};
};

// Pieces, a blank before each, into lines of at most kTextWidth columns:
// `first` opens the first line, `indent` the others.
void append_wrapped(std::string& out, const std::vector<Piece>& pieces, std::string_view first,
                    std::string_view indent, const Painter& paint) {
    std::string line(first);
    std::size_t width = width_of(first);
    for (const Piece& piece : pieces) {
        // Measured on the bare text, before painting, because escape sequences take no columns.
        // The tail is counted in bytes, which is right for ASCII such as the comma.
        const std::size_t need = 1 + width_of(piece.text) + piece.tail.size();
        // The second condition keeps a piece that fits nowhere from causing a line of indent
        // alone: after a break the width equals the indent, so the piece is written whatever its
        // length.
        if (width + need > kTextWidth && width > indent.size()) {
            out += line;
            out += '\n';
            line = std::string(indent);
            width = indent.size();
        }
        line += ' ';
        line += paint(piece.text, piece.style);
        line += piece.tail;
        width += need;
    }
    // The last line is always written, so with no pieces the result is `first` by itself and a
    // newline; append_placing uses it that way.
    out += line;
    out += '\n';
}

// Items as a list: a comma after each but the last.
std::vector<Piece> listed(std::vector<Piece> items) {
    // Written as i + 1 < size because size() - 1 would wrap around for an empty list. The tail is
    // a view, so it must point at text that lasts, as a literal does.
    for (std::size_t i = 0; i + 1 < items.size(); ++i) items[i].tail = ",";
    return items;
}

// The words of a text, each a piece.
std::vector<Piece> words_of(std::string_view text) {
    std::vector<Piece> words;
    for (std::size_t at = 0; at < text.size();) {
        // Without a further blank, find returns npos and min turns it into the end of the text.
        // Repeated blanks give end == at and make no empty piece.
        const std::size_t end = std::min(text.find(' ', at), text.size());
        if (end > at) words.push_back({std::string(text.substr(at, end - at))});
        at = end + 1;
    }
    return words;
}

std::vector<Piece> calls_pieces(const std::vector<std::string>& calls, bool more) {
    std::vector<Piece> items;
    for (const std::string& call : calls) items.push_back({shown_call(call)});
    // Added before listed() runs, so the last call shown also gets its comma: "A, B, ...".
    if (more) items.push_back({"..."});
    return listed(std::move(items));
}

std::string count_text(std::size_t n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// The order of the sections of contacts not placed, what to do first first.
int section_of(ContactStatus status) {
    // Statuses without a case share the last place. Of the unplaced ones that is not_eu, which
    // append_unplaced gives a single total line and skips in its loop.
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

}  // namespace

// Contacts with equal keys are reported as one group, so only what the group's text depends on is
// set: the question for a missing answer, the rules' messages for the other outcomes. The call
// must stay out, or every call would make its own group.
UnplacedKey unplaced_key(const Contact& c) {
    UnplacedKey key;
    key.status = c.status;
    const Resolution& r = c.resolution;
    switch (c.status) {
    case ContactStatus::needs_answer:
        key.rule = r.rule;
        key.country = r.country;
        // With no question the prompt stays as constructed, and such contacts are still grouped by
        // rule and country.
        if (r.question) key.prompt = r.question->prompt;
        break;
    case ContactStatus::refused:
    case ContactStatus::cannot_place:
    case ContactStatus::bad_callsign:
    case ContactStatus::not_eu:
        key.rule = r.rule;
        key.country = r.country;
        key.lines = r.messages;
        break;
    default: break;  // no CALL, a bad date: one group each
    }
    return key;
}

std::size_t UnplacedKeyHash::operator()(const UnplacedKey& key) const {
    const std::hash<std::string_view> text;
    // The rule is shifted by one so that having no rule (0) hashes apart from the first rule (1).
    std::size_t h = static_cast<std::size_t>(key.status) * 131 + (key.rule ? static_cast<std::size_t>(*key.rule) + 1 : 0);
    // Each step depends on the hash so far, so the same lines in another order generally hash
    // differently. A field added to the key and set in unplaced_key should be mixed in here too.
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(text(key.country));
    mix(text(key.prompt));
    for (std::string_view line : key.lines) mix(text(line));
    return h;
}

// Returns true only the first time a group and call come together. Calls up to kInline bytes live
// in an open-addressed table with linear probing, longer ones in the set long_; a call's length
// alone decides where it goes, so the two never hold the same pair.
bool DistinctCalls::insert(std::uint32_t group, std::string_view call) {
    if (call.size() > kInline) {
        // The group number comes first as raw bytes of fixed size, so the end of the group and the
        // start of the call cannot be confused between two keys.
        std::string key(reinterpret_cast<const char*>(&group), sizeof group);
        key += call;
        return long_.insert(std::move(key)).second;
    }
    // Length 0 marks a free slot, so an empty call cannot be stored; it is not counted as a
    // distinct call.
    if (call.empty()) return false;
    // At most half the slots are ever filled, so the probing below always meets a free one and
    // ends. A table of 1024 takes 512 pairs; the next insert makes (512 + 1) * 2 = 1026 and grows
    // it to 2048. An empty table starts at 1024 the same way.
    if ((used_ + 1) * 2 > slots_.size()) {
        // Twice as many slots, every pair placed again.
        std::vector<Slot> old(std::max<std::size_t>(slots_.size() * 2, 1024));
        // After the swap `old` holds the filled slots and slots_ the larger empty table. used_
        // goes back to 0 because each insert below counts its pair again; those inserts do not
        // grow the table, which has room for twice as many.
        old.swap(slots_);
        used_ = 0;
        for (const Slot& s : old) {
            if (s.length != 0) insert(s.group, std::string_view(s.text, s.length));
        }
    }
    // Masking instead of a remainder needs a size that is a power of two, which 1024 and its
    // doublings are. Another starting size would leave slots unreachable.
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = (std::hash<std::string_view>()(call) ^ (group * 0x9e3779b97f4a7c15ull)) & mask;
    for (;; i = (i + 1) & mask) {
        Slot& s = slots_[i];
        if (s.length == 0) {
            s.group = group;
            // The length is held in one byte, so kInline must not go above 255 nor above the room
            // in text.
            s.length = static_cast<std::uint8_t>(call.size());
            std::memcpy(s.text, call.data(), call.size());
            ++used_;
            return true;
        }
        if (s.group == group && s.length == call.size() && std::memcmp(s.text, call.data(), call.size()) == 0)
            return false;
    }
}

// Keeps the first few different calls as examples. `more` is set only by a call that is not among
// those kept, so repeats of a listed call do not bring up the "..." of the report.
void AwardReport::CallSample::add(const std::string& call) {
    if (call.empty() || std::find(calls.begin(), calls.end(), call) != calls.end()) return;
    if (calls.size() < kExampleCalls) calls.push_back(call);
    else more = true;
}

// Each contact ends in exactly one place: its region when placed, early_ when before validity, and
// a group in tallies_ for every other status. So contacts_ equals counted_ plus the sums early()
// and not_placed().
void AwardReport::add(const Contact& c) {
    ++contacts_;
    if (c.status == ContactStatus::placed) {
        ++counted_;
        if (!c.home_call.empty()) ++placed_by_home_call_;
        if (c.special_event) {
            // Every special event is counted but only the first kSpecialEventsListed are kept,
            // which bounds the list; render_text reports the rest as a number.
            ++special_events_;
            if (special_listed_.size() < kSpecialEventsListed) special_listed_.push_back({c.call, c.date, c.region});
        }
        // The region number is the index itself, so a placed contact must carry a valid region.
        // Slot 0 stands for no region and is left out of the totals.
        RegionProgress& p = regions_[static_cast<std::size_t>(c.region)];
        ++p.qsos;
        // One confirmed contact is enough for the region; later unconfirmed ones do not take it
        // back.
        p.confirmed = p.confirmed || c.confirmed;
        return;
    }
    const Resolution& r = c.resolution;
    if (c.status == ContactStatus::before_validity) {
        // By member state and date: Wales counts from a later date than England.
        auto g = std::find_if(early_.begin(), early_.end(), [&r](const EarlyTally& t) {
            return t.valid_from == r.valid_from && t.country == r.country;
        });
        // insert may move the elements, so its returned iterator replaces g, which would otherwise
        // no longer be valid.
        if (g == early_.end()) g = early_.insert(early_.end(), EarlyTally{r.country, r.valid_from});
        ++g->count;
        g->sample.add(c.call);
        return;
    }
    // The size offered is the index the new tally will have. It is stored only when the key is
    // new, and exactly one tally is appended then, so the indexes stay right as long as tallies_
    // is neither sorted nor shortened.
    const auto [at, fresh] = unplaced_.try_emplace(unplaced_key(c), static_cast<std::uint32_t>(tallies_.size()));
    const bool waiting = c.status == ContactStatus::needs_answer;
    if (fresh) {
        UnplacedTally t;
        if (waiting && r.question) {
            t.topic = r.question->topic;
            // Topic and field come from the group's first contact and stand for all that follow.
            t.field = answer_field_for(r);
        }
        tallies_.emplace_back(at->first, std::move(t));
    }
    UnplacedTally& t = tallies_[at->second].second;
    ++t.count;
    t.sample.add(c.call);
    // Group indexes double as group numbers for the distinct calls. A call logged three times with
    // the same question adds 3 to count and 1 to distinct_calls; groups of other statuses keep the
    // latter unset here.
    if (waiting && waiting_.insert(at->second, c.call)) ++t.distinct_calls;
}

std::size_t AwardReport::worked() const {
    // Starts at the second element because regions are numbered from 1.
    return static_cast<std::size_t>(
        std::count_if(regions_.begin() + 1, regions_.end(), [](const RegionProgress& p) { return p.qsos > 0; }));
}

std::size_t AwardReport::confirmed() const {
    return static_cast<std::size_t>(
        std::count_if(regions_.begin() + 1, regions_.end(), [](const RegionProgress& p) { return p.confirmed; }));
}

// Summed from the groups on each call, so there is no separate total to keep in step. It includes
// the contacts outside the EU and those at sea or in the air.
std::size_t AwardReport::not_placed() const {
    std::size_t n = 0;
    for (const auto& [key, t] : tallies_) n += t.count;
    return n;
}

std::size_t AwardReport::outside_eu() const {
    std::size_t n = 0;
    for (const auto& [key, t] : tallies_) n += key.status == ContactStatus::not_eu ? t.count : 0;
    return n;
}

std::size_t AwardReport::at_sea_or_air() const {
    std::size_t n = 0;
    for (const auto& [key, t] : tallies_) n += key.status == ContactStatus::at_sea_or_air ? t.count : 0;
    return n;
}

std::size_t AwardReport::early() const {
    std::size_t n = 0;
    for (const EarlyTally& t : early_) n += t.count;
    return n;
}

// The result points into country_blocks(), so those blocks must outlast it. Regions of a block are
// taken from first to last inclusive, and the missing ones come out in ascending order.
std::vector<StateProgress> AwardReport::states() const {
    std::vector<StateProgress> states;
    for (const CountryBlock& block : country_blocks()) {
        StateProgress s;
        s.block = &block;
        for (RegionNumber n = block.first; n <= block.last; ++n) {
            const RegionProgress& p = region(n);
            s.worked += p.qsos > 0;
            s.confirmed += p.confirmed;
            if (p.qsos == 0) s.missing.push_back(n);
        }
        states.push_back(std::move(s));
    }
    return states;
}

std::vector<UnplacedGroup> AwardReport::unplaced_groups() const {
    std::vector<UnplacedGroup> groups;
    groups.reserve(tallies_.size());
    for (const auto& [key, t] : tallies_) {
        // The texts become UTF-8 here, once a group.
        UnplacedGroup g;
        g.status = key.status;
        // The rule's label wins over the country's name, so a question about a Scottish call is
        // headed Scotland and not by the member state.
        g.country = key.rule ? std::string(rule_label(*key.rule)) : utf8_of_cp850(key.country);
        if (key.status == ContactStatus::needs_answer) g.topic = std::string(topic_name(t.topic));
        g.reason = reason_of(key);
        g.field = std::string(t.field);
        g.count = t.count;
        g.distinct_calls = t.distinct_calls;
        g.calls = t.sample.calls;
        g.more_calls = t.sample.more;
        groups.push_back(std::move(g));
    }
    std::sort(groups.begin(), groups.end(), [](const UnplacedGroup& a, const UnplacedGroup& b) {
        // Largest groups first; ties are settled by status and texts, so their order does not
        // depend on which contact came first in the log.
        if (a.count != b.count) return a.count > b.count;
        return std::tie(a.status, a.country, a.topic, a.reason) < std::tie(b.status, b.country, b.topic, b.reason);
    });
    return groups;
}

std::vector<EarlyGroup> AwardReport::early_groups() const {
    std::vector<EarlyGroup> groups;
    for (const EarlyTally& t : early_)
        groups.push_back({utf8_of_cp850(t.country), t.valid_from, t.count, t.sample.calls, t.sample.more});
    std::sort(groups.begin(), groups.end(), [](const EarlyGroup& a, const EarlyGroup& b) {
        if (a.count != b.count) return a.count > b.count;
        return std::tie(a.country, a.valid_from) < std::tie(b.country, b.valid_from);
    });
    return groups;
}

namespace {

// Passes what walk_log finds on to the report. Malformed records are counted apart and never reach
// AwardReport::add, so they are in none of its groups.
class Tally final : public LogVisitor {
public:
    explicit Tally(AwardReport& report) : report_(report) {}
    void malformed(const AdifSegment&) override { report_.add_malformed(); }
    void judged(const AdifSegment&, const AdifSegment&, const Contact& contact) override { report_.add(contact); }

private:
    AwardReport& report_;
};

// The grid: every region, 15 a row; * confirmed, + worked.
void append_grid(std::string& out, const AwardReport& report, const Painter& paint) {
    for (RegionNumber n = 1; n <= kRegionCount; ++n) {
        const RegionProgress& p = report.region(n);
        const bool last_in_row = static_cast<std::size_t>(n) % kGridColumns == 0 || n == kRegionCount;
        char cell[8];
        std::snprintf(cell, sizeof cell, " %3d%c", n, p.confirmed ? '*' : p.qsos > 0 ? '+' : ' ');
        std::string text = cell;
        // A last cell without a mark ends in a blank, dropped here so that rows have no trailing
        // blank.
        if (last_in_row && text.back() == ' ') text.pop_back();
        const Style style = p.qsos == 0 ? kDim : Style{block_colour(n), p.confirmed, false};
        out += paint(text, style);
        if (last_in_row) out += "\n";
    }
    out += "   " + paint("* confirmed (bold)", Style{-1, true, false}) + "   + worked, not confirmed   " +
           paint("not worked (dim)", kDim) + "\n";
}

void append_states(std::string& out, const AwardReport& report, const Painter& paint) {
    // The heads end at columns 28, 39 and 48, as do the numbers in the format below (20 + 1 + 7,
    // then 1 + 10, then 1 + 8); change both together.
    out += "\nMember state          Worked  Confirmed  Regions\n";
    for (const StateProgress& s : report.states()) {
        const CountryBlock& block = *s.block;
        char line[96];
        // The name is made a std::string first because %s needs a terminated text. It is padded or
        // cut to 20 bytes to hold the columns.
        std::snprintf(line, sizeof line, "%-20.20s %7zu %10zu %8d", std::string(block.name).c_str(), s.worked,
                      s.confirmed, block.last - block.first + 1);
        out += paint(line, Style{block.colour, false, false}) + "\n";
        // Where nothing is worked its row says so: the grid shows which regions.
        if (s.missing.empty() || s.worked == 0) continue;
        std::vector<Piece> missing;
        for (RegionNumber n : s.missing) missing.push_back({region_label(n), kDim});
        append_wrapped(out, listed(std::move(missing)), "  missing:", "   ", paint);
    }
}

void append_unplaced(std::string& out, const AwardReport& report, const Painter& paint) {
    std::vector<UnplacedGroup> groups = report.unplaced_groups();
    if (groups.empty()) return;
    out += "\nNot placed: " + count_text(report.not_placed(), "contact", "contacts") + "\n";
    if (const std::size_t outside = report.outside_eu(); outside > 0)
        out += "  " + std::string(contact_status_name(ContactStatus::not_eu)) + ": " +
               count_text(outside, "contact", "contacts") + " outside the European Union\n";
    // The groups arrive with the largest first, and the stable sort keeps that order within each
    // section.
    std::stable_sort(groups.begin(), groups.end(), [](const UnplacedGroup& a, const UnplacedGroup& b) {
        return section_of(a.status) < section_of(b.status);
    });
    for (const UnplacedGroup& g : groups) {
        if (g.status == ContactStatus::not_eu) continue;
        std::string heading = "  " + std::string(contact_status_name(g.status)) + ":";
        // The question says what it asks; JSON names its topic too.
        const std::string what = g.country.empty() ? g.reason : g.country + ": " + g.reason;
        append_wrapped(out, words_of(what), heading, "      ", paint);

        std::string counts = "    " + count_text(g.count, "contact", "contacts");
        if (g.status == ContactStatus::needs_answer) counts += ", " + count_text(g.distinct_calls, "call", "calls");
        if (!g.calls.empty()) counts += ":";
        append_wrapped(out, calls_pieces(g.calls, g.more_calls), counts, "      ", paint);
        if (g.status == ContactStatus::needs_answer) {
            // The standard field is offered only when the question has one; kAnswerField always
            // works as the alternative.
            out += "    set " + (g.field.empty() ? std::string() : g.field + " or ") + std::string(kAnswerField) +
                   "; run " + std::string(kNeededCommand) + " to list them\n";
        }
    }
}

void append_early(std::string& out, const AwardReport& report, const Painter& paint) {
    const std::vector<EarlyGroup> early = report.early_groups();
    if (early.empty()) return;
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
    if (const std::size_t home = report.placed_by_home_call(); home > 0)
        out += "\nPlaced by their home call: " + count_text(home, "contact", "contacts") +
               " (/P, /M, /A, /QRP, /QRPP or /LH left out)\n";
    const std::size_t special = report.special_events();
    if (special == 0) return;
    out += "\nSpecial-event calls, to be checked: " + count_text(special, "contact", "contacts") + "\n";
    for (const SpecialEventContact& s : report.special_events_listed()) {
        std::string line = "  " + shown_call(s.call) + " " + (s.date ? date_text(*s.date) : std::string("(no date)")) +
                           " ER " + region_label(s.region);
        // With no pieces the line goes out as it is, without wrapping.
        append_wrapped(out, {}, line, "      ", paint);
    }
    // Cannot wrap below zero: each listed event was also counted.
    if (special > report.special_events_listed().size())
        out += "  and " + count_text(special - report.special_events_listed().size(), "other", "others") + "\n";
}

using JsonWriter = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

void write_string(JsonWriter& w, std::string_view text) {
    // The length is passed along, so the view need not end in a null character.
    w.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

void write_key(JsonWriter& w, std::string_view key) { w.Key(key.data(), static_cast<rapidjson::SizeType>(key.size())); }

void write_count(JsonWriter& w, std::string_view key, std::size_t n) {
    write_key(w, key);
    w.Uint64(n);
}

// A text or null when there is none.
void write_text_or_null(JsonWriter& w, std::string_view key, std::string_view text) {
    write_key(w, key);
    if (text.empty()) w.Null();
    else write_string(w, text);
}

void write_calls(JsonWriter& w, const std::vector<std::string>& calls) {
    write_key(w, "calls");
    w.StartArray();
    std::string text;
    for (const std::string& call : calls) {
        text.clear();
        // Invalid UTF-8 is replaced but the call is not shortened as in shown_call; control
        // characters are left for the writer to escape.
        append_utf8_or_replacement(text, call);
        write_string(w, text);
    }
    w.EndArray();
}

}  // namespace

// Adds to whatever the report already holds and does not clear it, so several sources can be
// tallied into one report.
LogCounts tally_log(ByteSource& in, AwardReport& report, const NoticeHandler& notice, std::size_t max_record,
                    const JudgeSettings& settings) {
    Tally tally(report);
    return walk_log(in, tally, notice, max_record, {}, settings);
}

std::string render_text(const AwardReport& report, bool colour) {
    const Painter paint(colour);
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
    out += "\n";
    // Every section from the member states on begins with its own blank line, and the last three
    // write nothing when they have no contacts.
    append_grid(out, report, paint);
    append_states(out, report, paint);
    append_unplaced(out, report, paint);
    append_early(out, report, paint);
    append_placing(out, report, paint);
    return out;
}

// The writer expects one value after every key and each object and array closed in turn, so a key
// added here needs its value right after it.
std::string render_json(const AwardReport& report) {
    rapidjson::StringBuffer buffer;
    JsonWriter w(buffer);
    w.SetIndent(' ', 2);
    w.StartObject();
    write_count(w, "worked", report.worked());
    write_count(w, "confirmed", report.confirmed());
    write_count(w, "regions_total", kRegionCount);
    write_key(w, "records");
    w.StartObject();
    write_count(w, "read", report.records());
    write_count(w, "counted", report.counted());
    write_count(w, "not_placed", report.not_placed());
    write_count(w, "before_validity", report.early());
    write_count(w, "malformed", report.malformed());
    w.EndObject();

    write_key(w, "regions");
    w.StartArray();
    for (RegionNumber n = 1; n <= kRegionCount; ++n) {
        const RegionProgress& p = report.region(n);
        // Only worked regions are listed here; the others are found by number under each country's
        // "missing".
        if (p.qsos == 0) continue;
        w.StartObject();
        write_count(w, "region", static_cast<std::size_t>(n));
        write_key(w, "name");
        write_string(w, utf8_of_cp850(region_name(n)));
        write_key(w, "country");
        write_string(w, country_of(n));
        write_count(w, "qsos", p.qsos);
        write_key(w, "confirmed");
        w.Bool(p.confirmed);
        w.EndObject();
    }
    w.EndArray();

    write_key(w, "countries");
    w.StartArray();
    for (const StateProgress& s : report.states()) {
        w.StartObject();
        write_key(w, "country");
        write_string(w, s.block->name);
        write_count(w, "regions", static_cast<std::size_t>(s.block->last - s.block->first + 1));
        write_count(w, "worked", s.worked);
        write_count(w, "confirmed", s.confirmed);
        write_key(w, "missing");
        w.StartArray();
        for (RegionNumber n : s.missing) w.Uint(static_cast<unsigned>(n));
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();

    write_key(w, "not_placed");
    w.StartArray();
    // Groups keep the order by count, without the sections of the text report, and those outside
    // the EU are listed like the rest.
    for (const UnplacedGroup& g : report.unplaced_groups()) {
        const bool waiting = g.status == ContactStatus::needs_answer;
        w.StartObject();
        write_key(w, "status");
        write_string(w, contact_status_name(g.status));
        write_text_or_null(w, "country", g.country);
        write_text_or_null(w, "topic", g.topic);
        write_key(w, "reason");
        write_string(w, g.reason);
        write_text_or_null(w, "field", g.field);
        write_count(w, "count", g.count);
        write_key(w, "distinct_calls");
        // Distinct calls are counted only for contacts waiting for an answer; null says there is
        // no figure, where 0 would look like one.
        if (waiting) w.Uint64(g.distinct_calls);
        else w.Null();
        write_calls(w, g.calls);
        write_text_or_null(w, "command", waiting ? kNeededCommand : std::string_view());
        w.EndObject();
    }
    w.EndArray();

    write_key(w, "before_validity");
    w.StartArray();
    for (const EarlyGroup& g : report.early_groups()) {
        w.StartObject();
        write_key(w, "country");
        write_string(w, g.country);
        write_key(w, "valid_from");
        write_string(w, date_text(g.valid_from));
        write_count(w, "count", g.count);
        write_calls(w, g.calls);
        w.EndObject();
    }
    w.EndArray();

    write_count(w, "placed_by_home_call", report.placed_by_home_call());
    // These contacts are also part of "not_placed", so the two must not be added together.
    write_count(w, "at_sea_or_air", report.at_sea_or_air());
    write_key(w, "special_event");
    w.StartObject();
    // The full number, which can be larger than the list of contacts that follows.
    write_count(w, "count", report.special_events());
    write_key(w, "contacts");
    w.StartArray();
    for (const SpecialEventContact& s : report.special_events_listed()) {
        w.StartObject();
        write_key(w, "call");
        write_string(w, shown_call(s.call));
        write_text_or_null(w, "date", s.date ? date_text(*s.date) : std::string());
        write_count(w, "region", static_cast<std::size_t>(s.region));
        write_key(w, "name");
        write_string(w, utf8_of_cp850(region_name(s.region)));
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

// One row for each region, worked or not, so the table always has kRegionCount rows below its
// heading, unlike the regions of the JSON.
std::string render_tsv(const AwardReport& report) {
    std::string out = "region\tname\tcountry\tqsos\tconfirmed\n";
    for (RegionNumber n = 1; n <= kRegionCount; ++n) {
        const RegionProgress& p = report.region(n);
        out += std::to_string(n) + "\t" + utf8_of_cp850(region_name(n)) + "\t" + std::string(country_of(n)) + "\t" +
               std::to_string(p.qsos) + "\t" + (p.confirmed ? "yes" : "no") + "\n";
    }
    return out;
}

}  // namespace tarven
