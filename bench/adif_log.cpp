// Writes a deterministic ADIF log of RECORDS contacts, as logging programs
// export them: a header, then one record a line with the usual fields in
// upper case (a few in lower case), DOKs, provinces, IOTA references and
// operator's answers where the rules ask, QSL flags, names with accents,
// and now and then an application field or CRLF line ends.
//   adif_log RECORDS > log.adi
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "random.h"

namespace {

// A prefix and the field that answers its rule: D a DOK, S a STATE, I an
// IOTA reference, A an operator's answer (a number below `range`), - none.
struct Prefix {
    // One to three characters; only a three-character one, such as HB9, already ends in its
    // call-area digit.
    const char* text;
    char answer;
    int range;
};

// Each row is equally likely to be drawn, so a repeated prefix comes up more often: the two rows
// for F give about half its calls no answer field. Adding or removing a row changes the log for
// the same seed.
constexpr Prefix kPrefixes[] = {
    {"DL", 'D', 0},  {"DK", 'D', 0},  {"DJ", 'D', 0},  {"DF", 'D', 0},  {"F", 'A', 100}, {"F", '-', 0},
    {"G", 'A', 80},  {"M", '-', 0},   {"GM", 'A', 23}, {"EI", 'A', 27}, {"I", 'S', 0},   {"IK", 'S', 0},
    {"IZ", 'S', 0},  {"EA", 'A', 60}, {"CT", 'A', 9999}, {"ON", 'A', 9999}, {"PA", 'A', 100}, {"OZ", 'A', 100},
    {"OH", 'A', 100}, {"SM", 'S', 0}, {"ES", '-', 0},  {"YL", 'A', 60}, {"LY", 'A', 100}, {"OE", '-', 0},
    {"HA", '-', 0},  {"S5", 'A', 10}, {"SV", 'I', 0},  {"5B", '-', 0},  {"9H", '-', 0},  {"YO", '-', 0},
    {"SP", 'S', 0},  {"OK", 'A', 9},  {"OM", 'A', 999}, {"LX", '-', 0}, {"W", '-', 0},   {"K", '-', 0},
    {"JA", '-', 0},  {"VE", '-', 0},  {"UA", '-', 0},  {"HB9", '-', 0}, {"LA", '-', 0},  {"PY", '-', 0},
};

constexpr const char* kProvinces[] = {"RM", "MI", "TO", "GE", "NA", "PA", "BA", "FI", "VE", "BO", "CA", "AO"};
constexpr const char* kPolish[] = {"B", "C", "D", "F", "G", "J", "K", "L", "M", "O", "P", "R", "S", "U", "W", "Z"};
constexpr const char* kSwedish[] = {"F", "G", "H", "K", "L", "M"};
// Runs parallel to kFrequencies: one index picks both, so the two must keep the same length and
// order.
constexpr const char* kBands[] = {"160m", "80m", "40m", "30m", "20m", "17m", "15m", "12m", "10m", "6m", "2m"};
constexpr const char* kFrequencies[] = {"1.830", "3.520", "7.012", "10.120", "14.025", "18.080",
                                        "21.030", "24.900", "28.020", "50.100", "144.300"};
constexpr const char* kModes[] = {"CW", "SSB", "FT8", "FT4", "RTTY"};
// Spelled as UTF-8 bytes, so a name's length in the log exceeds its letter count: the second one
// has 6 letters but is written as <NAME:7>.
constexpr const char* kNames[] = {"Hans", "J\xC3\xBCrgen", "Fran\xC3\xA7ois", "Giovanni", "Jos\xC3\xA9", "Anna",
                                  "Bj\xC3\xB6rn", "Pawe\xC5\x82", "Nikos", "John"};

// The length is that of the value in bytes, without the blank that follows: BAND with 20m becomes
// "<BAND:3>20m ".
void field(std::string& out, std::string_view name, std::string_view value) {
    out += '<';
    out += name;
    out += ':';
    out += std::to_string(value.size());
    out += '>';
    out += value;
    out += ' ';
}

// Pads with leading zeros: 7 at width 2 gives 07. n must not need more than `width` characters, or
// the unsigned subtraction wraps and the string constructor throws.
std::string digits(int n, int width) {
    std::string s = std::to_string(n);
    return std::string(static_cast<std::size_t>(width) - s.size(), '0') + s;
}

}  // namespace

int main(int argc, char** argv) {
    const long records = argc > 1 ? std::atol(argv[1]) : 1000000;
    // Every choice below draws from this one sequence, so an added, dropped or moved draw changes
    // all that follows it.
    Random random{0x4144'4946'1958'2004ULL};
    // The lengths here are typed by hand and must follow any change to the values.
    std::string out = "Generated log for the benchmark\n<ADIF_VER:5>3.1.4 <PROGRAMID:6>Logger <EOH>\n";
    for (long i = 0; i < records; ++i) {
        const Prefix& prefix = kPrefixes[random.below(static_cast<int>(std::size(kPrefixes)))];
        std::string call = prefix.text;
        // The order of the tests matters: for a one-character prefix, text[2] would lie past the
        // terminator.
        if (prefix.text[1] == '\0' || prefix.text[2] == '\0') call += static_cast<char>('0' + random.below(10));
        for (int n = 1 + random.below(3); n > 0; --n) call += static_cast<char>('A' + random.below(26));
        if (random.below(30) == 0) call += "/P";
        // Drawn once a record, so the call, the date and the end mark agree in case.
        const bool lower = random.below(50) == 0;
        field(out, lower ? "call" : "CALL", call);
        // Days stop at 28, so every month has them.
        field(out, lower ? "qso_date" : "QSO_DATE",
              digits(1990 + random.below(36), 4) + digits(1 + random.below(12), 2) + digits(1 + random.below(28), 2));
        field(out, "TIME_ON", digits(random.below(24), 2) + digits(random.below(60), 2) + digits(random.below(60), 2));
        const int band = random.below(static_cast<int>(std::size(kBands)));
        field(out, "BAND", kBands[band]);
        field(out, "FREQ", kFrequencies[band]);
        const char* mode = kModes[random.below(static_cast<int>(std::size(kModes)))];
        field(out, "MODE", mode);
        // The initial F picks out FT8 and FT4, whose reports are in decibels.
        field(out, "RST_SENT", mode[0] == 'F' ? "-10" : "599");
        field(out, "RST_RCVD", mode[0] == 'F' ? "-12" : "579");
        if (random.below(3) == 0) field(out, "NAME", kNames[random.below(static_cast<int>(std::size(kNames)))]);
        // One contact in ten lacks its answer even where the prefix has one; '-' matches no case
        // and adds nothing.
        if (random.below(10) != 0) {
            switch (prefix.answer) {
            case 'D':
                field(out, "DARC_DOK",
                      random.below(8) == 0 ? std::string("DA0HQ")
                                           : std::string(1, static_cast<char>('A' + random.below(26))) +
                                                 digits(random.below(100), 2));
                break;
            case 'S':
                // The call tells which list applies: I, IK and IZ start with I, SP has P second,
                // and whatever is left takes the Swedish letters.
                if (call[0] == 'I') field(out, "STATE", kProvinces[random.below(static_cast<int>(std::size(kProvinces)))]);
                else if (call[1] == 'P') field(out, "STATE", kPolish[random.below(static_cast<int>(std::size(kPolish)))]);
                else field(out, "STATE", kSwedish[random.below(static_cast<int>(std::size(kSwedish)))]);
                break;
            case 'I': field(out, "IOTA", "EU-" + digits(random.below(200), 3)); break;
            // The + 1 makes the range inclusive: GM, with 23, gives 0 to 23.
            case 'A': field(out, "APP_TARVEN_ANSWER", std::to_string(random.below(prefix.range + 1))); break;
            }
        }
        if (random.below(4) == 0) field(out, "QSL_RCVD", random.below(2) ? "Y" : "N");
        if (random.below(3) == 0) field(out, "LOTW_QSL_RCVD", random.below(3) ? "Y" : "N");
        // The value holds a tag-like <dipole>, which a reader passes over only if it goes by the
        // field's length.
        if (random.below(40) == 0) field(out, "APP_LOGGER_JSON", R"({"rig":"IC-7300","ant":"<dipole>"})");
        out += random.below(20) == 0 ? (lower ? "<eor>\r\n" : "<EOR>\r\n") : (lower ? "<eor>\n" : "<EOR>\n");
        // Output goes out in blocks of just over 64 KiB, which keeps memory flat however many
        // records are asked for.
        if (out.size() > (1 << 16)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    // Writes what the last full block left over, or the header alone when the count is zero,
    // negative or not a number.
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
