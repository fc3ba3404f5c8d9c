// The command line, read as GNU programs read theirs (getopt_long: long
// options may be abbreviated, short ones combined), and the NO_COLOR
// convention. Nothing here touches the terminal.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "award/award_views.h"

namespace tarven {

enum class Action {
    run,          // the interactive program
    help,
    version,
    usage_error,
    resolve,      // tarven CALL [ANSWER]
    batch,        // tarven --batch
    annotate,     // tarven --annotate [FILE...]
    report,       // tarven --report [FILE...]
    needed,       // tarven --needed [FILE...]
    book,         // tarven --book [--forget CALL]
    claim,        // tarven --claim [FILE...]
    lookup,       // tarven --lookup [FILE...]
};

// html and svg: the report's page and its picture.
enum class Format { text, json, tsv, html, svg };

// --color=WHEN: colour when the output is a terminal and NO_COLOR is not
// set, or always, or never.
enum class ColourChoice { automatic, always, never };

// The largest answers sheet read unless --max-sheet says otherwise, and the
// longest line of one.
inline constexpr std::uint64_t kDefaultMaxSheet = std::uint64_t{64} << 20;
inline constexpr std::uint64_t kMaxSheetLine = std::uint64_t{1} << 20;

// --background=light|dark: the terminal's background, for the report's
// colours; automatic reads COLORFGBG.
enum class Background { automatic, light, dark };

struct Options {
    Action action = Action::run;
    std::string error;  // for usage_error: the one line for stderr, no newline
    Format format = Format::text;
    std::vector<std::string> operands;  // resolve: CALL [ANSWER]; annotate, report, needed: the files
    std::string output;                 // annotate, needed: -o OUT, or empty for standard output
    bool force = false;                 // --force: OUT is replaced even when read-only
    ColourChoice colour = ColourChoice::automatic;  // report: --color
    Background background = Background::automatic;  // report: --background
    std::vector<std::string> answers;   // --answers FILE, in the order given ("-": standard input)
    bool no_book = false;               // --no-book: the answers book is neither read nor written
    std::string forget;                 // book: --forget CALL, the station to remove
    bool no_callbook = false;           // --no-callbook: the callbook's entries are not used
    unsigned lookup_jobs = 4;           // lookup: --lookup-jobs, the requests at once
    bool refresh = false;               // lookup: --refresh, every station fetched again
    std::uint64_t max_sheet = kDefaultMaxSheet;  // --max-sheet: the largest sheet read, in bytes
    // report: --band, --mode, --since, --until, --station, --confirmed-by,
    // --by and --qsl-wanted.
    ViewOptions views;
    // CALL and --batch: --log FILE, the logs that say whether a station is
    // needed (--band then names the band asked about).
    std::vector<std::string> logs;
    // --claim: --with-callbook, and --claimed FILE (an earlier claim's TSV).
    bool with_callbook = false;
    std::string claimed;
};

// Reads the arguments: the first --help (-h) or --version (-V) decides;
// an unknown option, or a misplaced one, before it is a usage error.
// "--" ends the options. No arguments: run the interactive program.
Options parse_options(int argc, const char* const* argv);

std::string help_text();     // for --help, ends in a newline
std::string version_text();  // for --version, ends in a newline

// Answers help, version and usage_error: the help or the version on `out`
// (status 0, or 1 when it cannot be written), the usage error on `err`
// (status 2).
int answer_options(const Options& options, std::FILE* out = stdout, std::FILE* err = stderr);

// False when NO_COLOR is set to a non-empty value.
bool colour_wanted(const char* no_color);
bool colour_wanted();  // reads NO_COLOR from the environment

// Whether output in colour is chosen: always and never whatever NO_COLOR
// says; automatic when `terminal` (the output is one), NO_COLOR is not set
// and TERM is set and not "dumb".
bool colour_chosen(ColourChoice choice, bool terminal, const char* no_color, const char* term);
bool colour_chosen(ColourChoice choice, bool terminal);  // reads NO_COLOR and TERM

// Whether the terminal's background is light: as chosen, else as
// COLORFGBG ("fg;bg", the background last) says, its colour 7 or 9..15
// being light; dark when it says nothing.
bool light_background(Background choice, const char* colorfgbg);
bool light_background(Background choice);  // reads COLORFGBG

// Exit statuses.
inline constexpr int kExitPlaced = 0;
inline constexpr int kExitNotPlaced = 1;
inline constexpr int kExitUsage = 2;
// The program's name in its messages.
inline constexpr const char* kProgram = "tarven";
inline constexpr int kExitNeedsAnswer = 3;

}  // namespace tarven
