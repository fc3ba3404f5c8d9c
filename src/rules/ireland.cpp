// The Republic of Ireland, placed by its county list.
#include <string>

#include "rules/county_question.h"
#include "text/text.h"

namespace tarven {
namespace {

constexpr std::string_view kValidity = "Ireland (EIRE): contacts are valid from 1st January 1973";

// The validity line, an empty line, the county list, an empty line.
constexpr std::string_view kIrelandOpening[] = {
    kValidity,
    "",
    "1-Carlow, 2-Cavan, 3-Clare, 4-Cork, 5-Donegal, 6-Dublin,",
    "7-Galway, 8-Kerry, 9-Kildare, 10-Kilkenny, 11-Laois,",
    "12-Leitrim, 13-Limerick, 14-Longford, 15-Louth, 16-Mayo,",
    "17-Meath, 18-Monaghan, 19-Offaly, 20-Roscommon, 21-Sligo,",
    "22-Tipperary, 23-Waterford, 24-Westmeath, 25-Wexford, 26-Wicklow",
    "",
};

// STATE: the county's number on the list (C is Cork's old code).
constexpr StateCode kStateCodes[] = {
    {"CW", "1"},  {"CN", "2"},  {"CE", "3"},  {"CO", "4"},  {"C", "4"},   {"DL", "5"},  {"D", "6"},
    {"G", "7"},   {"KY", "8"},  {"KE", "9"},  {"KK", "10"}, {"LS", "11"}, {"LM", "12"}, {"LK", "13"},
    {"LD", "14"}, {"LH", "15"}, {"MO", "16"}, {"MH", "17"}, {"MN", "18"}, {"OY", "19"}, {"RN", "20"},
    {"SO", "21"}, {"TA", "22"}, {"WD", "23"}, {"WH", "24"}, {"WX", "25"}, {"WW", "26"},
};

constexpr CountyGroup kIrelandTable[] = {
    {156, {2, 5, 18}},                                       // Ulster
    {157, {7, 12, 16, 20, 21}},                              // Connaught
    {158, {1, 6, 9, 10, 11, 14, 15, 17, 19, 24, 25, 26}},    // Leinster
    {159, {3, 4, 8, 13, 22, 23}},                            // Munster
};

// Names the list writes otherwise: the Irish names and the usual
// abbreviations ("Co." and "County" before a name are read anyway).
constexpr PlaceName kIrelandNames[] = {
    {"Ceatharlach", "1"}, {"An Cabhán", "2"}, {"An Clár", "3"}, {"Corcaigh", "4"}, {"Dún na nGall", "5"},
    {"Baile Átha Cliath", "6"}, {"Dublin City", "6"}, {"Fingal", "6"}, {"South Dublin", "6"},
    {"Dún Laoghaire-Rathdown", "6"}, {"Gaillimh", "7"}, {"Galway City", "7"}, {"Ciarraí", "8"},
    {"Cill Dara", "9"}, {"Cill Chainnigh", "10"}, {"Laois", "11"}, {"Leix", "11"}, {"Queen's County", "11"},
    {"Liatroim", "12"}, {"Luimneach", "13"}, {"Limerick City", "13"}, {"An Longfort", "14"}, {"Lú", "15"},
    {"Maigh Eo", "16"}, {"An Mhí", "17"}, {"Muineachán", "18"}, {"Uíbh Fhailí", "19"}, {"King's County", "19"},
    {"Ros Comáin", "20"}, {"Sligeach", "21"}, {"Tiobraid Árann", "22"}, {"North Tipperary", "22"},
    {"South Tipperary", "22"}, {"Port Láirge", "23"}, {"Waterford City", "23"}, {"An Iarmhí", "24"},
    {"Loch Garman", "25"}, {"Cill Mhantáin", "26"}, {"Tipp", "22"},
};

// Eircode routing keys (the first three characters) and the county of their
// area, from An Post's Eircode routing areas named by their principal post
// towns; the D and the P and T keys are Dublin's and Cork's. Keys whose
// area crosses a county line name both. In ascending order.
constexpr PostalPrefix kRoutingKeys[] = {
    {"A41", "6"}, {"A42", "6"}, {"A45", "6"}, {"A63", "26"}, {"A67", "26"}, {"A75", "18"}, {"A81", "18"},
    {"A82", "17"}, {"A83", "17"}, {"A84", "17"}, {"A85", "17"}, {"A86", "17"}, {"A91", "15"}, {"A92", "15|17"},
    {"A94", "6"}, {"A96", "6"}, {"A98", "26"}, {"C15", "17"}, {"D", "6"}, {"E21", "22"}, {"E25", "22"},
    {"E32", "22"}, {"E34", "22"}, {"E41", "22"}, {"E45", "22"}, {"E53", "22"}, {"E91", "22"}, {"F12", "16"},
    {"F23", "16"}, {"F26", "16"}, {"F28", "16"}, {"F35", "16"}, {"F42", "20"}, {"F45", "20"}, {"F52", "20"},
    {"F56", "21"}, {"F91", "21"}, {"F92", "5"}, {"F93", "5"}, {"F94", "5"}, {"H12", "2"}, {"H14", "2"},
    {"H16", "2"}, {"H18", "18"}, {"H23", "18"}, {"H53", "7|20"}, {"H54", "7"}, {"H62", "7"}, {"H65", "7"},
    {"H71", "7"}, {"H91", "7"}, {"K32", "6"}, {"K34", "6"}, {"K36", "6"}, {"K45", "6"}, {"K56", "6"},
    {"K67", "6"}, {"K78", "6"}, {"N37", "24|20"}, {"N39", "14"}, {"N41", "12|20"}, {"N91", "24"}, {"P", "4"},
    {"R14", "9"}, {"R21", "1"}, {"R32", "11"}, {"R35", "19"}, {"R42", "19"}, {"R45", "19"}, {"R51", "9"},
    {"R56", "9"}, {"R93", "1"}, {"R95", "10"}, {"T", "4"}, {"V14", "3"}, {"V15", "3"}, {"V23", "8"},
    {"V31", "8"}, {"V35", "13"}, {"V42", "13"}, {"V92", "8"}, {"V93", "8"}, {"V94", "13"}, {"V95", "3"},
    {"W12", "9"}, {"W23", "9"}, {"W34", "9"}, {"W91", "9"}, {"X35", "23"}, {"X42", "23"}, {"X91", "23"},
    {"Y14", "26"}, {"Y21", "25"}, {"Y25", "25"}, {"Y34", "25"}, {"Y35", "25"},
};

// The county of a whole Eircode ("T12 X5Y8", "d6wxy12", after "IE-" or
// not): its routing key's, or empty.
std::string_view eircode_county(std::string_view written) {
    std::string_view s = trim_blanks(written);
    if (s.size() > 3 && same_letters(s.substr(0, 3), "IE-")) s = trim_blanks(s.substr(3));
    std::string code;
    for (char c : s) {
        if (is_blank(c)) continue;
        if (!is_letter(c) && !is_digit(c)) return {};
        code += upper(c);
    }
    // A letter and two figures (or D6W), then four letters and figures.
    if (code.size() != 7 || !is_letter(code[0]) || !is_digit(code[1])) return {};
    if (!is_digit(code[2]) && code.substr(0, 3) != "D6W") return {};
    if (s.find(' ') != std::string_view::npos && s.find(' ') != 3) return {};
    return longest_prefix_answer(kRoutingKeys, code);
}

}  // namespace

constexpr CountyQuestion kIrelandCounties{
    kValidity, std::span(kIrelandOpening).subspan(2, 5), 26, "The number must be from 1 to 26", kIrelandTable};

namespace {

Verdict decide_ireland(const CallsignParts&, const Answer* a) { return decide_county(kIrelandCounties, a); }

}  // namespace

const Rule kIreland{.id = RuleId::ireland, .country = "Ireland", .opening = kIrelandOpening, .validity_lines = 1,
                    .valid_from = {1973, 1, 1}, .decide = decide_ireland, .label = "Ireland",
                    .question = kCountyQuestion, .state = {kStateCodes}, .counties = kIrelandCounties.list,
                    .names = kIrelandNames, .postal_answer = eircode_county, .reads = kReadsNone,
                    .places = {{}, "IE"}};

}  // namespace tarven
