// Poland by province letter; the Czech Republic by OL call area or region
// letter; Slovakia by the first three postal-code figures.
#include "rules/common.h"

namespace tarven {
namespace {

// Keys are capitals because read_answer upper-cases a text answer, so "b" also gives 196. The
// letters must stay in step with the list spelled out in the prompt of decide_poland; one that has
// no row, such as A, is refused.
constexpr CodeRow kPolishProvinces[] = {
    {"B", 196},  // Lubuskie
    {"C", 200},  // Lodzkie
    {"D", 201},  // Dolnoslaskie
    {"F", 192},  // Pomorskie
    {"G", 203},  // Slaskie
    {"J", 193},  // Warminsko-Mazurskie
    {"K", 206},  // Podkarpackie
    {"L", 195},  // Lubelskie
    {"M", 205},  // Malopolskie
    {"O", 194},  // Podlaskie
    {"P", 198},  // Kujawsko-Pomorskie
    {"R", 199},  // Mazowieckie
    {"S", 204},  // Swjetokrzyskie
    {"U", 202},  // Opolskie
    {"W", 197},  // Wielkopolskie
    {"Z", 191},  // Zachodnio-Pomorskie
};

// Consulted only when the second callsign part is "L"; it reaches the same regions, 207 to 213, as
// the letter table.
constexpr CodeRow kCzechOlAreas[] = {
    {"1", 207},  // Strdocesky
    {"2", 208},  // Jichocesky
    {"3", 209},  // Zapadocesky
    {"4", 210},  // Severocesky
    {"5", 211},  // Vychodocesky
    {"6", 212},  // Jichomoravsky
    {"7", 213},  // Severomoravsky
};

// Eight letters cover seven regions, since A and B share 207.
constexpr CodeRow kCzechLetters[] = {
    {"A", 207}, {"B", 207},  // Strdocesky
    {"C", 208},              // Jichocesky
    {"D", 209},              // Zapadocesky
    {"E", 210},              // Severocesky
    {"F", 211},              // Vychodocesky
    {"G", 212},              // Jichomoravsky
    {"H", 213},              // Severomoravsky
};

// Codes are compared as numbers, so a leading zero is lost: "010" is read as 10 and gives 215,
// "040" as 40 and gives 216. The rows don't overlap, and figures in a gap, such as 21 or 973, are
// refused.
constexpr RangeRow kSlovakFigures[] = {
    {10, 14, 215},    // Strdoslovensko
    {17, 20, 214},    // Zapadoslovensko
    {22, 38, 215},    // Strdoslovensko
    {40, 93, 216},    // Vychodoslovensko
    {811, 851, 215},  // Strdoslovensko
    {900, 958, 214},  // Zapadoslovensko
    {971, 972, 214},  // Zapadoslovensko
    {974, 990, 215},  // Strdoslovensko
};

// The call plays no part, so the first pass, without an answer, always asks.
Verdict decide_poland(const CallsignParts&, const Answer* answer) {
    if (!answer) {
        return Verdict::ask({"Insert the one letter code of the Province (B, C, D, F, G, J, K, L, M, O, P, R, S, U, W, Z): ",
                             AnswerKind::text, Topic::region_letter});
    }
    return placed_or(find_code(kPolishProvinces, answer->text),
                     Verdict::refuse({"The code you entered is wrong, please try again", ""}, Retry::cleared_opening));
}

// An OL call in areas 1 to 7 is placed without a question; any other area falls through to the
// letter, as does a call whose second part isn't "L".
Verdict decide_czech(const CallsignParts& p, const Answer* answer) {
    if (p.second == "L") {
        if (const auto region = find_code(kCzechOlAreas, p.area)) return Verdict::placed_in(*region);
    }
    if (!answer) {
        return Verdict::ask({"Please insert the one letter code of the Czech Region (from A to H) ", AnswerKind::text,
                             Topic::region_letter});
    }
    return placed_or(find_code(kCzechLetters, answer->text),
                     Verdict::refuse({"The Code you entered is wrong plese try again"}, Retry::opening));
}

Verdict decide_slovakia(const CallsignParts&, const Answer* answer) {
    if (!answer) {
        // The kind must match the field read below: a text answer would leave number at 0, which
        // no row holds.
        return Verdict::ask({"Please insert the first 3 figures of the zip code: ", AnswerKind::number,
                             Topic::postal_code});
    }
    return placed_or(find_range(kSlovakFigures, answer->number),
                     Verdict::refuse({"Sorry, you entered a wrong code, plese try again"}, Retry::cleared_opening));
}

// The empty line only spaces the screen; shown_once trims it, so the resolver offers no question
// list.
constexpr std::string_view kPolandOpening[] = {"Poland: contacts are valid from 1st May 2004", ""};
constexpr std::string_view kCzechOpening[] = {"Czech Republic: Contacts are valid from 1st May 2004", ""};
constexpr std::string_view kSlovakiaOpening[] = {"Slovakia: contacts are valid from 1st May 2004", ""};
// Shared by the three rules, and has to agree with the date written in each opening.
constexpr Date k2004{2004, 5, 1};

}  // namespace

// The 1 makes only the first opening line count as validity. The rule holds a span over the
// opening, not a copy, so that array must outlive it.
const Rule kPoland{RuleId::poland, "Poland", kPolandOpening, 1, k2004, decide_poland};
const Rule kCzech{RuleId::czech, "Czech Republic", kCzechOpening, 1, k2004, decide_czech};
const Rule kSlovakia{RuleId::slovakia, "Slovakia", kSlovakiaOpening, 1, k2004, decide_slovakia};

}  // namespace tarven
