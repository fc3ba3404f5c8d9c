#include "answers/state_answer.h"

#include <array>

#include "text/text.h"

namespace tarven {

namespace {

// France: the département number; Corsica's two codes are département 20.
constexpr StateCode kFrance[] = {
    {"01", "01"}, {"02", "02"}, {"03", "03"}, {"04", "04"}, {"05", "05"}, {"06", "06"}, {"07", "07"},
    {"08", "08"}, {"09", "09"}, {"10", "10"}, {"11", "11"}, {"12", "12"}, {"13", "13"}, {"14", "14"},
    {"15", "15"}, {"16", "16"}, {"17", "17"}, {"18", "18"}, {"19", "19"}, {"2A", "20"}, {"2B", "20"},
    {"21", "21"}, {"22", "22"}, {"23", "23"}, {"24", "24"}, {"25", "25"}, {"26", "26"}, {"27", "27"},
    {"28", "28"}, {"29", "29"}, {"30", "30"}, {"31", "31"}, {"32", "32"}, {"33", "33"}, {"34", "34"},
    {"35", "35"}, {"36", "36"}, {"37", "37"}, {"38", "38"}, {"39", "39"}, {"40", "40"}, {"41", "41"},
    {"42", "42"}, {"43", "43"}, {"44", "44"}, {"45", "45"}, {"46", "46"}, {"47", "47"}, {"48", "48"},
    {"49", "49"}, {"50", "50"}, {"51", "51"}, {"52", "52"}, {"53", "53"}, {"54", "54"}, {"55", "55"},
    {"56", "56"}, {"57", "57"}, {"58", "58"}, {"59", "59"}, {"60", "60"}, {"61", "61"}, {"62", "62"},
    {"63", "63"}, {"64", "64"}, {"65", "65"}, {"66", "66"}, {"67", "67"}, {"68", "68"}, {"69", "69"},
    {"70", "70"}, {"71", "71"}, {"72", "72"}, {"73", "73"}, {"74", "74"}, {"75", "75"}, {"76", "76"},
    {"77", "77"}, {"78", "78"}, {"79", "79"}, {"80", "80"}, {"81", "81"}, {"82", "82"}, {"83", "83"},
    {"84", "84"}, {"85", "85"}, {"86", "86"}, {"87", "87"}, {"88", "88"}, {"89", "89"}, {"90", "90"},
    {"91", "91"}, {"92", "92"}, {"93", "93"}, {"94", "94"}, {"95", "95"},
};

// Spain, with the Balearic and Canary Islands, Ceuta and Melilla: the
// province number, which is the first two figures of its postal codes.
// The rule accepts it only where the call area's set holds it.
constexpr StateCode kSpain[] = {
    {"VI", "01"}, {"AB", "02"}, {"A", "03"},  {"AL", "04"}, {"AV", "05"}, {"BA", "06"}, {"IB", "07"},
    {"B", "08"},  {"BU", "09"}, {"CC", "10"}, {"CA", "11"}, {"CS", "12"}, {"CR", "13"}, {"CO", "14"},
    {"C", "15"},  {"CU", "16"}, {"GI", "17"}, {"GR", "18"}, {"GU", "19"}, {"SS", "20"}, {"H", "21"},
    {"HU", "22"}, {"J", "23"},  {"LE", "24"}, {"L", "25"},  {"LO", "26"}, {"LU", "27"}, {"M", "28"},
    {"MA", "29"}, {"MU", "30"}, {"NA", "31"}, {"OR", "32"}, {"OU", "32"}, {"O", "33"},  {"P", "34"},
    {"GC", "35"}, {"PO", "36"}, {"SA", "37"}, {"TF", "38"}, {"S", "39"},  {"SG", "40"}, {"SE", "41"},
    {"SO", "42"}, {"T", "43"},  {"TE", "44"}, {"TO", "45"}, {"V", "46"},  {"VA", "47"}, {"BI", "48"},
    {"ZA", "49"}, {"Z", "50"},  {"CE", "51"}, {"ML", "52"},
};

// Portugal: the districts that lie in one region (Faro is the Algarve) and
// the islands. The other districts' postal codes cross the rule's ranges.
constexpr StateCode kPortugal[] = {
    {"FR", "8000"},  // Algarve
    {"MD", "9000"},  // Madeira
    {"AC", "9500"},  // Acores
};

// Belgium: each province lies in one of the three regions.
constexpr StateCode kBelgium[] = {
    {"BR", "1000"},                                                                // Bruxelles
    {"AN", "2000"}, {"LB", "2000"}, {"OV", "2000"}, {"VB", "2000"}, {"WV", "2000"},  // Vlaams Belgie
    {"BW", "4000"}, {"HT", "4000"}, {"LG", "4000"}, {"LU", "4000"}, {"NM", "4000"},  // Region Wallonne
};

// The Netherlands: the provinces whose postal codes all lie in one of the
// rule's ranges. Gelderland, Noord-Brabant, Limburg, Overijssel, Drenthe
// and Fryslan each have codes in two regions.
constexpr StateCode kNetherlands[] = {
    {"NH", "10"}, {"ZH", "10"}, {"UT", "10"}, {"FL", "10"},  // Holland-Central Netherlands
    {"ZE", "45"}, {"ZL", "45"},                              // Zeeland-Southern Netherlands
    {"GR", "97"},                                            // Fries-Northern Netherlands
};

// Denmark: each county (amt) lies on Zealand, Lolland-Falster or Funen,
// on Bornholm, or in Jutland.
constexpr StateCode kDenmark[] = {
    {"015", "10"}, {"020", "10"}, {"025", "10"}, {"030", "10"}, {"035", "10"}, {"042", "10"},
    {"101", "10"}, {"147", "10"},                                              // Sjaelland-Lolland-Falster-Fyn
    {"040", "37"},                                                             // Bornholm
    {"050", "60"}, {"055", "60"}, {"060", "60"}, {"065", "60"}, {"070", "60"},
    {"076", "60"}, {"080", "60"},                                              // Jylland
};

// Finland: the Aland municipalities (Maerket, Market Reef, is no postal
// area). The mainland municipalities would need their postal codes.
constexpr StateCode kFinland[] = {
    {"001", "22"}, {"002", "22"}, {"003", "22"}, {"004", "22"}, {"005", "22"}, {"006", "22"},
    {"007", "22"}, {"008", "22"}, {"009", "22"}, {"010", "22"}, {"011", "22"}, {"012", "22"},
    {"013", "22"}, {"014", "22"}, {"015", "22"}, {"016", "22"},
};

// Ireland: the county's number on the question's list (C is Cork's old code).
constexpr StateCode kIreland[] = {
    {"CW", "1"},  {"CN", "2"},  {"CE", "3"},  {"CO", "4"},  {"C", "4"},   {"DL", "5"},  {"D", "6"},
    {"G", "7"},   {"KY", "8"},  {"KE", "9"},  {"KK", "10"}, {"LS", "11"}, {"LM", "12"}, {"LK", "13"},
    {"LD", "14"}, {"LH", "15"}, {"MO", "16"}, {"MH", "17"}, {"MN", "18"}, {"OY", "19"}, {"RN", "20"},
    {"SO", "21"}, {"TA", "22"}, {"WD", "23"}, {"WH", "24"}, {"WX", "25"}, {"WW", "26"},
};

// The Czech Republic: a district code's first letter is its region letter.
constexpr StateCode kCzech[] = {
    {"APA", "A"}, {"APB", "A"}, {"APC", "A"}, {"APD", "A"}, {"APE", "A"}, {"APF", "A"}, {"APG", "A"},
    {"APH", "A"}, {"API", "A"}, {"APJ", "A"}, {"BBE", "B"}, {"BBN", "B"}, {"BKD", "B"}, {"BKH", "B"},
    {"BKO", "B"}, {"BMB", "B"}, {"BME", "B"}, {"BNY", "B"}, {"BPB", "B"}, {"BPV", "B"}, {"BPZ", "B"},
    {"BRA", "B"}, {"CBU", "C"}, {"CCK", "C"}, {"CJH", "C"}, {"CPE", "C"}, {"CPI", "C"}, {"CPR", "C"},
    {"CST", "C"}, {"CTA", "C"}, {"DCH", "D"}, {"DDO", "D"}, {"DKL", "D"}, {"DKV", "D"}, {"DPJ", "D"},
    {"DPM", "D"}, {"DPS", "D"}, {"DRO", "D"}, {"DSO", "D"}, {"DTA", "D"}, {"ECH", "E"}, {"ECL", "E"},
    {"EDE", "E"}, {"EJA", "E"}, {"ELI", "E"}, {"ELO", "E"}, {"ELT", "E"}, {"EMO", "E"}, {"ETE", "E"},
    {"EUL", "E"}, {"FCR", "F"}, {"FHB", "F"}, {"FHK", "F"}, {"FJI", "F"}, {"FNA", "F"}, {"FPA", "F"},
    {"FRK", "F"}, {"FSE", "F"}, {"FSV", "F"}, {"FTR", "F"}, {"FUO", "F"}, {"GBL", "G"}, {"GBM", "G"},
    {"GBR", "G"}, {"GBV", "G"}, {"GHO", "G"}, {"GJI", "G"}, {"GKR", "G"}, {"GPR", "G"}, {"GTR", "G"},
    {"GUH", "G"}, {"GVY", "G"}, {"GZL", "G"}, {"GZN", "G"}, {"GZS", "G"}, {"HBR", "H"}, {"HFM", "H"},
    {"HJE", "H"}, {"HKA", "H"}, {"HNJ", "H"}, {"HOL", "H"}, {"HOP", "H"}, {"HOS", "H"}, {"HPR", "H"},
    {"HSU", "H"}, {"HVS", "H"},
};

// Italy's provinces newer than the rule's tables, answered by an older
// province of the same region; every other value is taken as it stands.
constexpr StateCode kItalianNewer[] = {
    {"CI", "CA"}, {"MD", "CA"}, {"OG", "CA"}, {"OT", "CA"}, {"SU", "CA"}, {"VS", "CA"},  // Sardegna
    {"FM", "AP"},                                                                        // Marche
    {"BT", "BA"},                                                                        // Puglia
};

struct RuleCodes {
    RuleId rule;
    Topic topic;
    std::span<const StateCode> codes;
};

constexpr RuleCodes kRuleCodes[] = {
    {RuleId::france, Topic::postal_code, kFrance},
    {RuleId::spain, Topic::postal_code, kSpain},
    {RuleId::portugal, Topic::postal_code, kPortugal},
    {RuleId::belgium, Topic::postal_code, kBelgium},
    {RuleId::netherlands, Topic::postal_code, kNetherlands},
    {RuleId::denmark, Topic::postal_code, kDenmark},
    {RuleId::finland, Topic::postal_code, kFinland},
    {RuleId::ireland, Topic::county, kIreland},
    {RuleId::czech, Topic::region_letter, kCzech},
};

// The row whose code is `value`, in any case.
const StateCode* find(std::span<const StateCode> codes, std::string_view value) {
    if (value.empty() || value.size() > 3) return nullptr;
    std::array<char, 3> up{};
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        up[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    const std::string_view key(up.data(), value.size());
    for (const StateCode& row : codes) {
        if (row.code[0] == key[0] && row.code == key) return &row;
    }
    return nullptr;
}

const RuleCodes* rule_codes(RuleId rule) {
    for (const RuleCodes& r : kRuleCodes) {
        if (r.rule == rule) return &r;
    }
    return nullptr;
}

}  // namespace

std::optional<std::string> answer_from_state(const Resolution& asking, std::string_view state) {
    if (asking.status != Status::needs_answer || !asking.rule || !asking.question) return std::nullopt;
    const std::string_view value = trim_space(state);
    if (value.empty()) return std::nullopt;
    const RuleId rule = *asking.rule;
    const Topic topic = asking.question->topic;
    // The codes are the answers themselves.
    if (rule == RuleId::italy && topic == Topic::province) {
        if (const StateCode* row = find(kItalianNewer, value)) return std::string(row->answer);
        return std::string(value);
    }
    if ((rule == RuleId::poland || rule == RuleId::sweden) && topic == Topic::region_letter) {
        return std::string(value);
    }
    const RuleCodes* codes = rule_codes(rule);
    if (!codes || codes->topic != topic) return std::nullopt;
    if (const StateCode* row = find(codes->codes, value)) return std::string(row->answer);
    return std::nullopt;
}

std::span<const StateCode> state_codes(RuleId rule) {
    if (const RuleCodes* codes = rule_codes(rule)) return codes->codes;
    if (rule == RuleId::italy) return kItalianNewer;
    return {};
}

}  // namespace tarven
