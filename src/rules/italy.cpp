// Italy: the decision list on the second character, the call area and, for
// "W" calls, the fourth letter; where these do not decide, a two-letter
// province code checked against the call area's own table.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "rules/common.h"

namespace tarven {

namespace {

// A message printed before the prompt comes back, when a call whose second
// character is one of `seconds` gets one of `answers`.
struct PreCheck {
    // A set of single characters, not a word: judge_province searches it for the call's
    // one-character `second`, so "KZ" means K or Z.
    std::string_view seconds;
    std::span<const std::string_view> answers;
    std::string_view message;
};

// What judge_province needs to judge an answer for one call area: `pre_checks` run first and can
// refuse a code that `codes` would place, then `codes` gives the region, and `rejection` is the
// message when no row matches.
struct ProvinceTable {
    std::span<const PreCheck> pre_checks;
    std::span<const CodeRow> codes;
    std::string_view rejection;
};

constexpr std::string_view kSardinia[] = {"CA", "NU", "OR", "SS"};
constexpr std::string_view kAosta[] = {"AO"};

// These codes are also in kQ0Codes, so the check must come first. A call with second "K" and area
// "0" that answers "CA" is refused here, while one with second "0" gets region 18 for the same
// answer.
constexpr PreCheck kQ0Checks[] = {{"KZ", kSardinia, "Wrong! Try again"}};
constexpr CodeRow kQ0Codes[] = {
    {"PG", 20}, {"TR", 20},
    {"FR", 19}, {"LT", 19}, {"RI", 19}, {"RM", 19}, {"VT", 19},
    {"CA", 18}, {"NU", 18}, {"OR", 18}, {"SS", 18},
};

// K and Z calls may not answer "AO", although kQ1Codes holds it. Other calls that reach kQ1, such
// as second "1" or "L" with area "1", get region 2 for it.
constexpr PreCheck kQ1Checks[] = {
    {"K", kAosta, "Wrong ! Try again"},
    {"Z", kAosta, "Wrong ! Try again"},
};
constexpr CodeRow kQ1Codes[] = {
    {"AO", 2},
    {"GE", 3}, {"IM", 3}, {"SP", 3}, {"SV", 3},
    {"AL", 1}, {"AT", 1}, {"BI", 1}, {"CN", 1}, {"NO", 1}, {"TO", 1}, {"VB", 1}, {"VC", 1},
};

// For "W" calls of area 1 with fourth letter A to O. The codes of region 3 are left out, because
// the letters P to Z already lead to region 3 without a question; "GE" is therefore rejected here.
constexpr CodeRow kQ1WCodes[] = {
    {"AO", 2},
    {"AL", 1}, {"AT", 1}, {"BI", 1}, {"CN", 1}, {"NO", 1}, {"TO", 1}, {"VB", 1}, {"VC", 1},
};

// Reached only through the area test of row 70, since second "3" goes straight to region 5 in row
// 4.
constexpr CodeRow kQ3Codes[] = {
    {"BZ", 6}, {"TN", 6},
    {"GO", 7}, {"PN", 7}, {"TS", 7}, {"UD", 7},
    {"BL", 5}, {"PD", 5}, {"RO", 5}, {"TV", 5}, {"VE", 5}, {"VI", 5}, {"VR", 5},
};

constexpr CodeRow kQ6Codes[] = {
    {"AN", 10}, {"AP", 10}, {"MC", 10}, {"PS", 10}, {"PU", 10},
    {"AQ", 11}, {"CH", 11}, {"PE", 11}, {"TE", 11},
};

constexpr CodeRow kQ7Codes[] = {
    {"MT", 13},
    {"BA", 12}, {"BR", 12}, {"FG", 12}, {"LE", 12}, {"TA", 12},
};

constexpr CodeRow kQ8Codes[] = {
    {"PZ", 13},
    {"AV", 15}, {"BN", 15}, {"CE", 15}, {"NA", 15}, {"SA", 15},
    {"CB", 14}, {"IS", 14},
    {"CS", 16}, {"CZ", 16}, {"KR", 16}, {"RC", 16}, {"VV", 16},
};

constexpr ProvinceTable kQ0{kQ0Checks, kQ0Codes, "This code does not belong to call-area #0, try again"};
constexpr ProvinceTable kQ1{kQ1Checks, kQ1Codes, "This province does not belong to call-area #1, try again"};
constexpr ProvinceTable kQ1W{{}, kQ1WCodes, "Wrong code, please try again"};
constexpr ProvinceTable kQ3{{}, kQ3Codes, "This province does not belong to call-area #3, try again"};
constexpr ProvinceTable kQ6{{}, kQ6Codes, "This province does not belong to call-area #6, try again"};
constexpr ProvinceTable kQ7{{}, kQ7Codes, "This province does not belong to call-area #7, try again"};
constexpr ProvinceTable kQ8{{}, kQ8Codes, "This province does not belong to call-area #8, try again"};

// What a row of the decision list leads to.
struct Outcome {
    // `region` places the call at once and `question` needs a province code. Both `warn` and
    // `cannot_manage` decline: the first with Ending::bad_callsign and no text, the second with a
    // message.
    enum class Kind : std::uint8_t { region, question, warn, cannot_manage };
    Kind kind;
    // Meaningful only for Kind::region; the other kinds leave it at 0.
    RegionNumber region = 0;
    // Set only for Kind::question, the one case in which decide_italy dereferences it. It does not
    // own the table.
    const ProvinceTable* table = nullptr;
};

constexpr Outcome to(RegionNumber region) { return {Outcome::Kind::region, region}; }
// Keeps the address of `table`, so the argument must be an object with static storage, as the
// constexpr tables above are; a temporary would leave the pointer dangling.
constexpr Outcome ask(const ProvinceTable& table) { return {Outcome::Kind::question, 0, &table}; }
constexpr Outcome kWarn{Outcome::Kind::warn};
constexpr Outcome kCannotManage{Outcome::Kind::cannot_manage};

// How a row tests `area`. A missing area equals no character, so `is` fails
// and `is_not` holds for it; `below` compares the character code and fails
// for a missing area, which has none.
enum class Area : std::uint8_t {
    any,
    is,          // area is `area_char`
    is_not,      // area is not `area_char`
    below,       // area code is below `area_code`
    or_second,   // `second` or `area` is `area_char`
};

// One row: `second` must equal `second` (empty: any), `area` must pass its
// test, and `fourth`'s code must lie in fourth_low..fourth_high when that
// range is given (fourth_high > 0).
struct DecisionRow {
    std::string_view second;
    Area area_test;
    std::string_view area_char;
    // Read only by Area::below, and exclusive: 56 is the code of "8", so the test passes for "0"
    // to "7".
    int area_code;
    // Both bounds are included. A high bound of 0 switches the test off, so a row that is meant to
    // test the fourth character needs a high bound above 0.
    int fourth_low, fourth_high;
    Outcome outcome;
};

constexpr DecisionRow by_second(std::string_view second, Outcome outcome) {
    return {second, Area::any, {}, 0, 0, 0, outcome};
}
// `second` stays empty here because holds() would otherwise demand it as well, and the either-or
// test could no longer pass on the area alone.
constexpr DecisionRow second_or_area(std::string_view c, Outcome outcome) {
    return {{}, Area::or_second, c, 0, 0, 0, outcome};
}
constexpr DecisionRow when(std::string_view second, std::string_view area, Outcome outcome) {
    return {second, Area::is, area, 0, 0, 0, outcome};
}
// Placed after the `when` row for the same pair, it takes the rest of that second character's
// calls, including those without an area, so none of them reaches the by_area rows at the end.
constexpr DecisionRow unless(std::string_view second, std::string_view area, Outcome outcome) {
    return {second, Area::is_not, area, 0, 0, 0, outcome};
}
constexpr DecisionRow below(std::string_view second, int code, Outcome outcome) {
    return {second, Area::below, {}, code, 0, 0, outcome};
}
// Second character, area and fourth character must all fit. A "W" call whose fourth character is
// missing or not a capital letter passes rows 47 to 62 by and is judged by its area alone: with
// area "0" it gets the kQ0 question from row 68.
constexpr DecisionRow fourth(std::string_view second, std::string_view area, int low, int high,
                             Outcome outcome) {
    return {second, Area::is, area, 0, low, high, outcome};
}
// Holds whatever the second character is, so these rows belong after the ones that name a letter;
// placed earlier they would take those calls away.
constexpr DecisionRow by_area(std::string_view area, Outcome outcome) {
    return {{}, Area::is, area, 0, 0, 0, outcome};
}
// Has no condition at all, so it must stay the last row: a row after it could never be reached.
constexpr DecisionRow kOtherwise{{}, Area::any, {}, 0, 0, 0, kCannotManage};

// Tested from the top; the first row that holds decides.
constexpr DecisionRow kDecisions[] = {
    by_second("0", ask(kQ0)),              // 1
    by_second("1", ask(kQ1)),              // 2
    second_or_area("2", to(4)),            // 3
    by_second("3", to(5)),                 // 4
    second_or_area("4", to(8)),            // 5
    second_or_area("5", to(9)),            // 6
    by_second("6", ask(kQ6)),              // 7
    by_second("7", ask(kQ7)),              // 8
    by_second("8", ask(kQ8)),              // 9
    when("A", "0", to(180)),               // 10
    unless("A", "0", to(9)),               // 11
    when("B", "0", to(19)),                // 12
    unless("B", "0", kWarn),               // 13
    when("C", "8", to(15)),                // 14
    unless("C", "8", kWarn),               // 15
    when("D", "9", to(17)),                // 16
    when("D", "8", to(16)),                // 17
    below("D", 56, kWarn),                 // 18
    when("E", "9", to(17)),                // 19
    unless("E", "9", kWarn),               // 20
    when("F", "9", to(17)),                // 21
    unless("F", "9", kWarn),               // 22
    when("G", "9", to(21)),                // 23
    unless("G", "9", kWarn),               // 24
    when("H", "9", to(21)),                // 25
    unless("H", "9", kWarn),               // 26
    when("J", "7", to(12)),                // 27
    when("J", "8", to(16)),                // 28
    when("J", "9", to(17)),                // 29
    below("J", 55, kWarn),                 // 30
    when("K", "1", ask(kQ1)),              // 31
    when("K", "3", to(5)),                 // 32
    when("K", "9", kWarn),                 // 33
    when("L", "3", to(7)),                 // 34
    when("L", "7", to(12)),                // 35
    when("M", "0", to(18)),                // 36
    unless("M", "0", kWarn),               // 37
    when("N", "3", to(6)),                 // 38
    unless("N", "3", kWarn),               // 39
    when("P", "1", to(3)),                 // 40
    when("S", "0", to(18)),                // 41
    unless("S", "0", kWarn),               // 42
    when("T", "9", to(17)),                // 43
    unless("T", "9", kWarn),               // 44
    when("V", "3", to(7)),                 // 45
    unless("V", "3", kWarn),               // 46
    fourth("W", "0", 65, 80, to(19)),      // 47  A-P
    fourth("W", "0", 81, 84, to(20)),      // 48  Q-T
    fourth("W", "0", 85, 90, to(18)),      // 49  U-Z
    fourth("W", "1", 65, 79, ask(kQ1W)),   // 50  A-O
    fourth("W", "1", 80, 90, to(3)),       // 51  P-Z
    fourth("W", "3", 65, 68, to(6)),       // 52  A-D
    fourth("W", "3", 69, 80, to(5)),       // 53  E-P
    fourth("W", "3", 81, 90, to(7)),       // 54  Q-Z
    fourth("W", "6", 65, 76, to(10)),      // 55  A-L
    fourth("W", "6", 77, 90, to(11)),      // 56  M-Z
    fourth("W", "7", 65, 88, to(12)),      // 57  A-X
    fourth("W", "7", 89, 90, to(13)),      // 58  Y-Z
    fourth("W", "8", 65, 79, to(15)),      // 59  A-O
    fourth("W", "8", 80, 87, to(16)),      // 60  P-W
    fourth("W", "8", 88, 89, to(14)),      // 61  X-Y
    fourth("W", "8", 90, 90, to(13)),      // 62  Z
    fourth("W", "9", 0, 255, to(17)),      // 63  any fourth character
    when("X", "1", to(2)),                 // 64
    unless("X", "1", kWarn),               // 65
    when("Z", "1", ask(kQ1)),              // 66
    when("Z", "3", to(5)),                 // 67
    by_area("0", ask(kQ0)),                // 68
    by_area("1", ask(kQ1)),                // 69
    by_area("3", ask(kQ3)),                // 70
    by_area("6", ask(kQ6)),                // 71
    by_area("7", ask(kQ7)),                // 72
    by_area("8", ask(kQ8)),                // 73
    by_area("9", to(17)),                  // 74
    kOtherwise,                            // 75
};

bool area_holds(const DecisionRow& row, const CallsignParts& p) {
    switch (row.area_test) {
    case Area::any: return true;
    case Area::is: return p.area == row.area_char;
    case Area::is_not: return p.area != row.area_char;
    // The range of code_in includes its upper bound, hence the minus one: row 30 with 55 accepts
    // the codes 0 to 54, which among digits means "0" to "6".
    case Area::below: return code_in(p.area, 0, row.area_code - 1);
    case Area::or_second: return p.second == row.area_char || p.area == row.area_char;
    }
    return false;
}

// The tests are joined by "and", and an empty `second` or a zero `fourth_high` in the row counts
// as passed.
bool holds(const DecisionRow& row, const CallsignParts& p) {
    if (!row.second.empty() && p.second != row.second) return false;
    if (!area_holds(row, p)) return false;
    return row.fourth_high == 0 || code_in(p.fourth, row.fourth_low, row.fourth_high);
}

// Row order matters where rows overlap. Second "A" with area "2" also fits row 11, which gives
// region 9, but row 3 comes first and gives region 4. Second "K" with area "0" fits none of the K
// rows and goes on to row 68, which asks with kQ0. The reference returned points into constant
// tables, so it stays valid for the whole run.
const Outcome& decide(const CallsignParts& p) {
    for (const DecisionRow& row : kDecisions) {
        if (holds(row, p)) return row.outcome;
    }
    return kOtherwise.outcome;  // not reached: the last row always holds
}

bool is_one_of(std::string_view text, std::span<const std::string_view> list) {
    for (std::string_view item : list) {
        if (item == text) return true;
    }
    return false;
}

// One question serves all the tables; it does not carry which table applies, so decide_italy works
// that out again from the call when the answer arrives.
constexpr Question kProvinceQuestion{"Please insert the 2-letter code of the province: ", AnswerKind::text,
                                     Topic::province};

// A province code judged by the call area's table: a pre-check's message,
// the region, or the table's rejection; the prompt alone comes back.
Verdict judge_province(const ProvinceTable& table, const CallsignParts& p, std::string_view answer) {
    for (const PreCheck& check : table.pre_checks) {
        // The size test comes first because `second[0]` needs a character to read; a call without
        // a second character skips the pre-checks.
        if (p.second.size() == 1 && check.seconds.find(p.second[0]) != std::string_view::npos &&
            is_one_of(answer, check.answers)) {
            return Verdict::refuse({check.message}, Retry::prompt);
        }
    }
    // Codes are compared exactly, so an answer in lower case or with a space around it matches no
    // row and gets the rejection.
    return placed_or(find_code(table.codes, answer), Verdict::refuse({table.rejection}, Retry::prompt));
}

// Only the rows of a "W" second character test the fourth.
PartsRead italian_parts_read(const CallsignParts& p) {
    return p.second == "W" ? kReadsSecond | kReadsArea | kReadsFourth : kReadsSecond | kReadsArea;
}

// Keeps no state between calls: the outcome depends on the callsign alone and comes out the same
// before and after the question. Second "1" first yields the question; called again with "TO", it
// takes the same row and kQ1 gives region 1. Outcomes other than a question ignore the answer.
Verdict decide_italy(const CallsignParts& p, const Answer* answer) {
    const Outcome& outcome = decide(p);
    switch (outcome.kind) {
    case Outcome::Kind::region: return Verdict::placed_in(outcome.region);
    case Outcome::Kind::question:
        if (!answer) return Verdict::ask(kProvinceQuestion);
        return judge_province(*outcome.table, p, answer->text);
    case Outcome::Kind::warn: return Verdict::decline({}, Ending::bad_callsign);
    case Outcome::Kind::cannot_manage: break;
    }
    return Verdict::decline({"Sorry cannot manage this call"});
}

// The provinces by their codes, then by their names in English and other
// names; the provinces newer than the tables answer as the older province
// they were taken from (codes and names as ISTAT lists them).
constexpr PlaceName kProvinceNames[] = {
    {"Agrigento", "AG"}, {"Alessandria", "AL"}, {"Ancona", "AN"}, {"Aosta", "AO"}, {"Ascoli Piceno", "AP"},
    {"L'Aquila", "AQ"}, {"Arezzo", "AR"}, {"Asti", "AT"}, {"Avellino", "AV"}, {"Bari", "BA"},
    {"Bergamo", "BG"}, {"Biella", "BI"}, {"Belluno", "BL"}, {"Benevento", "BN"}, {"Bologna", "BO"},
    {"Brindisi", "BR"}, {"Brescia", "BS"}, {"Bolzano", "BZ"}, {"Cagliari", "CA"}, {"Campobasso", "CB"},
    {"Caserta", "CE"}, {"Chieti", "CH"}, {"Caltanissetta", "CL"}, {"Cuneo", "CN"}, {"Como", "CO"},
    {"Cremona", "CR"}, {"Cosenza", "CS"}, {"Catania", "CT"}, {"Catanzaro", "CZ"}, {"Enna", "EN"},
    {"Forlì-Cesena", "FC"}, {"Ferrara", "FE"}, {"Foggia", "FG"}, {"Firenze", "FI"}, {"Frosinone", "FR"},
    {"Genova", "GE"}, {"Gorizia", "GO"}, {"Grosseto", "GR"}, {"Imperia", "IM"}, {"Isernia", "IS"},
    {"Crotone", "KR"}, {"Lecco", "LC"}, {"Lecce", "LE"}, {"Livorno", "LI"}, {"Lodi", "LO"},
    {"Latina", "LT"}, {"Lucca", "LU"}, {"Monza e Brianza", "MB"}, {"Macerata", "MC"}, {"Messina", "ME"},
    {"Milano", "MI"}, {"Mantova", "MN"}, {"Modena", "MO"}, {"Massa-Carrara", "MS"}, {"Matera", "MT"},
    {"Napoli", "NA"}, {"Novara", "NO"}, {"Nuoro", "NU"}, {"Oristano", "OR"}, {"Palermo", "PA"},
    {"Piacenza", "PC"}, {"Padova", "PD"}, {"Pescara", "PE"}, {"Perugia", "PG"}, {"Pisa", "PI"},
    {"Pordenone", "PN"}, {"Prato", "PO"}, {"Parma", "PR"}, {"Pistoia", "PT"}, {"Pesaro e Urbino", "PU"},
    {"Pavia", "PV"}, {"Potenza", "PZ"}, {"Ravenna", "RA"}, {"Reggio Calabria", "RC"}, {"Reggio Emilia", "RE"},
    {"Ragusa", "RG"}, {"Rieti", "RI"}, {"Roma", "RM"}, {"Rimini", "RN"}, {"Rovigo", "RO"},
    {"Salerno", "SA"}, {"Siena", "SI"}, {"Sondrio", "SO"}, {"La Spezia", "SP"}, {"Siracusa", "SR"},
    {"Sassari", "SS"}, {"Savona", "SV"}, {"Taranto", "TA"}, {"Teramo", "TE"}, {"Trento", "TN"},
    {"Torino", "TO"}, {"Trapani", "TP"}, {"Terni", "TR"}, {"Trieste", "TS"}, {"Treviso", "TV"},
    {"Udine", "UD"}, {"Varese", "VA"}, {"Verbano-Cusio-Ossola", "VB"}, {"Vercelli", "VC"}, {"Venezia", "VE"},
    {"Vicenza", "VI"}, {"Verona", "VR"}, {"Viterbo", "VT"}, {"Vibo Valentia", "VV"},
    // English and other names.
    {"Aoste", "AO"}, {"Valle d'Aosta", "AO"}, {"Aosta Valley", "AO"}, {"Bozen", "BZ"}, {"South Tyrol", "BZ"},
    {"Alto Adige", "BZ"}, {"Südtirol", "BZ"}, {"Forlì", "FC"}, {"Cesena", "FC"}, {"Florence", "FI"},
    {"Genoa", "GE"}, {"Leghorn", "LI"}, {"Monza", "MB"}, {"Milan", "MI"}, {"Mantua", "MN"}, {"Massa", "MS"},
    {"Carrara", "MS"}, {"Naples", "NA"}, {"Padua", "PD"}, {"Pesaro", "PU"}, {"Urbino", "PU"},
    {"Reggio di Calabria", "RC"}, {"Reggio nell'Emilia", "RE"}, {"Reggio", "RC|RE"}, {"Rome", "RM"},
    {"Spezia", "SP"}, {"Syracuse", "SR"}, {"Trient", "TN"}, {"Trentino", "TN"}, {"Turin", "TO"},
    {"Venice", "VE"}, {"Verbania", "VB"}, {"Aquila", "AQ"},
    // Newer provinces, by the province they were taken from.
    {"Barletta-Andria-Trani", "BA"}, {"Barletta", "BA"}, {"Fermo", "AP"}, {"Carbonia-Iglesias", "CA"},
    {"Medio Campidano", "CA"}, {"Sud Sardegna", "CA"}, {"South Sardinia", "CA"}, {"Ogliastra", "NU"},
    {"Olbia-Tempio", "SS"}, {"Olbia", "SS"},
};

// The first two figures of a CAP (the Italian postal code, five figures)
// and the province they belong to, from Poste Italiane's numbering, where
// they fix it: a CAP's first figures are its province's, and those shared
// by two provinces name both (their regions are the same, except where
// the call area's table tells them apart).
constexpr PostalPrefix kCapProvinces[] = {
    {"00", "RM"}, {"01", "VT"}, {"02", "RI"}, {"03", "FR"}, {"04", "LT"}, {"05", "TR"}, {"06", "PG"},
    {"07", "SS"}, {"08", "NU"}, {"09", "CA|OR"},
    {"10", "TO"}, {"11", "AO"}, {"12", "CN"}, {"13", "VC|BI"}, {"14", "AT"}, {"15", "AL"}, {"16", "GE"},
    {"17", "SV"}, {"18", "IM"}, {"19", "SP"},
    {"20", "MI"}, {"21", "VA"}, {"22", "CO"}, {"23", "SO|LC"}, {"24", "BG"}, {"25", "BS"}, {"26", "CR|LO"},
    {"27", "PV"}, {"28", "NO|VB"}, {"29", "PC"},
    {"30", "VE"}, {"31", "TV"}, {"32", "BL"}, {"33", "UD|PN"}, {"34", "TS|GO"}, {"35", "PD"}, {"36", "VI"},
    {"37", "VR"}, {"38", "TN"}, {"39", "BZ"},
    {"40", "BO"}, {"41", "MO"}, {"42", "RE"}, {"43", "PR"}, {"44", "FE"}, {"45", "RO"}, {"46", "MN"},
    {"47", "FC|RN"}, {"48", "RA"},
    {"50", "FI"}, {"51", "PT"}, {"52", "AR"}, {"53", "SI"}, {"54", "MS"}, {"55", "LU"}, {"56", "PI"},
    {"57", "LI"}, {"58", "GR"}, {"59", "PO"},
    {"60", "AN"}, {"61", "PU"}, {"62", "MC"}, {"63", "AP"}, {"64", "TE"}, {"65", "PE"}, {"66", "CH"},
    {"67", "AQ"},
    {"70", "BA"}, {"71", "FG"}, {"72", "BR"}, {"73", "LE"}, {"74", "TA"}, {"75", "MT"}, {"76", "BA"},
    {"80", "NA"}, {"81", "CE"}, {"82", "BN"}, {"83", "AV"}, {"84", "SA"}, {"85", "PZ"}, {"86", "CB|IS"},
    {"87", "CS"}, {"88", "CZ|KR|VV"}, {"89", "RC|VV"},
    {"90", "PA"}, {"91", "TP"}, {"92", "AG"}, {"93", "CL"}, {"94", "EN"}, {"95", "CT"}, {"96", "SR"},
    {"97", "RG"}, {"98", "ME"},
};

constexpr std::string_view kItalianLetters[] = {"IT", "I"};

std::string_view cap_province(std::string_view written) {
    const std::string code = postal_figures(written, kItalianLetters, 5, 0);
    return code.empty() ? std::string_view() : longest_prefix_answer(kCapProvinces, code);
}

constexpr std::string_view kOpening[] = {"Italy: contacts are valid from 1st January 1958", ""};

// STATE holds the province code itself; the provinces newer than the
// tables are answered by an older province of the same region.
constexpr StateCode kNewerProvinces[] = {
    {"CI", "CA"}, {"MD", "CA"}, {"OG", "CA"}, {"OT", "CA"}, {"SU", "CA"}, {"VS", "CA"},  // Sardegna
    {"FM", "AP"},                                                                        // Marche
    {"BT", "BA"},                                                                        // Puglia
};

}  // namespace

const Rule kItaly{.id = RuleId::italy, .country = "Italy", .opening = kOpening, .validity_lines = 1,
                  .valid_from = {1958, 1, 1}, .decide = decide_italy, .label = "Italy",
                  .question = kProvinceQuestion, .field = {"STATE"},
                  .state = {kNewerProvinces, true}, .names = kProvinceNames,
                  .postal_answer = cap_province, .reads = kReadsSecond | kReadsArea | kReadsFourth,
                  .reads_of = italian_parts_read, .places = {{}, "IT"}};

}  // namespace tarven
