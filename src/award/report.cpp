// The award report: the tally of a log and its three renderings.
#include "award/report.h"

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

// A cell takes 5 columns, so 15 of them make a row of 75. The 242 regions fill 16 rows and leave 2
// cells for the last.
constexpr std::size_t kGridColumns = 15;
// Lists and long reasons wrap here, a little inside kReportWidth.
constexpr std::size_t kTextWidth = 78;

std::string_view rule_label(RuleId id) { return rule_for(id).label; }

// Region names, prompts and message lines are held in code page 850 while the renderings are
// UTF-8. Such a text must pass through here once: converting it twice would garble the letters
// above ASCII.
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
    // These statuses have one fixed reason, or the question itself. The others show the message
    // lines kept in the key by unplaced_key(), and a refused answer without lines gets a sentence
    // of its own so that its reason is not blank.
    switch (key.status) {
    case ContactStatus::needs_answer: return utf8_of_cp850(trim_blanks(key.prompt));
    case ContactStatus::no_call: return "the record has no CALL";
    case ContactStatus::bad_date: return "QSO_DATE is not a date (YYYYMMDD)";
    case ContactStatus::at_sea_or_air: return "at sea or in the air (/MM, /AM): in no region";
    default: break;
    }
    const std::string text = utf8_of_cp850(message_text(key.lines));
    if (text.empty() && key.status == ContactStatus::refused) return "the answer is not accepted";
    return text;
}

// Columns a UTF-8 text takes: one a character.
std::size_t width_of(std::string_view text) {
    // Counts the bytes that start a character by passing over continuation bytes (binary
    // 10xxxxxx): a u umlaut is C3 BC, two bytes, and counts as one column.
    std::size_t n = 0;
    for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// A call from the log, shown: control characters as \xNN, at most 40
// bytes, valid UTF-8.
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
    // Without colour, or for a plain style, the text comes back untouched. Otherwise it is put
    // between a code that sets the style and one that resets it; painted text must not be painted
    // again, since the inner reset would end the outer style too.
    std::string operator()(std::string_view text, Style style) const {
        if (!colour_ || (style.colour < 0 && !style.bold && !style.dim)) return std::string(text);
        std::string out = "\x1b[";
        auto add = [&out](int code) {
            if (out.size() > 2) out += ';';
            out += std::to_string(code);
        };
        if (style.bold) add(1);
        if (style.dim) add(2);
        if (style.colour >= 0) {
            // The code page's colours in terminal order: blue and red, cyan
            // and brown change places.
            static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
            // Colours 8 to 15 use the bright range from 90: 1 gives 30 + 4 = 34, and 9 gives 90 +
            // 4 = 94.
            add((style.colour >= 8 ? 90 : 30) + kAnsi[style.colour & 7]);
        }
        out += 'm';
        out += text;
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
    // A view, not a copy: what it points to must outlive the piece. listed() uses a literal.
    std::string_view tail = {};
};

// Pieces, a blank before each, into lines of at most kTextWidth columns:
// `first` opens the first line, `indent` the others.
void append_wrapped(std::string& out, const std::vector<Piece>& pieces, std::string_view first,
                    std::string_view indent, const Painter& paint) {
    // The width is kept apart from the line, because the line also holds colour codes that take no
    // columns on the terminal.
    std::string line(first);
    std::size_t width = width_of(first);
    for (const Piece& piece : pieces) {
        // The blank before the piece counts too, and the tail is counted in bytes, so it has to be
        // ASCII.
        const std::size_t need = 1 + width_of(piece.text) + piece.tail.size();
        // At width 70 a need of 8 still fits (78) and a need of 9 wraps. The second test keeps a
        // piece that is wider than a line from leaving an empty indent line before it; such a
        // piece runs over.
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
    // The last line goes out even when there were no pieces; append_placing() relies on this to
    // print a finished line.
    out += line;
    out += '\n';
}

// Items as a list: a comma after each but the last.
std::vector<Piece> listed(std::vector<Piece> items) {
    // Compares i + 1 with the size, since size - 1 would wrap round to a huge number for an empty
    // list.
    for (std::size_t i = 0; i + 1 < items.size(); ++i) items[i].tail = ",";
    return items;
}

// The words of a text, each a piece.
std::vector<Piece> words_of(std::string_view text) {
    std::vector<Piece> words;
    for (std::size_t at = 0; at < text.size();) {
        // find() gives npos when no blank is left, and min() turns that into the end of the text.
        // Two blanks in a row give end == at, so no empty word is made.
        const std::size_t end = std::min(text.find(' ', at), text.size());
        if (end > at) words.push_back({std::string(text.substr(at, end - at))});
        at = end + 1;
    }
    return words;
}

std::vector<Piece> calls_pieces(const std::vector<std::string>& calls, bool more) {
    std::vector<Piece> items;
    for (const std::string& call : calls) items.push_back({shown_call(call)});
    if (more) items.push_back({"..."});
    return listed(std::move(items));
}

std::string count_text(std::size_t n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// The order of the sections of contacts not placed, what to do first first.
int section_of(ContactStatus status) {
    switch (status) {
    case ContactStatus::needs_answer: return 0;
    case ContactStatus::refused: return 1;
    case ContactStatus::cannot_place: return 2;
    case ContactStatus::bad_callsign: return 3;
    case ContactStatus::bad_date: return 4;
    case ContactStatus::no_call: return 5;
    case ContactStatus::at_sea_or_air: return 6;
    // not_eu comes here; append_unplaced() sums it up in one line and passes over its groups, so
    // its place does not show.
    default: return 7;
    }
}

}  // namespace

// Decides which contacts share a group: count() gathers those with equal keys. A status fills in
// just what its reason is made from, so waiting contacts are parted by question and refused ones
// by message. A field added here splits groups, one left out merges them.
UnplacedKey unplaced_key(const Contact& c) {
    UnplacedKey key;
    key.status = c.status;
    const Resolution& r = c.resolution;
    switch (c.status) {
    case ContactStatus::needs_answer:
        key.rule = r.rule;
        key.country = r.country;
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

// Hashes the contents of the texts, so that equal keys give equal hashes wherever the texts lie.
// The rule goes in as its number plus 1, which tells rule 0 from no rule.
std::size_t UnplacedKeyHash::operator()(const UnplacedKey& key) const {
    const std::hash<std::string_view> text;
    std::size_t h = static_cast<std::size_t>(key.status) * 131 + (key.rule ? static_cast<std::size_t>(*key.rule) + 1 : 0);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(text(key.country));
    mix(text(key.prompt));
    for (std::string_view line : key.lines) mix(text(line));
    return h;
}

// Tells whether this call is new in this group and remembers it if so. Calls of up to kInline
// bytes live in an open-addressed table without an allocation apiece, longer ones in a set of
// strings. kInline has to fit Slot::text and the one-byte length.
bool DistinctCalls::insert(std::uint32_t group, std::string_view call) {
    if (call.size() > kInline) {
        // The group's four bytes come first at a fixed length, so two different pairs cannot run
        // together into the same key.
        std::string key(reinterpret_cast<const char*>(&group), sizeof group);
        key += call;
        return long_.insert(std::move(key)).second;
    }
    // Length 0 marks a free slot, so an empty call cannot be stored; it counts as not new.
    if (call.empty()) return false;
    // Keeps at least half of the slots free, so that the search below meets a free one and ends. A
    // table of 1024 grows when it already holds 512 pairs. Starting at 1024 and doubling keeps the
    // size a power of two, which the mask needs.
    if ((used_ + 1) * 2 > slots_.size()) {
        // Twice as many slots, every pair placed again.
        std::vector<Slot> old(std::max<std::size_t>(slots_.size() * 2, 1024));
        old.swap(slots_);
        // The pairs are counted again as they go back in. These inner calls do not grow the table
        // once more, as it has at least twice the room.
        used_ = 0;
        for (const Slot& s : old) {
            if (s.length != 0) insert(s.group, std::string_view(s.text, s.length));
        }
    }
    const std::size_t mask = slots_.size() - 1;
    // The group is mixed into the start, so that one call waiting in several groups tends not to
    // begin at the same slot.
    std::size_t i = (std::hash<std::string_view>()(call) ^ (group * 0x9e3779b97f4a7c15ull)) & mask;
    // Steps to the next slot on a clash, from the last one round to the first. A free slot is
    // taken as proof that the pair is new, which holds as long as single slots are not emptied.
    for (;; i = (i + 1) & mask) {
        Slot& s = slots_[i];
        if (s.length == 0) {
            s.group = group;
            s.length = static_cast<std::uint8_t>(call.size());
            std::memcpy(s.text, call.data(), call.size());
            ++used_;
            return true;
        }
        if (s.group == group && s.length == call.size() && std::memcmp(s.text, call.data(), call.size()) == 0)
            return false;
    }
}

// Keeps the first kExampleCalls different calls. A repeat of a kept call changes nothing, while a
// call that finds no room sets more, shown as dots. The plain search is cheap because the list is
// bounded.
void AwardReport::CallSample::add(const std::string& call) {
    if (call.empty() || std::find(calls.begin(), calls.end(), call) != calls.end()) return;
    if (calls.size() < kExampleCalls) calls.push_back(call);
    else more = true;
}

// The filters come first: a record they turn away is left out of the counts made here. For a
// placed contact the views must take it in before count(), because add_placed() tells whether it
// is confirmed.
void AwardReport::add(const Contact& c, const AdifSegment& record) {
    if (!views_.admit(record)) return;
    const bool confirmed = c.status == ContactStatus::placed && views_.add_placed(c, record);
    count(c, confirmed);
}

// A contact ends in one of three places: its region, the tally of contacts before the validity
// date, or a group of contacts not placed. The early returns keep these apart, so that no contact
// is counted in two of them.
void AwardReport::count(const Contact& c, bool confirmed) {
    ++contacts_;
    if (c.status == ContactStatus::placed) {
        ++counted_;
        if (!c.home_call.empty()) ++placed_by_home_call_;
        if (c.special_event) {
            ++special_events_;
            // The list stops at kSpecialEventsListed but the count goes on; append_placing()
            // prints the difference as others.
            if (special_listed_.size() < kSpecialEventsListed) special_listed_.push_back({c.call, c.date, c.region});
        }
        // Region numbers index regions_ directly and place 0 is unused, so a placed contact must
        // carry a number from 1 to kRegionCount.
        RegionProgress& p = regions_[static_cast<std::size_t>(c.region)];
        ++p.qsos;
        p.confirmed = p.confirmed || confirmed;
        return;
    }
    const Resolution& r = c.resolution;
    if (c.status == ContactStatus::before_validity) {
        // By member state and date: Wales counts from a later date than England.
        auto g = std::find_if(early_.begin(), early_.end(), [&r](const EarlyTally& t) {
            return t.valid_from == r.valid_from && t.country == r.country;
        });
        if (g == early_.end()) g = early_.insert(early_.end(), EarlyTally{r.country, r.valid_from});
        ++g->count;
        g->sample.add(c.call);
        return;
    }
    // unplaced_ finds a group's place in tallies_. The size is taken before the new tally is
    // appended, so it is the index the tally will get; the two must grow together. An index also
    // stays right when tallies_ moves its elements.
    const auto [at, fresh] = unplaced_.try_emplace(unplaced_key(c), static_cast<std::uint32_t>(tallies_.size()));
    const bool waiting = c.status == ContactStatus::needs_answer;
    if (fresh) {
        UnplacedTally t;
        if (waiting && r.question) {
            t.topic = r.question->topic;
            t.field = answer_field_for(r);
        }
        tallies_.emplace_back(at->first, std::move(t));
    }
    UnplacedTally& t = tallies_[at->second].second;
    ++t.count;
    t.sample.add(c.call);
    // Different calls are counted just for groups that wait for an answer, as the text and the
    // JSON show the number for no others. The test of waiting comes first and spares the table the
    // rest.
    if (waiting && waiting_.insert(at->second, c.call)) ++t.distinct_calls;
}

std::size_t AwardReport::worked() const {
    // Starts at place 1, as there is no region 0. A region with ten contacts counts once.
    return static_cast<std::size_t>(
        std::count_if(regions_.begin() + 1, regions_.end(), [](const RegionProgress& p) { return p.qsos > 0; }));
}

std::size_t AwardReport::confirmed() const {
    return static_cast<std::size_t>(
        std::count_if(regions_.begin() + 1, regions_.end(), [](const RegionProgress& p) { return p.confirmed; }));
}

// Covers contacts outside the EU and those at sea or in the air too: outside_eu() and
// at_sea_or_air() give shares of this number, not additions to it.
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

// Works the progress out anew from regions_ at each call, so a caller that needs it twice should
// keep the result. The regions of a block are the run from first to last, and missing comes out in
// rising order.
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
    // Largest group first. Equal counts are settled by status and then by the texts, so that their
    // order does not follow the order of the log.
    std::sort(groups.begin(), groups.end(), [](const UnplacedGroup& a, const UnplacedGroup& b) {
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

// Links walk_log() to the report: malformed records go to their own count, judged ones to add()
// with the arguments in the other order. It holds a reference, so the report must outlive the
// walk.
class Tally final : public LogVisitor {
public:
    explicit Tally(AwardReport& report) : report_(report) {}
    void malformed(const AdifSegment&) override { report_.add_malformed(); }
    void judged(const AdifSegment&, const AdifSegment& record, const Contact& contact) override {
        report_.add(contact, record);
    }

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
        // Drops the blank mark of a region not worked, so that rows do not end in blanks.
        if (last_in_row && text.back() == ' ') text.pop_back();
        const Style style = p.qsos == 0 ? kDim : Style{block_colour(n), p.confirmed, false};
        out += paint(text, style);
        if (last_in_row) out += "\n";
    }
    out += "   " + paint("* confirmed (bold)", Style{-1, true, false}) + "   + worked, not confirmed   " +
           paint("not worked (dim)", kDim) + "\n";
}

void append_states(std::string& out, const AwardReport& report, const Painter& paint) {
    out += "\nMember state          Worked  Confirmed  Regions\n";
    for (const StateProgress& s : report.states()) {
        const CountryBlock& block = *s.block;
        char line[96];
        // The widths 20, 7, 10 and 8 with a blank between make 48 columns and line up with the
        // heading above; change them together. std::string gives %s the terminated text it needs.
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
    // The total includes the contacts outside the EU, which then get one line of their own and are
    // passed over in the loop below.
    out += "\nNot placed: " + count_text(report.not_placed(), "contact", "contacts") + "\n";
    if (const std::size_t outside = report.outside_eu(); outside > 0)
        out += "  " + std::string(contact_status_name(ContactStatus::not_eu)) + ": " +
               count_text(outside, "contact", "contacts") + " outside the European Union\n";
    // Has to be a stable sort: the groups come with the largest first, and that order is to
    // survive within a section.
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
        append_wrapped(out, {}, line, "      ", paint);
    }
    if (special > report.special_events_listed().size())
        out += "  and " + count_text(special - report.special_events_listed().size(), "other", "others") + "\n";
}

using JsonWriter = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

void write_string(JsonWriter& w, std::string_view text) {
    w.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

void write_key(JsonWriter& w, std::string_view key) { w.Key(key.data(), static_cast<rapidjson::SizeType>(key.size())); }

void write_count(JsonWriter& w, std::string_view key, std::size_t n) {
    write_key(w, key);
    w.Uint64(n);
}

// A text or null when there is none.
void write_text_or_null(JsonWriter& w, std::string_view key, std::string_view text) {
    // The key is written either way, so a reader finds it in the object with null for an empty
    // text.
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
        // The sample keeps the calls unconverted, so they may hold bytes that are not UTF-8.
        // Control characters can stay, as the JSON writer escapes them.
        append_utf8_or_replacement(text, call);
        write_string(w, text);
    }
    w.EndArray();
}

}  // namespace

// ---- The award's views: filters, confirmations, first contacts, matrix ----

namespace {

// ViewBy::none would also read as band, so callers deal with it before they ask.
std::string_view dimension_name(ViewBy by) { return by == ViewBy::mode ? "mode" : "band"; }

std::string joined(const std::vector<std::string_view>& names, std::string_view separator) {
    std::string out;
    for (std::string_view name : names) {
        if (!out.empty()) out += separator;
        out += name;
    }
    return out;
}

// No date gives an empty text: null in JSON, an empty cell in TSV, blanks in the text list.
std::string shown_date(const std::optional<Date>& date) { return date ? date_text(*date) : std::string(); }

// What the filters left out and which confirmations count, when not the default.
void append_view_lines(std::string& out, const AwardReport& report, const Painter& paint) {
    const AwardViews& views = report.views();
    if (views.options().filter.active()) {
        std::vector<Piece> why;
        for (std::size_t i = 1; i < kLeftOutReasons; ++i) {
            const auto reason = static_cast<LeftOut>(i);
            // Reasons that left nothing out are not named here; write_left_out() gives them with
            // 0.
            if (views.left_out(reason) > 0)
                why.push_back({std::to_string(views.left_out(reason)) + " " + std::string(left_out_text(reason))});
        }
        std::string first = "Left out by the filters: " + count_text(views.left_out(), "contact", "contacts");
        if (!why.empty()) first += ":";
        append_wrapped(out, listed(std::move(why)), first, "   ", paint);
    }
    if (views.options().confirmed_by != kDefaultConfirmations)
        out += "Confirmations counted: " + joined(confirmation_names(views.options().confirmed_by), ", ") + "\n";
}

// A region's number and a mark for each column, member state by member
// state, the names in a legend line above each; then the totals.
void append_matrix(std::string& out, const AwardReport& report, const Painter& paint) {
    constexpr std::size_t kLabel = 10;
    const AwardViews& views = report.views();
    const std::vector<ViewColumn> columns = views.columns();
    const std::string dimension(dimension_name(views.options().by));
    out += "By " + dimension + ": " + paint("* confirmed (bold)", Style{-1, true, false}) +
           "   + worked, not confirmed   " + paint(". not worked (dim)", kDim) + "\n";
    if (views.without_column() > 0)
        out += "  " + count_text(views.without_column(), "contact", "contacts") + " counted without a " + dimension +
               (views.options().by == ViewBy::band ? " (BAND or FREQ)" : " (MODE)") + ", in no column\n";
    // Without a column there is no matrix and no totals either: just the legend and, if there are
    // any, the count of contacts in no column.
    if (columns.empty()) return;

    std::size_t widest = 0;
    for (const ViewColumn& c : columns) widest = std::max(widest, c.name.size());
    // One more than the longest name keeps a blank between names. With names of up to 4
    // characters, 12 columns take 10 + 12 * 5 = 70; written downwards they take 10 + 12 * 2 = 34.
    std::size_t step = widest + 1;
    const bool across = kLabel + columns.size() * step <= kReportWidth;
    if (!across) step = 2;
    // The column names across, or, when they do not fit, downwards.
    const auto header = [&] {
        if (across) {
            std::string line(kLabel, ' ');
            for (const ViewColumn& c : columns) line += std::string(step - c.name.size(), ' ') + std::string(c.name);
            out += line + "\n";
            return;
        }
        for (std::size_t k = 0; k < widest; ++k) {
            std::string line(kLabel, ' ');
            for (const ViewColumn& c : columns) {
                // Shorter names start lower, so that the names end together on the last line above
                // the marks: with a widest name of 4, 20m leaves its first row blank and puts 2, 0
                // and m in the next three.
                const std::size_t skip = widest - c.name.size();
                line += ' ';
                line += k >= skip ? c.name[k - skip] : ' ';
            }
            out += std::string(trim_end_blanks(line)) + "\n";
        }
    };

    std::vector<Piece> nothing;
    bool headed = false;
    for (const StateProgress& s : report.states()) {
        const CountryBlock& block = *s.block;
        if (s.worked == 0) {
            nothing.push_back({std::string(block.name), kDim});
            continue;
        }
        // The header waits for the first member state with something worked, so none is printed
        // here when nothing is.
        if (!headed) {
            out += "\n";
            header();
            headed = true;
        }
        std::vector<Piece> names;
        for (RegionNumber n = block.first; n <= block.last; ++n)
            names.push_back({region_label(n), report.region(n).qsos > 0 ? Style{block.colour, false, false} : kDim});
        append_wrapped(out, listed(std::move(names)), std::string(block.name) + ":", "   ", paint);
        for (RegionNumber n = block.first; n <= block.last; ++n) {
            const bool worked = report.region(n).qsos > 0;
            char number[16];
            std::snprintf(number, sizeof number, "%5d", n);
            // Padded before it is painted: colour codes would otherwise count towards the width of
            // 5.
            std::string line = paint(number, worked ? Style{block.colour, false, false} : kDim);
            line += std::string(kLabel - 5, ' ');
            for (const ViewColumn& c : columns) {
                // The mark stands in the last column of its step, under the end of a name written
                // across or under a name written downwards.
                line += std::string(step - 1, ' ');
                switch (views.cell(n, c.index)) {
                case RegionState::confirmed: line += paint("*", Style{block.colour, true, false}); break;
                case RegionState::worked: line += paint("+", Style{block.colour, false, false}); break;
                case RegionState::missing: line += paint(".", kDim); break;
                }
            }
            out += line + "\n";
        }
    }
    if (!nothing.empty()) append_wrapped(out, listed(std::move(nothing)), "\nNothing worked in:", "   ", paint);

    // The totals: a row each when the counts fit the columns, else a list.
    const std::string total = std::to_string(kRegionCount);
    out += "\nRegions by " + dimension + ", of " + total + ":\n";
    // A step must exceed the 3 digits of 242 to keep counts apart, and step - n.size() must not go
    // below zero. Names of 3 characters give a step of 4, which will do; names of 2 give 3, and
    // the totals become a list.
    if (across && step > total.size()) {
        header();
        for (const bool confirmed : {false, true}) {
            std::string line = confirmed ? "Confirmed" : "Worked";
            // Confirmed has 9 letters and fits the 10 columns of the label; a word longer than
            // that would be cut here.
            line.resize(kLabel, ' ');
            for (const ViewColumn& c : columns) {
                const std::string n = std::to_string(confirmed ? c.confirmed : c.worked);
                line += std::string(step - n.size(), ' ') + n;
            }
            out += line + "\n";
        }
        return;
    }
    std::vector<Piece> totals;
    // A name and its counts are one piece, so a line break cannot part them.
    for (const ViewColumn& c : columns)
        totals.push_back({std::string(c.name) + " " + std::to_string(c.worked) + " worked " +
                          std::to_string(c.confirmed) + " confirmed"});
    append_wrapped(out, listed(std::move(totals)), " ", "  ", paint);
}

void write_names(JsonWriter& w, std::string_view key, const std::vector<std::string_view>& names) {
    write_key(w, key);
    w.StartArray();
    for (std::string_view name : names) write_string(w, name);
    w.EndArray();
}

void write_seen_fields(JsonWriter& w, const ContactSeen& c) {
    write_key(w, "call");
    write_string(w, c.call);
    write_text_or_null(w, "date", shown_date(c.date));
    write_text_or_null(w, "time", time_text(c));
    write_text_or_null(w, "band", c.band ? band_name(*c.band) : std::string_view());
    write_text_or_null(w, "mode", c.mode);
}

// A contact, or null.
void write_seen(JsonWriter& w, std::string_view key, const std::optional<ContactSeen>& c, bool with_by) {
    write_key(w, key);
    if (!c) {
        w.Null();
        return;
    }
    w.StartObject();
    write_seen_fields(w, *c);
    if (with_by) write_names(w, "by", confirmation_names(c->confirmed_by));
    w.EndObject();
}

// The region's new keys, after those it had.
void write_region_views(JsonWriter& w, const AwardReport& report, RegionNumber n,
                        const std::vector<ViewColumn>& columns) {
    const AwardViews& views = report.views();
    const RegionDetail& d = views.detail(n);
    write_names(w, "confirmed_by", confirmation_names(d.confirmed_by));
    write_seen(w, "first", d.first, false);
    write_seen(w, "first_confirmed", d.first_confirmed, true);
    // Without a matrix the region has neither bands nor modes; a reader must expect the key to be
    // absent, not empty.
    if (views.options().by == ViewBy::none) return;
    write_key(w, views.options().by == ViewBy::band ? "bands" : "modes");
    w.StartObject();
    for (const ViewColumn& c : columns) {
        write_key(w, c.name);
        write_string(w, region_state_name(views.cell(n, c.index)));
    }
    w.EndObject();
}

void write_left_out(JsonWriter& w, const AwardViews& views) {
    write_key(w, "left_out");
    w.StartObject();
    write_count(w, "count", views.left_out());
    for (std::size_t i = 1; i < kLeftOutReasons; ++i)
        write_count(w, left_out_name(static_cast<LeftOut>(i)), views.left_out(static_cast<LeftOut>(i)));
    w.EndObject();
}

// The report's new keys, after those it had.
void write_report_views(JsonWriter& w, const AwardReport& report, const std::vector<ViewColumn>& columns) {
    const AwardViews& views = report.views();
    write_names(w, "confirmations_counted", confirmation_names(views.options().confirmed_by));
    if (views.options().by == ViewBy::none) return;
    write_key(w, "matrix");
    w.StartObject();
    write_key(w, "by");
    write_string(w, dimension_name(views.options().by));
    write_key(w, "columns");
    w.StartArray();
    for (const ViewColumn& c : columns) {
        w.StartObject();
        write_key(w, dimension_name(views.options().by));
        write_string(w, c.name);
        write_count(w, "worked", c.worked);
        write_count(w, "confirmed", c.confirmed);
        write_count(w, "regions_total", kRegionCount);
        w.EndObject();
    }
    w.EndArray();
    write_count(w, "contacts_without", views.without_column());
    w.EndObject();
}

// A contact's trailing TSV cells: call, date, band, mode.
std::string seen_cells(const std::optional<ContactSeen>& c) {
    // Three tabs part four empty cells, so the row keeps its columns. The tabs before and after
    // are the caller's.
    if (!c) return "\t\t\t";
    return c->call + "\t" + shown_date(c->date) + "\t" + std::string(c->band ? band_name(*c->band) : "") + "\t" +
           c->mode;
}

std::string tsv_header_views(const std::vector<ViewColumn>& columns) {
    // Ten fixed names: one for confirmed_by, four for the first contact, four for the first
    // confirmed one and one for what confirmed it. tsv_region_views() must write the same ten in
    // this order.
    std::string out = "\tconfirmed_by\tfirst_call\tfirst_date\tfirst_band\tfirst_mode\tfirst_confirmed_call"
                      "\tfirst_confirmed_date\tfirst_confirmed_band\tfirst_confirmed_mode\tfirst_confirmed_by";
    for (const ViewColumn& c : columns) out += "\t" + std::string(c.name);
    return out;
}

std::string tsv_region_views(const AwardReport& report, RegionNumber n, const std::vector<ViewColumn>& columns) {
    const RegionDetail& d = report.views().detail(n);
    std::string out = "\t" + joined(confirmation_names(d.confirmed_by), ",") + "\t" + seen_cells(d.first) + "\t" +
                      seen_cells(d.first_confirmed) + "\t" +
                      (d.first_confirmed ? joined(confirmation_names(d.first_confirmed->confirmed_by), ",") : "");
    for (const ViewColumn& c : columns) out += "\t" + std::string(region_state_name(report.views().cell(n, c.index)));
    return out;
}

// With a matrix: a row of the regions worked per column, and one of those
// confirmed, the region's cell naming the row.
std::string tsv_totals(const std::vector<ViewColumn>& columns) {
    std::string out;
    for (const bool confirmed : {false, true}) {
        out += confirmed ? "confirmed" : "worked";
        // The fixed columns are 5 from render_tsv() and 10 from tsv_header_views(). The row's name
        // takes the first of the 15 and 14 tabs pass over the rest, so a new fixed column needs
        // one more tab here.
        out += std::string(14, '\t');
        for (const ViewColumn& c : columns) out += "\t" + std::to_string(confirmed ? c.confirmed : c.worked);
        out += "\n";
    }
    return out;
}

struct WaitingRegion {
    RegionNumber region;
    std::vector<ContactSeen> contacts;
};

std::vector<WaitingRegion> waiting_regions(const AwardReport& report) {
    std::vector<WaitingRegion> out;
    for (RegionNumber n = 1; n <= kRegionCount; ++n) {
        const RegionProgress& p = report.region(n);
        // One confirmed contact takes the whole region off the list, together with its other
        // contacts.
        if (p.qsos == 0 || p.confirmed) continue;
        out.push_back({n, report.views().waiting(n)});
    }
    return out;
}

}  // namespace

LogCounts tally_log(ByteSource& in, AwardReport& report, const NoticeHandler& notice, std::size_t max_record,
                    const JudgeSettings& settings) {
    // The visitor lives for this one walk. Nothing in the report is set back first, so a second
    // log adds to the first.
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
    append_view_lines(out, report, paint);
    out += "\n";
    // The grid and the table of member states give way to the matrix when a view by band or mode
    // is asked for; the parts after them stay the same.
    if (report.views().options().by == ViewBy::none) {
        append_grid(out, report, paint);
        append_states(out, report, paint);
    } else {
        append_matrix(out, report, paint);
    }
    append_unplaced(out, report, paint);
    append_early(out, report, paint);
    append_placing(out, report, paint);
    return out;
}

std::string render_json(const AwardReport& report) {
    rapidjson::StringBuffer buffer;
    // The writer puts text out as it is called, so the order of calls is the order in the output.
    // A key has to come right before its value, and what is started must be ended in reverse
    // order.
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
    if (report.views().options().filter.active()) write_left_out(w, report.views());
    w.EndObject();
    // Asked for once, so that the regions and the matrix use the same columns in the same order.
    const std::vector<ViewColumn> columns = report.views().columns();

    write_key(w, "regions");
    w.StartArray();
    for (RegionNumber n = 1; n <= kRegionCount; ++n) {
        const RegionProgress& p = report.region(n);
        // Regions without contacts are left out here; they show up as missing under their country.
        // The TSV lists them too.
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
        write_region_views(w, report, n, columns);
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
        // null says that the calls were not counted, which a 0 would hide.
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
    write_count(w, "at_sea_or_air", report.at_sea_or_air());
    write_key(w, "special_event");
    w.StartObject();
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
    write_report_views(w, report, columns);
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

std::string render_tsv(const AwardReport& report) {
    const std::vector<ViewColumn> columns = report.views().columns();
    std::string out = "region\tname\tcountry\tqsos\tconfirmed" + tsv_header_views(columns) + "\n";
    // The regions not worked get a row too, with 0 and no, so the table has 242 region rows
    // whatever the log holds.
    for (RegionNumber n = 1; n <= kRegionCount; ++n) {
        const RegionProgress& p = report.region(n);
        out += std::to_string(n) + "\t" + utf8_of_cp850(region_name(n)) + "\t" + std::string(country_of(n)) + "\t" +
               std::to_string(p.qsos) + "\t" + (p.confirmed ? "yes" : "no") + tsv_region_views(report, n, columns) +
               "\n";
    }
    if (report.views().options().by != ViewBy::none) out += tsv_totals(columns);
    return out;
}

// ---- The regions to ask a QSL for -------------------------------------------

std::string render_qsl_wanted_text(const AwardReport& report, bool colour) {
    const Painter paint(colour);
    const std::vector<WaitingRegion> regions = waiting_regions(report);
    std::size_t contacts = 0;
    for (const WaitingRegion& r : regions) contacts += r.contacts.size();
    std::string out = "Worked, not confirmed: " + count_text(regions.size(), "region", "regions") + ", " +
                      count_text(contacts, "contact", "contacts") + " to ask a QSL for, oldest first\n";
    append_view_lines(out, report, paint);
    for (const WaitingRegion& r : regions) {
        const Style style{block_colour(r.region), true, false};
        out += "\n" + paint(region_label(r.region), style) + ", " + std::string(country_of(r.region)) + "\n";
        for (const ContactSeen& c : r.contacts) {
            // snprintf() cuts what does not fit at 159 characters. The widths are minimums, so a
            // long call pushes the rest of its line to the right.
            char line[160];
            // The temporary strings behind the c_str() pointers live to the end of this statement,
            // so they outlast the call.
            std::snprintf(line, sizeof line, "  %-10s %-8s %-14s %-6s %-12s %s", shown_date(c.date).c_str(),
                          time_text(c).c_str(), c.call.c_str(), std::string(c.band ? band_name(*c.band) : "").c_str(),
                          c.mode.c_str(), c.qsl_sent ? "QSL sent" : "QSL not sent");
            out += std::string(trim_end_blanks(line)) + "\n";
        }
    }
    return out;
}

std::string render_qsl_wanted_json(const AwardReport& report) {
    rapidjson::StringBuffer buffer;
    JsonWriter w(buffer);
    w.SetIndent(' ', 2);
    const std::vector<WaitingRegion> regions = waiting_regions(report);
    // The counts come first in the object and the writer cannot go back, so they are added up
    // beforehand.
    std::size_t contacts = 0;
    for (const WaitingRegion& r : regions) contacts += r.contacts.size();
    w.StartObject();
    write_count(w, "regions", regions.size());
    write_count(w, "contacts", contacts);
    write_names(w, "confirmations_counted", confirmation_names(report.views().options().confirmed_by));
    if (report.views().options().filter.active()) write_left_out(w, report.views());
    write_key(w, "qsl_wanted");
    w.StartArray();
    for (const WaitingRegion& r : regions) {
        w.StartObject();
        write_count(w, "region", static_cast<std::size_t>(r.region));
        write_key(w, "name");
        write_string(w, utf8_of_cp850(region_name(r.region)));
        write_key(w, "country");
        write_string(w, country_of(r.region));
        write_key(w, "contacts");
        w.StartArray();
        for (const ContactSeen& c : r.contacts) {
            w.StartObject();
            write_seen_fields(w, c);
            write_key(w, "qsl_sent");
            w.Bool(c.qsl_sent);
            w.EndObject();
        }
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

std::string render_qsl_wanted_tsv(const AwardReport& report) {
    std::string out = "region\tname\tcountry\tcall\tdate\ttime\tband\tmode\tqsl_sent\n";
    // One row a contact, with the region's three cells repeated in front so that a row can be read
    // alone or sorted. The loop keeps the returned list alive until it ends.
    for (const WaitingRegion& r : waiting_regions(report)) {
        const std::string where = std::to_string(r.region) + "\t" + utf8_of_cp850(region_name(r.region)) + "\t" +
                                  std::string(country_of(r.region)) + "\t";
        for (const ContactSeen& c : r.contacts)
            out += where + c.call + "\t" + shown_date(c.date) + "\t" + time_text(c) + "\t" +
                   std::string(c.band ? band_name(*c.band) : "") + "\t" + c.mode + "\t" + (c.qsl_sent ? "yes" : "no") +
                   "\n";
    }
    return out;
}

}  // namespace tarven
