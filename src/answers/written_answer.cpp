#include "answers/written_answer.h"

#include <array>

#include "text/text.h"

namespace tarven {

namespace {

bool all_digits(std::string_view s) {
    for (char c : s) {
        if (!is_digit(c)) return false;
    }
    return true;
}

// --- Postal codes ---

// How a country writes its whole postal code.
enum class Shape : unsigned char {
    figures,     // `figures` digits
    dutch,       // four digits, optionally two letters after them (after blanks or none)
    slovak,      // three digits, a blank, two digits (or the five digits together)
    portuguese,  // four digits, a dash, three digits
};

struct PostalForm {
    RuleId rule;
    std::array<std::string_view, 2> letters;  // the country's letters, before a dash
    Shape shape;
    std::size_t figures;  // of the whole code (its first part for Portugal)
    std::size_t asked;    // the figures the question reads, from the start
};

// The country letters: the ISO code and, where it differs, the letters of
// the postal address ("F-75001", "E-28001", "B-1000").
constexpr PostalForm kPostalForms[] = {
    {RuleId::france, {"F", "FR"}, Shape::figures, 5, 2},
    {RuleId::spain, {"E", "ES"}, Shape::figures, 5, 2},
    {RuleId::finland, {"FI", "FIN"}, Shape::figures, 5, 2},
    {RuleId::lithuania, {"LT", ""}, Shape::figures, 5, 2},
    {RuleId::netherlands, {"NL", ""}, Shape::dutch, 4, 2},
    {RuleId::denmark, {"DK", ""}, Shape::figures, 4, 2},
    {RuleId::latvia, {"LV", ""}, Shape::figures, 4, 2},
    {RuleId::slovenia, {"SI", "SLO"}, Shape::figures, 4, 1},
    {RuleId::belgium, {"B", "BE"}, Shape::figures, 4, 4},
    {RuleId::bulgaria, {"BG", ""}, Shape::figures, 4, 4},
    {RuleId::slovakia, {"SK", ""}, Shape::slovak, 5, 3},
    {RuleId::portugal, {"P", "PT"}, Shape::portuguese, 4, 4},
};

const PostalForm* postal_form(RuleId rule) {
    for (const PostalForm& form : kPostalForms) {
        if (form.rule == rule) return &form;
    }
    return nullptr;
}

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
    case Shape::figures: return s.size() == n && all_digits(s);
    case Shape::dutch: {
        if (s.size() < n || !all_digits(s.substr(0, n))) return false;
        const std::string_view rest = trim_blanks(s.substr(n));
        if (rest.empty()) return s.size() == n;
        return rest.size() == 2 && is_letter(rest[0]) && is_letter(rest[1]);
    }
    case Shape::slovak:
        if (s.size() == 5) return all_digits(s);
        if (s.size() < 6 || !all_digits(s.substr(0, 3)) || !is_blank(s[3])) return false;
        return trim_blanks(s.substr(3)).size() == 2 && all_digits(s.substr(s.size() - 2));
    case Shape::portuguese:
        return s.size() == 8 && all_digits(s.substr(0, 4)) && s[4] == '-' && all_digits(s.substr(5));
    }
    return false;
}

// --- DOKs ---

// A whole DOK: 2 to 12 letters and digits, at least one of them a letter.
bool is_whole_dok(std::string_view s) {
    if (s.size() < 2 || s.size() > 12) return false;
    bool letter = false;
    for (char c : s) {
        if (is_letter(c)) letter = true;
        else if (!is_digit(c)) return false;
    }
    return letter;
}

// A regular DOK (a letter and two digits) gives its letter; any other is
// special and answered Z. One beginning with J is special too.
char dok_letter(std::string_view dok) {
    if (dok.size() == 3 && is_letter(dok[0]) && is_digit(dok[1]) && is_digit(dok[2]) && upper(dok[0]) != 'J')
        return upper(dok[0]);
    return 'Z';
}

// --- County names ---

// `name` as the list writes it, against `written`: case and blanks aside.
bool same_county_name(std::string_view listed, std::string_view written) {
    std::size_t i = 0, j = 0;
    for (;;) {
        while (i < listed.size() && is_blank(listed[i])) ++i;
        while (j < written.size() && is_blank(written[j])) ++j;
        if (i == listed.size() || j == written.size()) return i == listed.size() && j == written.size();
        if (upper(listed[i]) != upper(written[j])) return false;
        ++i;
        ++j;
    }
}

// The number of the county named `written` on a list of lines written
// "1-Avon, 2-Bedfordshire, ...", or empty.
std::string_view county_number(std::span<const std::string_view> list, std::string_view written) {
    for (std::string_view line : list) {
        while (!line.empty()) {
            const std::size_t comma = line.find(',');
            const std::string_view entry = trim_blanks(line.substr(0, comma));
            line = comma == std::string_view::npos ? std::string_view() : line.substr(comma + 1);
            const std::size_t dash = entry.find('-');
            if (dash == std::string_view::npos || dash == 0) continue;
            const std::string_view number = entry.substr(0, dash);
            if (all_digits(number) && same_county_name(entry.substr(dash + 1), written)) return number;
        }
    }
    return {};
}

}  // namespace

std::string answer_as_asked(const Resolution& asking, std::string_view written) {
    if (asking.status != Status::needs_answer || !asking.rule || !asking.question) return std::string(written);
    const std::string_view s = trim_blanks(written);
    switch (asking.question->topic) {
    case Topic::postal_code:
        if (const PostalForm* form = postal_form(*asking.rule)) {
            const std::string_view code = without_country(*form, s);
            if (is_whole_code(*form, code)) return std::string(code.substr(0, form->asked));
        }
        break;
    case Topic::dok:
        if (is_whole_dok(s)) return std::string(1, dok_letter(s));
        break;
    case Topic::county:
        if (!s.empty() && !all_digits(s)) {
            const std::string_view number = county_number(asking.question_list, s);
            if (!number.empty()) return std::string(number);
        }
        break;
    case Topic::province:
    case Topic::region_letter:
    case Topic::iota: break;
    }
    return std::string(written);
}

}  // namespace tarven
