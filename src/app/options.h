// The command line: --help and --version as GNU programs answer them, and
// the NO_COLOR convention. Nothing here touches the terminal.
#pragma once

#include <cstdio>
#include <string>

namespace tarven {

enum class Action { run, help, version, usage_error };

struct Options {
    Action action = Action::run;
    std::string error;  // for usage_error: the one line for stderr, no newline
};

// Reads the arguments in order: the first --help (-h) or --version (-V)
// decides; an unknown option or any operand before it is a usage error.
// "--" ends the options. No arguments: run the program.
Options parse_options(int argc, const char* const* argv);

std::string help_text();     // for --help, ends in a newline
std::string version_text();  // for --version, ends in a newline

// Answers an action other than run: the help or the version on `out` (status
// 0, or 1 when it cannot be written), the usage error on `err` (status 2).
int answer_options(const Options& options, std::FILE* out = stdout, std::FILE* err = stderr);

// False when NO_COLOR is set to a non-empty value.
bool colour_wanted(const char* no_color);
bool colour_wanted();  // reads NO_COLOR from the environment

inline constexpr int kExitUsage = 2;

}  // namespace tarven
