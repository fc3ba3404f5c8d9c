/*
 * Finds what a question accepts by putting candidate answers to the rule and keeping those it
 * places. A county question whose rule has a county list is answered from that list with no
 * probing; a text question is tried with single letters and then, if none fits, with pairs of
 * letters; other questions are tried with numbers from 0 up. Both public functions share
 * choices_up_to and differ only in how far the numbers run. The values kept are then shortened
 * into runs or listed with their names.
 */
#include "answers/answer_choices.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "search/search.h"
#include "text/text.h"

namespace tarven {

namespace {

// Sorted values as runs: a run of at least `shortest` written "first-last",
// shorter ones value by value; joined by ", ".
template <class Name>
std::string runs(const std::vector<int>& values, std::size_t shortest, Name name) {
    std::string out;
    // i is the start of a run and j its last member. With shortest 3, the values 1 2 3 7 8 give
    // "1-3, 7, 8". The values must ascend without duplicates, or a run would break off early.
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

// Codes with their names, where the rule names them: "B Lubuskie; C Lodzkie".
std::string named_codes(const Rule& rule, const std::vector<std::string>& codes) {
    std::string out;
    for (const std::string& code : codes) {
        if (!out.empty()) out += "; ";
        out += code;
        // The first name listed for the code is taken; a code without one stands alone.
        for (const PlaceName& place : rule.names) {
            if (place.answer == code) {
                out += ' ';
                out += place.name;
                break;
            }
        }
    }
    return out;
}

// The largest number a question could be given that is worth asking about:
// the postal codes have at most four figures.
constexpr int kLargestProbe = 9999;

}  // namespace

namespace {

std::string choices_up_to(const Resolution& r, std::string_view call, bool within_figures) {
    if (!r.question || !r.rule) return {};
    const Question& question = *r.question;
    const Rule& rule = rule_for(*r.rule);
    if (question.topic == Topic::county && !rule.counties.empty()) return county_choices(rule.county_entries());

    const CallsignParts parts = decompose(upper_case(trim_space(call)));
    // One Answer serves every probe: the loops below write its text or number, and placed() asks
    // the rule about whatever it then holds.
    Answer answer;
    const auto placed = [&] { return rule.decide(parts, &answer).kind == Verdict::Kind::placed; };

    if (question.kind == AnswerKind::text) {
        std::vector<int> letters;
        std::vector<std::string> codes;
        for (int c = 'A'; c <= 'Z'; ++c) {
            answer.text.assign(1, static_cast<char>(c));
            if (placed()) {
                letters.push_back(c);
                codes.push_back(answer.text);
            }
        }
        // Pairs are tried only when no single letter was placed, so the two kinds are not mixed in
        // one list.
        if (!letters.empty()) {
            if (!rule.names.empty()) return named_codes(rule, codes);
            // Four letters in a row stay "A, B, C, D"; five become "A-E".
            return runs(letters, 5, [](int c) { return std::string(1, static_cast<char>(c)); });
        }
        // Two-letter codes (the Italian provinces).
        for (int a = 'A'; a <= 'Z'; ++a) {
            for (int b = 'A'; b <= 'Z'; ++b) {
                answer.text = {static_cast<char>(a), static_cast<char>(b)};
                if (placed()) codes.push_back(answer.text);
            }
        }
        if (!rule.names.empty()) return named_codes(rule, codes);
        std::string out;
        for (const std::string& code : codes) {
            if (!out.empty()) out += ", ";
            out += code;
        }
        return out;
    }

    int largest = kLargestProbe;
    // Builds the largest number of as many figures as the rule asks for: asked 2 takes 9 to 99,
    // asked 3 to 999. It stops at kLargestProbe, which also keeps n within the 16-bit
    // answer.number.
    if (within_figures && question.topic == Topic::postal_code && rule.postal) {
        largest = 9;
        for (int i = 1; i < rule.postal->asked && largest < kLargestProbe; ++i) largest = largest * 10 + 9;
    }
    std::vector<int> numbers;
    for (int n = 0; n <= largest; ++n) {
        answer.number = static_cast<std::int16_t>(n);
        if (placed()) numbers.push_back(n);
    }
    if (numbers.empty()) return {};
    std::string out = runs(numbers, 3, [](int n) { return std::to_string(n); });
    if (question.topic == Topic::iota) return out;
    // The numbers ascend, so the last one has the most figures: 1 to 95 gives "2 figures: 1-95".
    const std::size_t figures = std::to_string(numbers.back()).size();
    return std::to_string(figures) + (figures == 1 ? " figure: " : " figures: ") + out;
}

}  // namespace

std::string answer_choices(const Resolution& r, std::string_view call) { return choices_up_to(r, call, false); }

std::string answer_choices_within_figures(const Resolution& r, std::string_view call) {
    return choices_up_to(r, call, true);
}

}  // namespace tarven
