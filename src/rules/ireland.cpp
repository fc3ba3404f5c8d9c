// The Republic of Ireland, placed by its county list.
#include "rules/county_question.h"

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

}  // namespace

constexpr CountyQuestion kIrelandCounties{
    kValidity, std::span(kIrelandOpening).subspan(2, 5), 26, "The number must be from 1 to 26", kIrelandTable};

namespace {

Verdict decide_ireland(const CallsignParts&, const Answer* a) { return decide_county(kIrelandCounties, a); }

}  // namespace

const Rule kIreland{.id = RuleId::ireland, .country = "Ireland", .opening = kIrelandOpening, .validity_lines = 1,
                    .valid_from = {1973, 1, 1}, .decide = decide_ireland, .label = "Ireland",
                    .question = kCountyQuestion, .state = {kStateCodes}, .counties = kIrelandCounties.list};

}  // namespace tarven
