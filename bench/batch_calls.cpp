// Writes a deterministic batch of calls and answers, one "CALL [ANSWER]" a
// line, as a logbook export would give them: stations of every member state
// and of elsewhere, portable calls, answers right and wrong, a few comments.
//   batch_calls LINES > calls.txt
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "random.h"

namespace {

// A prefix and the kind of answer its rule asks for.
struct Prefix {
    const char* text;
    char answer;  // 'n' a number below `range`, 'l' a letter, 'p' a province code, '-' none
    int range;
};

constexpr Prefix kPrefixes[] = {
    {"DL", 'l', 0},   {"DK", 'l', 0},   {"DJ", 'l', 0},  {"DP", '-', 0},   {"F", 'n', 100},  {"F", 'n', 100},
    {"G", 'n', 80},   {"M", 'n', 80},   {"2E", 'n', 80}, {"GM", 'n', 23},  {"GW", 'n', 27},  {"GI", '-', 0},
    {"EI", 'n', 27},  {"I", 'p', 0},    {"IK", 'p', 0},  {"IZ", 'p', 0},   {"IW", 'p', 0},   {"EA", 'n', 60},
    {"CT", 'n', 9999}, {"CU", '-', 0},  {"ON", 'n', 9999}, {"PA", 'n', 100}, {"PJ", '-', 0},  {"OZ", 'n', 100},
    {"OH", 'n', 100}, {"SM", 'l', 0},   {"ES", '-', 0},  {"YL", 'n', 60},  {"LY", 'n', 100}, {"OE", '-', 0},
    {"HA", '-', 0},   {"S5", 'n', 10},  {"SV", 'n', 120}, {"5B", '-', 0},  {"9H", '-', 0},   {"YO", '-', 0},
    {"LZ", 'n', 9999}, {"SP", 'l', 0},  {"OK", 'l', 0},  {"OL", '-', 0},   {"OM", 'n', 999}, {"LX", '-', 0},
    {"W", '-', 0},    {"K", '-', 0},    {"N", '-', 0},   {"JA", '-', 0},   {"VK", '-', 0},   {"VE", '-', 0},
    {"UA", '-', 0},   {"ZS", '-', 0},   {"LU", '-', 0},  {"PY", '-', 0},   {"HB9", '-', 0},  {"LA", '-', 0},
};

constexpr const char* kProvinces[] = {"RM", "MI", "TO", "GE", "NA", "PA", "BA", "FI", "VE", "BO",
                                      "CA", "AO", "TN", "PG", "AN", "PZ", "CS", "XX", "rm", "to"};

}  // namespace

int main(int argc, char** argv) {
    const long lines = argc > 1 ? std::atol(argv[1]) : 1000000;
    Random random{0x7A4E'1958'2004'1973ULL};
    std::string out;
    for (long i = 0; i < lines; ++i) {
        if (random.below(200) == 0) {
            out += "# contest weekend\n";
            continue;
        }
        const Prefix& prefix = kPrefixes[random.below(static_cast<int>(std::size(kPrefixes)))];
        out += prefix.text;
        if (prefix.text[1] == '\0' || prefix.text[2] == '\0') out += static_cast<char>('0' + random.below(10));
        for (int n = 1 + random.below(3); n > 0; --n) out += static_cast<char>('A' + random.below(26));
        if (random.below(20) == 0) out += random.below(2) ? "/P" : "/" + std::to_string(random.below(10));
        const bool answered = prefix.answer != '-' && random.below(10) != 0;
        if (answered) {
            out += ' ';
            switch (prefix.answer) {
            case 'n': out += std::to_string(random.below(prefix.range + 1)); break;
            case 'l': out += static_cast<char>((random.below(2) ? 'a' : 'A') + random.below(26)); break;
            case 'p': out += kProvinces[random.below(static_cast<int>(std::size(kProvinces)))]; break;
            }
        }
        out += '\n';
        if (out.size() > (1 << 16)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
