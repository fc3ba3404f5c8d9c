// Germany: the first letter of the station's DOK names the region; calls of
// the former East Germany are explained and not placed.
#include "rules/common.h"
#include "text/text.h"

namespace tarven {

namespace {

// J is no key: a DOK beginning with J is special and entered as Z.
constexpr CodeRow kDokLetters[] = {
    {"A", 57},  // Baden
    {"B", 58},  // Franken
    {"C", 59},  // Sued Bayern
    {"D", 60},  // Berlin
    {"E", 61},  // Hamburg
    {"F", 62},  // Hessen
    {"G", 63},  // Koeln-Aachen
    {"H", 64},  // Niedersachsen
    {"I", 65},  // Nordsee
    {"K", 66},  // Rheinland-Pfalz
    {"L", 67},  // Ruhrgebiet
    {"M", 68},  // Schleswig Holstein
    {"N", 69},  // Nord Westfalen
    {"O", 70},  // Sued Westfalen
    {"P", 71},  // Wuerttemberg
    {"Q", 72},  // Saarland
    {"R", 73},  // Nordrhein
    {"S", 74},  // Sachsen
    {"T", 75},  // Schwaben
    {"U", 76},  // Ost-Bayern
    {"V", 77},  // Mecklenburg-Vorpommern
    {"W", 78},  // Sachsen-Anhalt
    {"X", 79},  // Thueringen
    {"Y", 80},  // Brandenburg
    {"Z", 81},  // VFDB Stations and Special DOKs
};

constexpr RegionNumber kAntarctica = 180;

constexpr Question kDokQuestion{"Insert the DOK letter (for Special DOKs insert Z): ", AnswerKind::text,
                                Topic::dok};

Verdict decide_germany(const CallsignParts& p, const Answer* answer) {
    if (p.second == "P") return Verdict::placed_in(kAntarctica);
    if (!answer) return Verdict::ask(kDokQuestion);
    const std::string_view dok = answer->text;
    // An empty answer, or one not beginning with a letter, starts again silently.
    if (!code_in(dok, 'A', 'Z')) return Verdict::refuse({}, Retry::opening);
    if (dok[0] == 'J') {
        return Verdict::refuse({"This DOK is a Special DOK, please insert Z "}, Retry::opening, true);
    }
    if (dok.size() != 1) return Verdict::refuse({}, Retry::opening);  // a longer answer: silently again
    return placed_or(find_code(kDokLetters, dok), Verdict::refuse({}, Retry::opening));
}

// The DOK letter a log's DOK gives: a regular DOK (a letter and two digits)
// gives its letter; any other DOK is special and answered Z, as the
// question says. A DOK beginning with J is special too: the rule itself
// asks for Z then.
bool dok_letter(std::string_view dok, std::string& answer) {
    const bool regular =
        dok.size() == 3 && is_letter(dok[0]) && is_digit(dok[1]) && is_digit(dok[2]) && upper(dok[0]) != 'J';
    answer.assign(1, regular ? upper(dok[0]) : 'Z');
    return true;
}

// A whole DOK as a log writes it: 2 to 12 letters and digits, at least one
// of them a letter.
bool is_whole_dok(std::string_view s) {
    if (s.size() < 2 || s.size() > 12) return false;
    bool letter = false;
    for (char c : s) {
        if (is_letter(c)) letter = true;
        else if (!is_digit(c)) return false;
    }
    return letter;
}

Verdict decide_former_gdr(const CallsignParts&, const Answer*) {
    return Verdict::decline({"This call belonged to ex DDR. It can be valid only if the QSO was",
                             "on or after October 3rd 1990, before this station got a new call.",
                             "But I cannot manage this call, sorry!"});
}

constexpr std::string_view kOpening[] = {
    "Germany: contacts are valid from 1st January 1958 (West Germany)",
    "and from 3rd October 1990 (former East Germany)",
    "",
};

}  // namespace

const Rule kGermany{.id = RuleId::germany, .country = "Germany", .opening = kOpening, .validity_lines = 2,
                    .valid_from = {1958, 1, 1}, .decide = decide_germany, .label = "Germany",
                    .question = kDokQuestion, .field = {"DARC_DOK", dok_letter, is_whole_dok}, .reads = kReadsSecond};
// The former GDR has no validity line of its own: its text says when it counts.
const Rule kFormerGdr{.id = RuleId::former_gdr, .country = "Germany", .opening = {}, .validity_lines = 0,
                      .valid_from = {1990, 10, 3}, .decide = decide_former_gdr, .label = "Germany (former GDR)",
                      .reads = kReadsNone};

}  // namespace tarven
