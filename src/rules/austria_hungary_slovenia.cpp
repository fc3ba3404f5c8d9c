// Austria and Hungary by call area; Slovenia by the first postal-code digit.
#include "rules/common.h"

namespace tarven {
namespace {

constexpr CodeRow kAustrianAreas[] = {
    {"1", 160},  // Wien
    {"2", 161},  // Salzburg
    {"3", 162},  // Niederoesterreich
    {"4", 163},  // Burgenland
    {"5", 164},  // Oberoesterreich
    {"6", 165},  // Steiermark
    {"7", 166},  // Tirol
    {"8", 167},  // Kaerntern
    {"9", 168},  // Vorarlberg
};  // "0", any other character or none: declined

constexpr CodeRow kHungarianAreas[] = {
    {"0", 223},  // Tisza
    {"1", 217},  // Zala-Raba
    {"2", 218},  // Bacony
    {"3", 220},  // Duna West
    {"4", 218},  // Bacony
    {"5", 219},  // Budapest
    {"6", 222},  // Duna North
    {"7", 222},  // Duna North
    {"8", 221},  // Duna East
    {"9", 223},  // Tisza
};  // anything else: not from the European Union

constexpr RangeRow kSlovenianDigits[] = {
    {1, 1, 225}, {4, 4, 225}, {8, 8, 225},  // Sava
    {2, 2, 226}, {3, 3, 226}, {9, 9, 226},  // Drava
    {5, 5, 224}, {6, 6, 224},               // Juli-Kras-Adria
};

// The call area, where "M" (as in OEM6 or HAM5) stands for the fourth
// character.
std::string_view call_area(const CallsignParts& p) { return p.area == "M" ? p.fourth : p.area; }

Verdict decide_austria(const CallsignParts& p, const Answer*) {
    return placed_or(find_code(kAustrianAreas, call_area(p)), Verdict::decline({"Sorry, I cannot manage this call."}));
}

Verdict decide_hungary(const CallsignParts& p, const Answer*) {
    return placed_or(find_code(kHungarianAreas, call_area(p)), Verdict::decline({}, Ending::not_eu));
}

constexpr Question kSlovenianQuestion{"Please insert the first digit of the ZIP Code: ", AnswerKind::number,
                                      Topic::postal_code};

Verdict decide_slovenia(const CallsignParts&, const Answer* answer) {
    if (!answer) return Verdict::ask(kSlovenianQuestion);
    return placed_or(find_range(kSlovenianDigits, answer->number),
                     Verdict::refuse({"This digit is wrong, please try again"}, Retry::opening));
}

constexpr std::string_view kAustriaOpening[] = {"Austria: contacts are valid from 1st January 1995"};
constexpr std::string_view kHungaryOpening[] = {"Hungary: contacts are valid from 1st May 2004", ""};
constexpr std::string_view kSloveniaOpening[] = {"Slovenia: contacts are valid from 1st May 2004", ""};

}  // namespace

const Rule kAustria{.id = RuleId::austria, .country = "Austria", .opening = kAustriaOpening, .validity_lines = 1,
                    .valid_from = {1995, 1, 1}, .decide = decide_austria, .label = "Austria",
                    .reads = kReadsArea | kReadsFourth};
const Rule kHungary{.id = RuleId::hungary, .country = "Hungary", .opening = kHungaryOpening, .validity_lines = 1,
                    .valid_from = {2004, 5, 1}, .decide = decide_hungary, .label = "Hungary",
                    .reads = kReadsArea | kReadsFourth};
const Rule kSlovenia{.id = RuleId::slovenia, .country = "Slovenia", .opening = kSloveniaOpening,
                     .validity_lines = 1, .valid_from = {2004, 5, 1}, .decide = decide_slovenia,
                     .label = "Slovenia", .question = kSlovenianQuestion,
                     .postal = PostalForm{{"SI", "SLO"}, PostalShape::figures, 4, 1}, .reads = kReadsNone};

}  // namespace tarven
