/*
 * Carries the answers sheet both ways between bytes and answers. Coming in, bytes are decoded to
 * UTF-8, split into records by RecordReader and checked by read_sheet, whose rows go either into
 * SheetAnswers, for lookup by call, or into NeededSheet, as answers to keep. Going out,
 * NeededSheet gathers contacts into one entry a call, and rows() sorts and cleans these for the
 * TSV and JSON writers. Calls are trimmed and upper-cased on both sides so that they match.
 * Failures in a sheet come back as text that starts with its name and line.
 */
#include "answers/answer_sheet.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "search/search.h"
#include "text/text.h"

namespace tarven {

// --- Reading the bytes ------------------------------------------------------

FileBytes read_whole_fd(int fd, std::string_view name) {
    // The caller gets the whole input or an error, not a part: a failed read drops the bytes
    // gathered so far. The descriptor stays open and remains the caller's to close.
    FileBytes out;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            // A signal that arrives before any data is no failure, so the read is tried again.
            if (errno == EINTR) continue;
            out.error = std::string(name) + ": " + std::strerror(errno);
            out.bytes.clear();
            return out;
        }
        if (n == 0) break;
        out.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    out.ok = true;
    return out;
}

FileBytes read_whole_file(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        FileBytes out;
        out.error = path + ": " + std::strerror(errno);
        return out;
    }
    // read_whole_fd leaves the descriptor open, so it is closed here whether the read worked or
    // not.
    FileBytes out = read_whole_fd(fd, path);
    ::close(fd);
    return out;
}

namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;

// UTF-16 without its byte-order mark; a lone surrogate or an odd last byte
// becomes U+FFFD.
std::string utf16_to_utf8(std::string_view bytes, bool little_endian) {
    std::string out;
    out.reserve(bytes.size());
    // Reads two bytes, so the caller must make sure that i + 1 is inside the text. The casts to
    // unsigned char keep bytes from 0x80 up from turning negative before they are shifted.
    const auto unit_at = [&](std::size_t i) -> std::uint32_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return little_endian ? (a | (b << 8)) : ((a << 8) | b);
    };
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const std::uint32_t unit = unit_at(i);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // The second half of a pair takes the bytes i + 2 and i + 3, so both must be there
            // before it is read.
            if (i + 3 < bytes.size()) {
                const std::uint32_t low = unit_at(i + 2);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    // Each half gives ten bits: D83D DE00 becomes 0x10000 + (0x3D << 10) + 0x200,
                    // which is U+1F600. The extra step of 2 skips the second half, and the loop
                    // adds its own.
                    append_code_point(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                    i += 2;
                    continue;
                }
            }
            // Only the lone half is used up; the unit after it is read again on its own, so an
            // ordinary character there is not lost.
            append_code_point(out, kReplacement);
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            append_code_point(out, kReplacement);
        } else {
            append_code_point(out, unit);
        }
    }
    // The loop stops short of the end only when the number of bytes is odd.
    if (i < bytes.size()) append_code_point(out, kReplacement);
    return out;
}

}  // namespace

std::string decode_sheet_text(std::string_view bytes) {
    // A byte-order mark decides between the two UTF-16 orders. The UTF-8 mark is dropped below so
    // that it does not become part of the first field, where the header's first title is looked
    // for.
    if (bytes.starts_with("\xFF\xFE")) return utf16_to_utf8(bytes.substr(2), true);
    if (bytes.starts_with("\xFE\xFF")) return utf16_to_utf8(bytes.substr(2), false);
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    std::string out;
    append_utf8_or_latin1(out, bytes);
    return out;
}

// --- Reading a sheet ----------------------------------------------------------

namespace {

// The records of a TSV text, one at a time.
class RecordReader {
public:
    // After open_quote the fields hold an unfinished record, since the quoted field ran on to the
    // end of the text; they are not to be used.
    enum class Got : std::uint8_t { end, record, comment, open_quote };

    // Keeps a view and no copy, so the text must outlive the reader.
    explicit RecordReader(std::string_view text) : text_(text) {}

    // The next record into `fields`; `line` is where it starts.
    Got next(std::vector<std::string>& fields, std::size_t& line) {
        // The line is noted before reading, so a record whose quoted field spans several lines is
        // reported at its first.
        fields.clear();
        line = line_;
        if (pos_ >= text_.size()) return Got::end;
        // Tested at the start of a record only: a "#" that begins a line inside a quoted field is
        // data, and so is one right after an opening quote. append_tsv_field relies on the latter.
        if (comment_starts()) {
            while (pos_ < text_.size() && text_[pos_] != '\n' && text_[pos_] != '\r') ++pos_;
            end_line();
            return Got::comment;
        }
        for (;;) {
            // The field is made before anything is read, so an empty line gives one empty field,
            // and "a" followed by a tab gives two, the second empty.
            std::string& field = fields.emplace_back();
            // A quote opens a quoted field only as its first character; further in it is plain
            // text, so 5" is read as it stands. Text after a closing quote is joined on: "ab"c
            // gives abc.
            if (pos_ < text_.size() && text_[pos_] == '"' && !quoted_field(field)) return Got::open_quote;
            // Unquoted text, or what follows a closing quote, up to the field's end.
            const std::size_t start = pos_;
            while (pos_ < text_.size() && text_[pos_] != '\t' && text_[pos_] != '\n' && text_[pos_] != '\r') ++pos_;
            field.append(text_.substr(start, pos_ - start));
            if (pos_ < text_.size() && text_[pos_] == '\t') {
                ++pos_;
                continue;
            }
            end_line();
            return Got::record;
        }
    }

private:
    // A line whose first character but blanks is "#".
    bool comment_starts() const {
        std::size_t p = pos_;
        while (p < text_.size() && is_blank(text_[p])) ++p;
        return p < text_.size() && text_[p] == '#';
    }

    // Past the line end at pos_, if any.
    void end_line() {
        if (pos_ >= text_.size()) return;
        // A CR LF pair is one line end; a CR or an LF by itself is one too.
        if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
        ++pos_;
        ++line_;
    }

    // The quoted field at pos_ into `field`; false when it is never closed.
    bool quoted_field(std::string& field) {
        ++pos_;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '"') {
                // Two quotes in a row stand for one quote in the field; a single one closes it.
                if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
                    field += '"';
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                return true;
            }
            // Line ends in quotes stay in the field but must still be counted, or later errors
            // would name the wrong line. A CR before an LF is passed over here because the LF is
            // counted next.
            if (c == '\n' || (c == '\r' && (pos_ + 1 >= text_.size() || text_[pos_ + 1] != '\n'))) ++line_;
            field += c;
            ++pos_;
        }
        return false;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t line_ = 1;
};

std::string place(std::string_view name, std::size_t line) {
    return std::string(name) + ":" + std::to_string(line);
}

// No column can have this index, so it marks a title not found yet.
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

}  // namespace

// The first record that is neither a comment nor blank must be the header; its columns may stand
// in any order, and titles other than call and answer are ignored. A row with a call but no answer
// is skipped, as its question is still open. An error empties the answers, so a caller never gets
// half a sheet.
SheetRead read_sheet(std::string_view name, std::string_view bytes) {
    SheetRead out;
    const std::string text = decode_sheet_text(bytes);
    RecordReader reader(text);
    std::vector<std::string> fields;
    std::size_t line = 1;
    std::size_t call_column = kNone, answer_column = kNone;
    CallIndex seen;  // calls: their places in out.answers
    // Room for a row a line, made once.
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    seen.reserve(lines);
    out.answers.reserve(lines);
    // The index holds hashes and places but no calls, so a lookup needs this to reach the text of
    // the call at a place.
    const auto answer_call = [&out](std::uint32_t at) -> std::string_view { return out.answers[at].call; };
    const auto fail = [&](std::size_t at, std::string_view why) {
        out.error = place(name, at) + ": " + std::string(why);
        out.answers.clear();
        return out;
    };
    // A row shorter than the header reads as empty in the columns it lacks. The view points into
    // `fields` and lasts until the next record is read.
    const auto field = [&](std::size_t column) -> std::string_view {
        return column < fields.size() ? trim_space(fields[column]) : std::string_view();
    };
    for (;;) {
        const RecordReader::Got got = reader.next(fields, line);
        if (got == RecordReader::Got::end) break;
        if (got == RecordReader::Got::open_quote) return fail(line, "a quoted field is not closed");
        if (got == RecordReader::Got::comment) continue;
        if (std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return trim_space(f).empty(); })) {
            continue;
        }
        if (call_column == kNone) {
            for (std::size_t i = 0; i < fields.size(); ++i) {
                const std::string_view title = trim_space(fields[i]);
                // When a title occurs twice, the first column with it counts.
                if (call_column == kNone && same_letters(title, "call")) call_column = i;
                if (answer_column == kNone && same_letters(title, "answer")) answer_column = i;
            }
            if (call_column == kNone || answer_column == kNone) {
                return fail(line, "the first row is no header naming the columns call and answer");
            }
            continue;
        }
        std::string call = upper_case(field(call_column));
        // Checked before the answer, so a row with other text but no call is an error even where
        // its answer is empty.
        if (call.empty()) return fail(line, "a row without a call");
        const std::string_view answer = field(answer_column);
        if (answer.empty()) continue;
        const std::uint64_t h = CallIndex::hash(call);
        if (const auto at = seen.find(call, h, answer_call)) {
            const SheetAnswer& first = out.answers[*at];
            // A repeated call with the same answer does no harm and the first row stands. With
            // different answers there is no telling which is meant, so the sheet is refused and
            // both lines are named.
            if (same_letters(first.answer, answer)) continue;
            return fail(line, call + " is given the answer \"" + std::string(answer) + "\" here and \"" +
                                  first.answer + "\" on line " + std::to_string(first.line));
        }
        // The size before the push_back is the place the new row is about to take.
        seen.insert(h, static_cast<std::uint32_t>(out.answers.size()));
        out.answers.push_back({std::move(call), std::string(answer), line});
    }
    // Reached by a sheet that is empty or holds nothing but comments and blank rows.
    if (call_column == kNone) return fail(line, "no header row naming the columns call and answer");
    return out;
}

// --- The answers files --------------------------------------------------------

void CallIndex::reserve(std::size_t calls) {
    // The number of slots is a power of two, so that a mask can pick a slot, and at least twice
    // the calls: 10 calls need 20 and get 32. The table never shrinks.
    std::size_t slots = 16;
    while (slots < 2 * calls) slots *= 2;
    if (slots > slots_.size()) grow(slots);
}

void CallIndex::grow(std::size_t slots) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(slots, Slot{});
    mask_ = slots - 1;
    // Four bits to a slot: 16 slots give 64 bits, one word. With fewer than 16 slots there would
    // be no word at all, which is why both callers start at 16.
    bits_.assign(slots * 4 / 64, 0);
    bit_mask_ = slots * 4 - 1;
    // Slots keep the whole hash, so entries can be placed anew without their calls. Their marks
    // went with the old bits and are made again too.
    for (const Slot& slot : old) {
        if (slot.place == 0) continue;
        std::size_t i = slot.hash & mask_;
        while (slots_[i].place != 0) i = (i + 1) & mask_;
        slots_[i] = slot;
        mark(slot.hash);
    }
}

// Does not look for the call first; a caller must have found it missing, or it would be held
// twice.
void CallIndex::insert(std::uint64_t h, std::uint32_t place) {
    // At least half the slots stay empty, so the search below must come to a free one. With 16
    // slots, the ninth call makes the table grow to 32.
    if (2 * (used_ + 1) > slots_.size()) grow(std::max<std::size_t>(16, 2 * slots_.size()));
    std::size_t i = h & mask_;
    while (slots_[i].place != 0) i = (i + 1) & mask_;
    // Place 0 means an empty slot, so places are stored one higher.
    slots_[i] = Slot{h, place + 1};
    mark(h);
    ++used_;
}

std::optional<std::string> SheetAnswers::load(std::string_view name, std::string_view bytes) {
    // The sheet is read in full before anything here changes, so one with an error leaves the
    // answers of earlier files as they were.
    SheetRead read = read_sheet(name, bytes);
    if (!read.error.empty()) return std::move(read.error);
    const auto file = static_cast<std::uint32_t>(files_.size());
    files_.emplace_back(name);
    // Room as if no call were known already, so the index need not grow in the loop.
    index_.reserve(entries_.size() + read.answers.size());
    for (SheetAnswer& row : read.answers) {
        const std::uint64_t h = CallIndex::hash(row.call);
        Entry* entry;
        if (const auto at = place_of(row.call, h)) {
            entry = &entries_[*at];
            // The warning quotes the old answer and where it was given, so it must be made before
            // they are overwritten below. The clash is between files, since read_sheet refuses one
            // within a sheet.
            if (!same_letters(entry->answer, row.answer)) {
                warnings_.push_back(place(name, row.line) + ": the answer \"" + row.answer + "\" for " + entry->call +
                                    " replaces \"" + entry->answer + "\" given at " +
                                    place(files_[entry->file], entry->line));
            }
        } else {
            index_.insert(h, static_cast<std::uint32_t>(entries_.size()));
            entry = &entries_.emplace_back();
            entry->call = std::move(row.call);
        }
        // The later file wins. Its name and line are taken even where the answer is the same.
        entry->answer = std::move(row.answer);
        entry->file = file;
        entry->line = row.line;
    }
    return std::nullopt;
}

std::optional<SheetAnswers::Found> SheetAnswers::find(std::string_view call) const {
    if (entries_.empty()) return std::nullopt;
    call = trim_space(call);
    std::string upper;
    // The index holds upper-cased calls. A copy is made only for a call with small letters;
    // `upper` stands outside the block because `call` then points into it.
    if (std::any_of(call.begin(), call.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
        upper = upper_case(call);
        call = upper;
    }
    const auto at = place_of(call, CallIndex::hash(call));
    if (!at) return std::nullopt;
    const Entry& entry = entries_[*at];
    // Read before writing, so that threads finding the same call do not
    // keep taking its cache line from one another.
    if (!entry.used.load(std::memory_order_relaxed)) entry.used.store(true, std::memory_order_relaxed);
    return Found{entry.answer, files_[entry.file], entry.line};
}

std::size_t SheetAnswers::unmatched() const {
    // Counts entries that no find has returned so far, so the number is meaningful once the whole
    // log has been looked up.
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& entry) {
        return !entry.used.load(std::memory_order_relaxed);
    }));
}

// --- What a question accepts ------------------------------------------------

namespace {

// Sorted values as runs: a run of at least `shortest` written "first-last",
// shorter ones value by value; joined by ", ".
template <class Name>
std::string runs(const std::vector<int>& values, std::size_t shortest, Name name) {
    std::string out;
    // i starts a run and j ends it: with shortest 3, the values 1 2 3 7 8 give "1-3, 7, 8".
    for (std::size_t i = 0; i < values.size();) {
        std::size_t j = i;
        while (j + 1 < values.size() && values[j + 1] == values[j] + 1) ++j;
        const auto add = [&](std::string text) {
            if (!out.empty()) out += ", ";
            out += text;
        };
        if (j - i + 1 >= shortest) {
            add(name(values[i]) + "-" + name(values[j]));
        } else {
            for (std::size_t k = i; k <= j; ++k) add(name(values[k]));
        }
        i = j + 1;
    }
    return out;
}

// A county list as "1 Avon; 2 Bedfordshire".
std::string county_choices(const CountyEntries& counties) {
    std::string out;
    for (const CountyEntry& county : counties) {
        if (!out.empty()) out += "; ";
        if (!county.number.empty()) {
            append_cp850_as_utf8(out, county.number);
            out += ' ';
        }
        append_cp850_as_utf8(out, county.name);
    }
    return out;
}

// The largest number a question could be given that is worth asking about:
// the postal codes have at most four figures.
constexpr int kLargestProbe = 9999;

}  // namespace

std::string answer_choices(const Resolution& r, std::string_view call) {
    if (!r.question || !r.rule) return {};
    const Question& question = *r.question;
    const Rule& rule = rule_for(*r.rule);
    // A county list is given whole, whatever the call is.
    if (question.topic == Topic::county && !rule.counties.empty()) return county_choices(rule.county_entries());

    const CallsignParts parts = decompose(upper_case(trim_space(call)));
    // Shared by all probes: the loops change its text or number, and placed() asks the rule about
    // what it then holds.
    Answer answer;
    const auto placed = [&] { return rule.decide(parts, &answer).kind == Verdict::Kind::placed; };

    if (question.kind == AnswerKind::text) {
        std::vector<int> letters;
        for (int c = 'A'; c <= 'Z'; ++c) {
            answer.text.assign(1, static_cast<char>(c));
            if (placed()) letters.push_back(c);
        }
        // Letter pairs are tried only when the rule placed no single letter.
        if (!letters.empty()) return runs(letters, 5, [](int c) { return std::string(1, static_cast<char>(c)); });
        // Two-letter codes (the Italian provinces).
        std::string out;
        for (int a = 'A'; a <= 'Z'; ++a) {
            for (int b = 'A'; b <= 'Z'; ++b) {
                answer.text = {static_cast<char>(a), static_cast<char>(b)};
                if (!placed()) continue;
                if (!out.empty()) out += ", ";
                out += answer.text;
            }
        }
        return out;
    }

    std::vector<int> numbers;
    for (int n = 0; n <= kLargestProbe; ++n) {
        // kLargestProbe fits in 16 bits, so the cast loses nothing.
        answer.number = static_cast<std::int16_t>(n);
        if (placed()) numbers.push_back(n);
    }
    if (numbers.empty()) return {};
    std::string out = runs(numbers, 3, [](int n) { return std::to_string(n); });
    if (question.topic == Topic::iota) return out;
    // The last number is the largest and so has the most figures.
    const std::size_t figures = std::to_string(numbers.back()).size();
    return std::to_string(figures) + (figures == 1 ? " figure: " : " figures: ") + out;
}

// --- Writing the sheet ------------------------------------------------------

namespace {

// Limits on the hints of one call, in bytes and not characters; the bytes include the "; " between
// hints.
constexpr std::size_t kHintBytes = 200;
constexpr std::size_t kHintCount = 8;

// A field as the sheet holds it: every control character (tabs and line
// ends among them) a blank.
std::string cleaned(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Taken as unsigned so that bytes from 0x80 up, which make up the other characters of
        // UTF-8, are not mistaken for control characters.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) c = ' ';
    }
    return out;
}

std::string from_cp850(std::string_view text) {
    std::string out;
    append_cp850_as_utf8(out, text);
    return out;
}

std::string date_field(const std::optional<Date>& date) {
    if (!date) return {};
    char text[32];
    // Year first and padded with zeros, as in 2024-03-09, so that sorting the column as text sorts
    // it by date.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date->year, date->month, date->day);
    return text;
}

// A TSV field: quoted where a reader would otherwise take it for a quoted
// field or a comment.
void append_tsv_field(std::string& out, std::string_view field) {
    // Tabs and line ends need no quoting, because rows() has already made them blanks. Quotes
    // inside are doubled: a "b" is written "a ""b""", which RecordReader turns back.
    if (field.find('"') == std::string_view::npos && !field.starts_with('#')) {
        out += field;
        return;
    }
    out += '"';
    for (char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace

void NeededSheet::add_hint(Entry& entry, std::string item) {
    // Cleaned before the comparison below, so that two hints that would look the same in the sheet
    // count as one.
    item = cleaned(trim_space(item));
    if (item.empty() || entry.hints.size() >= kHintCount) return;
    if (std::find(entry.hints.begin(), entry.hints.end(), item) != entry.hints.end()) return;
    const std::size_t separator = entry.hints.empty() ? 0 : 2;
    // A hint that does not fit is left out whole, and a shorter one may still fit later: after 120
    // bytes, one of 90 makes 212 and is dropped, while one of 50 makes 172 and is kept. Only a
    // first hint is cut, so that the call does not go without.
    if (entry.hint_bytes + separator + item.size() > kHintBytes) {
        if (!entry.hints.empty()) return;
        item = std::string(utf8_prefix(item, kHintBytes));
    }
    entry.hint_bytes += separator + item.size();
    entry.hints.push_back(std::move(item));
}

bool NeededSheet::add(const NeededContact& contact, const std::function<std::string()>& choices) {
    std::string call = upper_case(trim_space(contact.call));
    if (call.empty()) return false;
    // A contact from before valid_from is left out; one without a date is taken. False tells the
    // caller that the contact did not enter the sheet.
    if (contact.date && *contact.date < contact.valid_from) return false;
    const auto [it, added] = entries_.try_emplace(std::move(call));
    Entry& entry = it->second;
    // Country, rule, question and choices come from the first contact of the call. choices() is
    // run for a new call only, so its cost does not grow with the number of contacts.
    if (added) {
        entry.country = from_cp850(contact.country);
        entry.rule = contact.rule;
        entry.question = from_cp850(trim_space(contact.question));
        if (choices) entry.choices = choices();
    }
    ++entry.qsos;
    if (contact.date) {
        // Contacts may come in any order of date, so each one can widen the span at either end.
        if (!entry.first || *contact.date < *entry.first) entry.first = contact.date;
        if (!entry.last || *entry.last < *contact.date) entry.last = contact.date;
    }
    // The first refused answer that is not blank is kept; rows() offers it where the user has
    // given no other.
    if (entry.refused_answer.empty() && !trim_space(contact.refused_answer).empty()) {
        append_utf8_or_latin1(entry.refused_answer, trim_space(contact.refused_answer));
    }
    // Added ahead of the contact's hints, so that it has first claim on the limited room.
    if (!contact.refusal.empty()) add_hint(entry, from_cp850(contact.refusal));
    for (const Hint& hint : contact.hints) {
        const std::string_view value = trim_space(hint.value);
        if (value.empty()) continue;
        std::string item;
        append_utf8_or_latin1(item, hint.name);
        item += ' ';
        append_utf8_or_latin1(item, value);
        add_hint(entry, std::move(item));
    }
    return true;
}

std::optional<std::string> NeededSheet::merge_existing(std::string_view name, std::string_view bytes) {
    SheetRead read = read_sheet(name, bytes);
    if (!read.error.empty()) return std::move(read.error);
    // A sheet merged later replaces the answer of an earlier one. The answers are held apart from
    // the entries, so this may run before or after add; one for a call without an entry gets no
    // row.
    for (SheetAnswer& row : read.answers) kept_answers_[std::move(row.call)] = std::move(row.answer);
    return std::nullopt;
}

std::vector<NeededRow> NeededSheet::rows() const {
    std::vector<const std::pair<const std::string, Entry>*> order;
    order.reserve(entries_.size());
    for (const auto& item : entries_) order.push_back(&item);
    // By country, then rule, then call, which keeps questions of one kind together. Calls are
    // unique, so the order does not depend on how the contacts came.
    std::sort(order.begin(), order.end(), [](const auto* a, const auto* b) {
        if (a->second.country != b->second.country) return a->second.country < b->second.country;
        if (a->second.rule != b->second.rule) return a->second.rule < b->second.rule;
        return a->first < b->first;
    });
    std::vector<NeededRow> rows;
    rows.reserve(order.size());
    for (const auto* item : order) {
        const Entry& entry = item->second;
        NeededRow& row = rows.emplace_back();
        row.call = cleaned(item->first);
        const auto kept = kept_answers_.find(item->first);
        // What the user wrote in an existing sheet goes before an answer that was refused.
        row.answer = cleaned(kept != kept_answers_.end() ? kept->second : entry.refused_answer);
        row.country = cleaned(entry.country);
        row.question = cleaned(entry.question);
        row.choices = cleaned(entry.choices);
        row.qsos = entry.qsos;
        row.first = date_field(entry.first);
        row.last = date_field(entry.last);
        for (const std::string& hint : entry.hints) {
            if (!row.hints.empty()) row.hints += "; ";
            row.hints += hint;
        }
    }
    return rows;
}

std::string NeededSheet::render_tsv() const {
    std::string out(kSheetHeader);
    out += '\n';
    for (const NeededRow& row : rows()) {
        // Named, because the array below holds views and needs the text to stay alive.
        const std::string qsos = std::to_string(row.qsos);
        // The order must be that of the titles in kSheetHeader, since read_sheet finds its columns
        // by the header.
        const std::string_view fields[] = {row.call,  row.answer, row.country, row.question, row.choices,
                                           qsos,      row.first,  row.last,    row.hints};
        bool first = true;
        for (std::string_view field : fields) {
            if (!first) out += '\t';
            first = false;
            append_tsv_field(out, field);
        }
        out += '\n';
    }
    return out;
}

std::string NeededSheet::render_json() const {
    std::string out;
    rapidjson::StringBuffer buffer;
    for (const NeededRow& row : rows()) {
        buffer.Clear();
        // A Writer writes one complete JSON value, so each row gets a new one; the buffer is
        // emptied and used again.
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        const auto text = [&](const char* key, const std::string& value) {
            writer.Key(key);
            writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
        };
        writer.StartObject();
        text("call", row.call);
        text("answer", row.answer);
        text("country", row.country);
        text("question", row.question);
        text("choices", row.choices);
        writer.Key("qsos");
        writer.Uint64(row.qsos);
        text("first", row.first);
        text("last", row.last);
        text("hints", row.hints);
        writer.EndObject();
        out.append(buffer.GetString(), buffer.GetSize());
        // One object a line, with no array around them, so the output can be read line by line.
        out += '\n';
    }
    return out;
}

}  // namespace tarven
