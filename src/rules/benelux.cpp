// Belgium and the Netherlands: postal-code ranges, and the Dutch Caribbean
// calls placed from the callsign.
#include "rules/common.h"

namespace tarven {

namespace {

constexpr std::string_view kNetherlandsLine = "Netherlands: contacts are valid from 1st January 1958";

// The whole Belgian postal code.
constexpr RangeRow kBelgianPostalCodes[] = {
    {1000, 1299, 50},  // Bruxelles
    {1300, 1499, 49},  // Region Wallonne
    {1500, 3999, 48},  // Vlaams Belgie
    {4000, 7999, 49},  // Region Wallonne
    {8000, 9999, 48},  // Vlaams Belgie
};

// The first two figures of the Dutch postal code.
constexpr RangeRow kDutchPostalCodes[] = {
    {10, 42, 52},  // Holland-Central Netherlands
    {43, 64, 53},  // Zeeland-Southern Netherlands
    {65, 77, 52},
    {78, 79, 51},  // Fries-Northern Netherlands
    {80, 83, 52},
    {84, 99, 51},
};

// PJ call areas.
constexpr CodeRow kPjCallAreas[] = {
    {"5", 54}, {"6", 54}, {"7", 54}, {"8", 54},  // Dutch North America
    {"2", 55}, {"4", 55}, {"9", 55},             // Dutch South America
};

constexpr Question kBelgianQuestion{"Please insert the zip code:", AnswerKind::number, Topic::postal_code};
constexpr Question kDutchQuestion{"Please insert first two figures of the Zip Code: ", AnswerKind::number,
                                  Topic::postal_code};

// STATE in Belgium: each province lies in one of the three regions.
constexpr StateCode kBelgianStates[] = {
    {"BR", "1000"},                                                                // Bruxelles
    {"AN", "2000"}, {"LB", "2000"}, {"OV", "2000"}, {"VB", "2000"}, {"WV", "2000"},  // Vlaams Belgie
    {"BW", "4000"}, {"HT", "4000"}, {"LG", "4000"}, {"LU", "4000"}, {"NM", "4000"},  // Region Wallonne
};

// STATE in the Netherlands: the provinces whose postal codes all lie in one
// of the rule's ranges. Gelderland, Noord-Brabant, Limburg, Overijssel,
// Drenthe and Fryslan each have codes in two regions.
constexpr StateCode kDutchStates[] = {
    {"NH", "10"}, {"ZH", "10"}, {"UT", "10"}, {"FL", "10"},  // Holland-Central Netherlands
    {"ZE", "45"}, {"ZL", "45"},                              // Zeeland-Southern Netherlands
    {"GR", "97"},                                            // Fries-Northern Netherlands
};

Verdict decide_belgium(const CallsignParts&, const Answer* answer) {
    if (!answer) return Verdict::ask(kBelgianQuestion);
    return placed_or(find_range(kBelgianPostalCodes, answer->number),
                     Verdict::refuse({"Wrong ZIP, retry."}, Retry::opening));
}

Verdict decide_netherlands(const CallsignParts&, const Answer* answer) {
    if (!answer) return Verdict::ask(kDutchQuestion);
    return placed_or(find_range(kDutchPostalCodes, answer->number),
                     Verdict::refuse({"Wrong Zip, try again."}, Retry::opening));
}

Verdict decide_netherlands_pj(const CallsignParts& p, const Answer*) {
    return placed_or(find_code(kPjCallAreas, p.area), Verdict::decline({"Sorry, I cannot manage this call."}));
}

Verdict decide_netherlands_p4(const CallsignParts&, const Answer*) {
    return Verdict::placed_in(55);  // Dutch South America, whatever follows P4
}

constexpr std::string_view kBelgiumOpening[] = {"Belgium: contacts are valid from 1st January 1958"};
constexpr std::string_view kNetherlandsOpening[] = {kNetherlandsLine, ""};
constexpr std::string_view kP4Opening[] = {kNetherlandsLine};
constexpr Date k1958{1958, 1, 1};

// A station's position in Belgium: the province's region, as STATE gives it.
constexpr UnitAnswer kBelgianUnits[] = {
    {"BE-BRU", "1000"},
    {"BE-VAN", "2000"}, {"BE-VBR", "2000"}, {"BE-VLI", "2000"}, {"BE-VOV", "2000"}, {"BE-VWV", "2000"},
    {"BE-WBR", "4000"}, {"BE-WHT", "4000"}, {"BE-WLG", "4000"}, {"BE-WLX", "4000"}, {"BE-WNA", "4000"},
};

}  // namespace

const Rule kBelgium{.id = RuleId::belgium, .country = "Belgium", .opening = kBelgiumOpening, .validity_lines = 1,
                    .valid_from = k1958, .decide = decide_belgium, .label = "Belgium",
                    .question = kBelgianQuestion, .state = {kBelgianStates},
                    .postal = PostalForm{{"B", "BE"}, PostalShape::figures, 4, 4}, .reads = kReadsNone,
                    .places = {kBelgianUnits, {}}};
const Rule kNetherlands{.id = RuleId::netherlands, .country = "Netherlands", .opening = kNetherlandsOpening,
                        .validity_lines = 1, .valid_from = k1958, .decide = decide_netherlands,
                        .label = "Netherlands", .question = kDutchQuestion, .state = {kDutchStates},
                        .postal = PostalForm{{"NL", ""}, PostalShape::dutch, 4, 2}, .reads = kReadsNone,
                        .places = {{}, "NL"}};
const Rule kNetherlandsPj{.id = RuleId::netherlands_pj, .country = "Netherlands", .opening = kNetherlandsOpening,
                          .validity_lines = 1, .valid_from = k1958, .decide = decide_netherlands_pj,
                          .label = "Netherlands (PJ)", .reads = kReadsArea};
const Rule kNetherlandsP4{.id = RuleId::netherlands_p4, .country = "Netherlands", .opening = kP4Opening,
                          .validity_lines = 1, .valid_from = k1958, .decide = decide_netherlands_p4,
                          .label = "Netherlands (P4)", .reads = kReadsNone};

}  // namespace tarven
