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

Verdict decide_belgium(const CallsignParts&, const Answer* answer) {
    if (!answer) return Verdict::ask({"Please insert the zip code:", AnswerKind::number, Topic::postal_code});
    return placed_or(find_range(kBelgianPostalCodes, answer->number),
                     Verdict::refuse({"Wrong ZIP, retry."}, Retry::opening));
}

Verdict decide_netherlands(const CallsignParts&, const Answer* answer) {
    if (!answer) {
        return Verdict::ask({"Please insert first two figures of the Zip Code: ", AnswerKind::number,
                             Topic::postal_code});
    }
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

}  // namespace

const Rule kBelgium{RuleId::belgium, "Belgium", kBelgiumOpening, 1, k1958, decide_belgium};
const Rule kNetherlands{RuleId::netherlands, "Netherlands", kNetherlandsOpening, 1, k1958, decide_netherlands};
const Rule kNetherlandsPj{RuleId::netherlands_pj, "Netherlands", kNetherlandsOpening, 1, k1958,
                          decide_netherlands_pj};
const Rule kNetherlandsP4{RuleId::netherlands_p4, "Netherlands", kP4Opening, 1, k1958, decide_netherlands_p4};

}  // namespace tarven
