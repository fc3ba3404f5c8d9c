#include "app/options.h"

#include <cstdlib>
#include <string_view>

#ifndef TARVEN_VERSION
#error "TARVEN_VERSION is defined by the build"
#endif

namespace tarven {

namespace {

constexpr const char* kProgram = "tarven";

Options usage_error(std::string what) {
    return {Action::usage_error,
            std::string(kProgram) + ": " + what + " (try '" + std::string(kProgram) + " --help')"};
}

bool write_all(std::FILE* stream, const std::string& text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    return std::fflush(stream) == 0 && written && !std::ferror(stream);
}

}  // namespace

Options parse_options(int argc, const char* const* argv) {
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i] ? argv[i] : "";
        if (!options_ended && arg == "--") {
            options_ended = true;
        } else if (!options_ended && (arg == "--help" || arg == "-h")) {
            return {Action::help, {}};
        } else if (!options_ended && (arg == "--version" || arg == "-V")) {
            return {Action::version, {}};
        } else if (!options_ended && arg.size() > 1 && arg[0] == '-') {
            return usage_error("unrecognized option '" + std::string(arg) + "'");
        } else {
            return usage_error("unexpected argument '" + std::string(arg) + "'");
        }
    }
    return {};
}

std::string help_text() {
    return "Usage: tarven [OPTION]\n"
           "Tell which Euro-Region a worked amateur-radio station belongs to, and from\n"
           "which date contacts with its country count, from its callsign and at most\n"
           "one follow-up answer; show any of the 242 Euro-Regions by its number, or\n"
           "page through the colour-coded list of all of them.\n"
           "\n"
           "Without an option the program runs in the terminal, which must have at least\n"
           "80 columns and 24 rows, and is driven from the keyboard; Ctrl+C ends it.\n"
           "\n"
           "  -h, --help     display this help and exit\n"
           "  -V, --version  output version information and exit\n"
           "\n"
           "Set NO_COLOR to a non-empty value to show the screens without colour.\n"
           "\n"
           "Exit status is 0 after the farewell, 130 after Ctrl+C, 2 for a usage error\n"
           "or when standard input or output is not a terminal, 1 when the terminal is\n"
           "lost.\n"
           "\n"
           "Report bugs to the TARVEN Tool maintainers, with the callsign and the\n"
           "answers typed. Full documentation: man tarven\n";
}

std::string version_text() {
    return "tarven (TARVEN Tool) " TARVEN_VERSION "\n"
           "Copyright (C) 2026 the TARVEN Tool maintainers.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

int answer_options(const Options& options, std::FILE* out, std::FILE* err) {
    switch (options.action) {
    case Action::run: return 0;
    case Action::help:
    case Action::version: {
        const std::string text = options.action == Action::help ? help_text() : version_text();
        if (write_all(out, text)) return 0;
        std::fprintf(err, "%s: write error\n", kProgram);
        return 1;
    }
    case Action::usage_error:
        write_all(err, options.error + "\n");
        return kExitUsage;
    }
    return kExitUsage;
}

bool colour_wanted(const char* no_color) { return no_color == nullptr || *no_color == '\0'; }

bool colour_wanted() { return colour_wanted(std::getenv("NO_COLOR")); }

}  // namespace tarven
