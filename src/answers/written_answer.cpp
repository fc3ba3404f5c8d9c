#include "answers/written_answer.h"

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

// The number of the county named `written` on the list, or empty.
std::string_view county_number(const CountyEntries& counties, std::string_view written) {
    for (const CountyEntry& county : counties) {
        if (!county.number.empty() && same_county_name(county.name, written)) return county.number;
    }
    return {};
}

}  // namespace

std::string answer_as_asked(const Resolution& asking, std::string_view written) {
    if (asking.status != Status::needs_answer || !asking.rule || !asking.question) return std::string(written);
    const Rule& rule = rule_for(*asking.rule);
    const std::string_view s = trim_blanks(written);
    // An answer written as the rule's field writes it (a whole DOK) is read
    // as the field is.
    if (rule.field.written_as_value && rule.field.written_as_value(s)) {
        std::string answer;
        if (rule.field.answer(s, answer)) return answer;
    }
    switch (asking.question->topic) {
    case Topic::postal_code:
        if (rule.postal) {
            const std::string_view code = without_country(*rule.postal, s);
            if (is_whole_code(*rule.postal, code)) return std::string(code.substr(0, rule.postal->asked));
        }
        break;
    case Topic::county:
        if (!s.empty() && !all_digits(s)) {
            const std::string_view number = county_number(rule.county_entries(), s);
            if (!number.empty()) return std::string(number);
        }
        break;
    case Topic::dok:
    case Topic::province:
    case Topic::region_letter:
    case Topic::iota: break;
    }
    return std::string(written);
}

}  // namespace tarven
