#include "answers/written_answer.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <set>
#include <vector>

#include "answers/kept_verdicts.h"
#include "text/text.h"

namespace tarven {

namespace {

constexpr std::string_view kCandidates = "This answer is not one place; it may be:";
constexpr std::string_view kLostZero = "(read as a postal code that lost its leading zeros)";
constexpr std::string_view kOtherArea = "(this answer is for another call area: is the call right?)";

bool all_digits(std::string_view s) {
    for (char c : s) {
        if (!is_digit(c)) return false;
    }
    return true;
}

// --- Postal codes ---

// The code without the country's letters and their dash, when it has them.
std::string_view without_country(const PostalForm& form, std::string_view s) {
    const std::size_t dash = s.find('-');
    if (dash == std::string_view::npos || dash == 0) return s;
    for (std::string_view letters : form.letters) {
        if (!letters.empty() && same_letters(s.substr(0, dash), letters)) return trim_blanks(s.substr(dash + 1));
    }
    return s;
}

bool is_whole_code(const PostalForm& form, std::string_view s) {
    const std::size_t n = form.figures;
    switch (form.shape) {
    case PostalShape::figures: return s.size() == n && all_digits(s);
    case PostalShape::dutch: {
        if (s.size() < n || !all_digits(s.substr(0, n))) return false;
        const std::string_view rest = trim_blanks(s.substr(n));
        if (rest.empty()) return s.size() == n;
        return rest.size() == 2 && is_letter(rest[0]) && is_letter(rest[1]);
    }
    case PostalShape::slovak:
        if (s.size() == 5) return all_digits(s);
        if (s.size() < 6 || !all_digits(s.substr(0, 3)) || !is_blank(s[3])) return false;
        return trim_blanks(s.substr(3)).size() == 2 && all_digits(s.substr(s.size() - 2));
    case PostalShape::portuguese:
        return s.size() == 8 && all_digits(s.substr(0, 4)) && s[4] == '-' && all_digits(s.substr(5));
    }
    return false;
}


// --- Place names ---

// The ASCII letter each of U+00C0 to U+017F is written with, less its
// diacritic ('*' for the two signs among them).
constexpr std::string_view kBaseLetters =
    "aaaaaaaceeeeiiiidnooooo*ouuuuyts"
    "aaaaaaaceeeeiiiidnooooo*ouuuuyty"
    "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiiiiijjkkklllllll"
    "lllnnnnnnnnnoooooooorrrrrrssssssssttttttuuuuuuuuuuuuwwyyyzzzzzzs";

// `text` as a name is compared: lower-case ASCII letters and digits, the
// diacritics taken off and everything else (blanks, dots, dashes,
// apostrophes) left out. Text that is not UTF-8 is read as Latin-1.
template <class Out>
void fold_into(std::string_view text, bool utf8, Out&& out) {
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = static_cast<unsigned char>(text[i]);
        std::size_t n = 1;
        if (utf8 && cp >= 0x80) {
            n = utf8_sequence_length(text.substr(i));
            if (n == 2) cp = ((cp & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F);
            if (n == 0) n = 1;
        }
        i += n;
        if (cp < 0x80) {
            const char c = static_cast<char>(cp);
            if (is_letter(c)) {
                if (!out(static_cast<char>(c | 0x20))) return;
            } else if (is_digit(c)) {
                if (!out(c)) return;
            }
        } else if (cp >= 0xC0 && cp < 0xC0 + kBaseLetters.size() && kBaseLetters[cp - 0xC0] != '*') {
            if (!out(kBaseLetters[cp - 0xC0])) return;
        }
    }
}

std::string folded(std::string_view text) {
    std::string out;
    fold_into(text, is_utf8(text), [&out](char c) {
        out += c;
        return true;
    });
    return out;
}

// True when `name` (UTF-8, as the tables write names) folds to `key`
// (already folded), without making a copy.
bool folds_to(std::string_view name, std::string_view key) {
    // Most names differ at their first letter: told without folding.
    if (!name.empty() && is_letter(name[0]) && static_cast<char>(name[0] | 0x20) != key[0]) return false;
    std::size_t at = 0;
    bool same = true;
    fold_into(name, true, [&](char c) {
        same = at < key.size() && key[at] == c;
        ++at;
        return same;
    });
    return same && at == key.size();
}

// Whether U+00C0 to U+017F `cp` is a capital letter.
bool is_capital(char32_t cp) {
    if (cp < 0x100) return cp < 0xDF && cp != 0xD7;
    if (cp < 0x138) return cp % 2 == 0;
    if (cp < 0x149) return cp % 2 == 1;
    if (cp < 0x178) return cp % 2 == 0;
    if (cp == 0x178) return true;
    return cp < 0x17F && cp % 2 == 1;
}

// A name as the messages write it, in ASCII: its diacritics taken off.
std::string plain_name(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size();) {
        const auto c = static_cast<unsigned char>(name[i]);
        const std::size_t n = c < 0x80 ? 1 : utf8_sequence_length(name.substr(i));
        if (n == 1) {
            if (c < 0x80) out += static_cast<char>(c);
        } else if (n == 2) {
            const char32_t cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(name[i + 1]) & 0x3Fu);
            if (cp >= 0xC0 && cp < 0xC0 + kBaseLetters.size() && kBaseLetters[cp - 0xC0] != '*') {
                const char base = kBaseLetters[cp - 0xC0];
                out += is_capital(cp) ? upper(base) : base;
            }
        }
        i += n == 0 ? 1 : n;
    }
    return out;
}

bool starts_with_word(std::string_view s, std::string_view word) {
    return s.size() > word.size() && same_letters(s.substr(0, word.size()), word) &&
           (is_blank(s[word.size()]) || s[word.size()] == '.');
}

// A county's name without "County", "Co." before it or "County" after it.
std::string_view without_county_word(std::string_view s) {
    for (std::string_view word : {std::string_view("county"), std::string_view("co")}) {
        if (starts_with_word(s, word)) return trim_blanks(s.substr(word.size() + 1));
    }
    constexpr std::string_view kAfter = " county";
    if (s.size() > kAfter.size() && same_letters(s.substr(s.size() - kAfter.size()), kAfter)) {
        return trim_blanks(s.substr(0, s.size() - kAfter.size()));
    }
    return s;
}

// Words written before or after a place's name that name its kind
// ("Provincia di Torino", "Masovian Voivodeship"), folded.
constexpr std::string_view kKindsBefore[] = {"provinciadi", "provincia", "provinceof", "wojewodztwo", "woj",
                                             "countyof"};
constexpr std::string_view kKindsAfter[] = {"voivodeship", "wojewodztwo", "province", "region", "kraj", "lan",
                                            "county"};

// Each rule's names folded and sorted, made once for all rules: a sheet's
// names are looked up for every row. The county list's numbered entries
// come first, then the rule's names; of two that fold alike the first stays.
using FoldedNames = std::vector<std::pair<std::string, std::string_view>>;

const FoldedNames& folded_names(RuleId id) {
    static const std::array<FoldedNames, kRuleCount> all = [] {
        std::array<FoldedNames, kRuleCount> out;
        for (int i = 0; i < kRuleCount; ++i) {
            FoldedNames& names = out[static_cast<std::size_t>(i)];
            const Rule& rule = rule_for(static_cast<RuleId>(i));
            for (const CountyEntry& county : rule.county_entries()) {
                if (!county.number.empty()) names.emplace_back(folded(county.name), county.number);
            }
            for (const PlaceName& name : rule.names) {
                names.emplace_back(folded(name.name), name.answer);
            }
            std::stable_sort(names.begin(), names.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
        }
        return out;
    }();
    return all[static_cast<std::size_t>(id)];
}

}  // namespace

std::string_view scanned_name(const Rule& rule, std::string_view key) {
    for (const CountyEntry& county : rule.county_entries()) {
        if (!county.number.empty() && folds_to(county.name, key)) return county.number;
    }
    for (const PlaceName& name : rule.names) {
        if (folds_to(name.name, key)) return name.answer;
    }
    return {};
}

std::string_view indexed_name(const Rule& rule, std::string_view key) {
    const FoldedNames& names = folded_names(rule.id);
    const auto at = std::lower_bound(names.begin(), names.end(), key,
                                     [](const auto& entry, std::string_view k) { return entry.first < k; });
    return at != names.end() && at->first == key ? at->second : std::string_view();
}

namespace {

// The answer the rule's names give `written`, or empty.
std::string_view named_answer(const Rule& rule, std::string_view written) {
    if (rule.names.empty() && rule.counties.empty()) return {};
    const std::string key = folded(written);
    if (key.empty()) return {};
    const auto find = [&rule](std::string_view k) { return indexed_name(rule, k); };
    if (const std::string_view answer = find(key); !answer.empty()) return answer;
    for (std::string_view kind : kKindsBefore) {
        if (key.size() > kind.size() && key.starts_with(kind)) {
            if (const std::string_view answer = find(std::string_view(key).substr(kind.size())); !answer.empty()) {
                return answer;
            }
        }
    }
    for (std::string_view kind : kKindsAfter) {
        if (key.size() > kind.size() && key.ends_with(kind)) {
            const std::string_view rest = std::string_view(key).substr(0, key.size() - kind.size());
            if (const std::string_view answer = find(rest); !answer.empty()) return answer;
        }
    }
    return {};
}

// A number a spreadsheet wrote with a zero decimal part ("41.0", "41,00"):
// the number alone; anything else as it is.
std::string_view without_zero_decimals(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && is_digit(s[i])) ++i;
    if (i == 0 || i + 1 >= s.size() || (s[i] != '.' && s[i] != ',')) return s;
    for (std::size_t j = i + 1; j < s.size(); ++j) {
        if (s[j] != '0') return s;
    }
    return s.substr(0, i);
}

// A postal code of figures that lost its leading zeros, as a spreadsheet
// saves it ("2700" for "02700"): padded back to the country's length.
// Empty when `code` is not such a code: all figures, more than the
// question asks and fewer than the country writes, of a country whose
// codes have five figures (those of four never begin with a zero).
std::string padded_code(const PostalForm& form, std::string_view code) {
    if (form.shape != PostalShape::figures && form.shape != PostalShape::slovak) return {};
    // A code that begins with a zero kept its zeros ("052" is 52 as typed).
    if (form.figures != 5 || code.empty() || code[0] == '0' || !all_digits(code)) return {};
    if (code.size() <= form.asked || code.size() >= form.figures) return {};
    std::string padded(form.figures - code.size(), '0');
    padded.append(code);
    return padded;
}

}  // namespace

namespace {

WrittenAnswer plain(std::string answer) {
    WrittenAnswer out;
    out.answer = std::move(answer);
    return out;
}

}  // namespace

WrittenAnswer read_written_answer(const Resolution& asking, std::string_view written) {
    WrittenAnswer out = plain(std::string(written));
    if (asking.status != Status::needs_answer || !asking.rule || !asking.question) return out;
    const Rule& rule = rule_for(*asking.rule);
    const std::string_view s = trim_blanks(written);
    // An answer written as the rule's field writes it (a whole DOK) is read
    // as the field is.
    if (rule.field.written_as_value && rule.field.written_as_value(s)) {
        std::string answer;
        if (rule.field.answer(s, answer)) return plain(answer);
    }
    const auto given = [&out](std::string_view answer) {
        const std::size_t bar = answer.find('|');
        out.answer.assign(answer.substr(0, bar));
        if (bar != std::string_view::npos) out.candidates.assign(answer);
        return out;
    };
    switch (asking.question->topic) {
    case Topic::postal_code:
        if (rule.postal) {
            const std::string_view code = without_country(*rule.postal, without_zero_decimals(s));
            if (is_whole_code(*rule.postal, code)) return plain(std::string(code.substr(0, rule.postal->asked)));
            const std::string padded = padded_code(*rule.postal, code);
            if (!padded.empty()) {
                out.answer = padded.substr(0, rule.postal->asked);
                out.padded = true;
                return out;
            }
        }
        if (const std::string_view number = without_zero_decimals(s); number != s) return plain(std::string(number));
        break;
    case Topic::county:
        if (!s.empty() && !all_digits(s)) {
            if (const std::string_view number = without_zero_decimals(s); number != s) return plain(std::string(number));
            if (rule.postal_answer) {
                if (const std::string_view answer = rule.postal_answer(s); !answer.empty()) return given(answer);
            }
            const std::string_view bare = without_county_word(s);
            for (const std::string_view name : {s, bare}) {
                if (const std::string_view answer = named_answer(rule, name); !answer.empty()) return given(answer);
                if (bare == s) break;
            }
        }
        break;
    case Topic::province:
    case Topic::region_letter:
        // One or two letters are the code itself, read in any case.
        if (s.size() > 2 || (!s.empty() && !is_letter(s[0]))) {
            if (rule.postal_answer) {
                if (const std::string_view answer = rule.postal_answer(s); !answer.empty()) return given(answer);
            }
            if (const std::string_view answer = named_answer(rule, s); !answer.empty()) return given(answer);
        }
        break;
    case Topic::dok:
    case Topic::iota: break;
    }
    return out;
}

std::string answer_as_asked(const Resolution& asking, std::string_view written) {
    return read_written_answer(asking, written).answer;
}

namespace {

// Each candidate of "A|B" with its name ("4 Cork, 8 Kerry"), kept for the
// rest of the run: a refusal's lines are views, and the candidates come
// from the rules' own tables, so there are few.
std::string_view candidates_text(const Rule& rule, std::string_view candidates) {
    static std::mutex mutex;
    static std::set<std::string, std::less<>> kept;
    std::string text;
    for (std::size_t at = 0; at <= candidates.size();) {
        std::size_t bar = candidates.find('|', at);
        if (bar == std::string_view::npos) bar = candidates.size();
        const std::string_view code = candidates.substr(at, bar - at);
        if (!text.empty()) text += ", ";
        text += code;
        std::string_view name;
        for (const CountyEntry& county : rule.county_entries()) {
            if (county.number == code) name = county.name;
        }
        for (const PlaceName& place : rule.names) {
            if (name.empty() && place.answer == code) name = place.name;
        }
        if (!name.empty()) {
            text += ' ';
            text += plain_name(name);
        }
        at = bar + 1;
    }
    const std::lock_guard<std::mutex> lock(mutex);
    return *kept.insert(std::move(text)).first;
}

// True when the rule would place `answer` for the call with another call
// area figure: the likely cause of its refusal is a wrong call area.
bool placed_in_another_area(const CallsignParts& parts, const Resolution& alone, std::string_view answer) {
    const Rule& rule = rule_for(*alone.rule);
    const ReadAnswer read = read_answer(alone.question->kind, answer);
    if (!read.ok || parts.area.empty() || !is_digit(parts.area[0])) return false;
    CallsignParts other = parts;
    for (char area = '0'; area <= '9'; ++area) {
        if (area == parts.area[0]) continue;
        other.area = Piece(std::string_view(&area, 1));
        other.third = other.area;
        if (rule.decide(other, &read.answer).kind == Verdict::Kind::placed) return true;
    }
    return false;
}

// resolve_written; `other_areas` set when the call was judged with other
// area figures too (parts its rule may not read for this call).
Resolution written_verdict(const CallsignParts& parts, const Resolution& alone, std::string_view written,
                           bool* padded, bool& other_areas) {
    const WrittenAnswer read = read_written_answer(alone, written);
    Resolution r = resolve_parts(parts, read.answer);
    if (padded) *padded = read.padded;
    if (read.candidates.empty()) {
        // An answer that was put into the question's form says why it is
        // likely refused; one already in that form is judged as typed.
        if (r.status != Status::refused || read.answer == trim_blanks(written)) return r;
        other_areas = true;
        const bool other_area = placed_in_another_area(parts, alone, read.answer);
        // Zeros put back that give nothing here or elsewhere were not lost.
        if (read.padded && !other_area) {
            if (padded) *padded = false;
            return resolve_parts(parts, written);
        }
        if (read.padded && r.messages.size() < 4) r.messages.push_back(kLostZero);
        if (other_area && r.messages.size() < 4) r.messages.push_back(kOtherArea);
        return r;
    }
    // Candidates that all give one region are one answer.
    const std::string_view all = read.candidates;
    for (std::size_t at = all.find('|') + 1; at <= all.size();) {
        std::size_t bar = all.find('|', at);
        if (bar == std::string_view::npos) bar = all.size();
        const Resolution other = resolve_parts(parts, all.substr(at, bar - at));
        if (other.status != r.status || other.region != r.region) {
            r.status = Status::refused;
            r.region = kNoRegion;
            r.messages = Lines{kCandidates, candidates_text(rule_for(*alone.rule), all)};
            return r;
        }
        at = bar + 1;
    }
    return r;
}

}  // namespace

Resolution resolve_written(const CallsignParts& parts, const Resolution& alone, std::string_view written,
                           bool* padded) {
    bool other_areas = false;
    return written_verdict(parts, alone, written, padded, other_areas);
}

void judge_written_answer(const CallsignParts& parts, Resolution& resolution, std::string_view written,
                          bool* padded) {
    const auto key = resolution.status == Status::needs_answer && resolution.rule && resolution.question
                         ? verdict_key(AnswerForm::written, rule_for(*resolution.rule), parts, written)
                         : std::nullopt;
    if (!key) {
        resolution = resolve_written(parts, resolution, written, padded);
        return;
    }
    KeptVerdicts& kept = KeptVerdicts::of_thread();
    const KeptVerdict* v = kept.find(*key);
    KeptVerdict made;
    if (!v) {
        bool other_areas = false;
        const Resolution r = written_verdict(parts, resolution, written, &made.padded, other_areas);
        made.status = r.status;
        made.region = r.region;
        made.messages = r.messages;
        // A verdict that read the call with other area figures is not kept:
        // the key holds only the parts the rule reads of this call.
        v = other_areas ? &made : &kept.keep(*key, made);
    }
    resolution.status = v->status;
    resolution.region = v->region;
    resolution.messages = v->messages;
    if (padded) *padded = v->padded;
}

}  // namespace tarven
