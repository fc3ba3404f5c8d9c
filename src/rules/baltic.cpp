// Estonia, Latvia and Lithuania: the Estonian call areas, and one question
// for the first two postal-code digits in Latvia and Lithuania.
#include "rules/common.h"

namespace tarven {

namespace {

// Estonian call areas; "9" is a special call and has no region.
constexpr CodeRow kEstonianCallAreas[] = {
    {"0", 181},                                      // Eesti Baltic Islands
    {"1", 182}, {"2", 182}, {"3", 182}, {"4", 182},  // North Eesti
    {"5", 183}, {"6", 183}, {"7", 183}, {"8", 183},  // South Eesti
};

// The first two digits of the Latvian postal code.
constexpr RangeRow kLatvianPostalCodes[] = {
    {10, 10, 184}, {20, 21, 184}, {30, 30, 184}, {39, 39, 184}, {50, 52, 184},  // Riga-Zemgale
    {31, 38, 185},                                                              // Kurzeme
    {40, 48, 186}, {53, 57, 186},                                               // Livonija
};

// The first two digits of the Lithuanian postal code; 43 is in no row.
constexpr RangeRow kLithuanianPostalCodes[] = {
    {0, 0, 188},    // Baltic Lietuva
    {1, 42, 189},   // Eastern Lietuva
    {44, 71, 190},  // Southern Lietuva
    {72, 75, 188},
    {76, 90, 187},  // Zemaitija
    {91, 99, 188},
};

Verdict decide_estonia(const CallsignParts& p, const Answer*) {
    if (const auto region = find_code(kEstonianCallAreas, p.area)) return Verdict::placed_in(*region);
    if (p.area == "9") return Verdict::decline({"This is a special call. Sorry I cannot detect the ER"});
    // A letter from a "/" suffix, or no call-area character at all.
    return Verdict::decline({" This call seems to be wrong, please check."});
}

// Latvia and Lithuania ask once: a number outside their table ends the search.
constexpr Question kLatvianQuestion{"Insert first 2 digits of the ZIP Code: ", AnswerKind::number,
                                    Topic::postal_code};
constexpr Question kLithuanianQuestion{"Insert the ZIP Code (2 digits): ", AnswerKind::number, Topic::postal_code};

Verdict decide_latvia(const CallsignParts&, const Answer* answer) {
    if (!answer) return Verdict::ask(kLatvianQuestion);
    return placed_or(find_range(kLatvianPostalCodes, answer->number),
                     Verdict::decline({"Sorry I cannot manage this ZIP Code"}));
}

Verdict decide_lithuania(const CallsignParts&, const Answer* answer) {
    if (!answer) return Verdict::ask(kLithuanianQuestion);
    return placed_or(find_range(kLithuanianPostalCodes, answer->number),
                     Verdict::decline({"Sorry, cannot recognize this ZIP Code"}));
}

constexpr std::string_view kEstoniaOpening[] = {"Estonia: contacts are valid from 1st May 2004", ""};
constexpr std::string_view kLatviaOpening[] = {"Latvia: contacts are valid from 1st May 2004"};
constexpr std::string_view kLithuaniaOpening[] = {"Lithuania: contacts are valid from 1st May 2004"};
constexpr Date k2004{2004, 5, 1};

}  // namespace

const Rule kEstonia{.id = RuleId::estonia, .country = "Estonia", .opening = kEstoniaOpening, .validity_lines = 1,
                    .valid_from = k2004, .decide = decide_estonia, .label = "Estonia", .reads = kReadsArea};
const Rule kLatvia{.id = RuleId::latvia, .country = "Latvia", .opening = kLatviaOpening, .validity_lines = 1,
                   .valid_from = k2004, .decide = decide_latvia, .label = "Latvia", .question = kLatvianQuestion,
                   .postal = PostalForm{{"LV", ""}, PostalShape::figures, 4, 2}, .reads = kReadsNone};
const Rule kLithuania{.id = RuleId::lithuania, .country = "Lithuania", .opening = kLithuaniaOpening,
                      .validity_lines = 1, .valid_from = k2004, .decide = decide_lithuania, .label = "Lithuania",
                      .question = kLithuanianQuestion, .postal = PostalForm{{"LT", ""}, PostalShape::figures, 5, 2},
                      .reads = kReadsNone};

}  // namespace tarven
