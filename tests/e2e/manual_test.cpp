// The manual page: groff formats it without a warning, and it documents
// what the program's own help and version say.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/options.h"
#include "e2e/run_command.h"

namespace tarven::test {
namespace {

// Checks the manual's source in the source tree against groff and against the text the program
// prints about itself. manual_source() reads the page, section() cuts out one part of it, and
// roff() turns an option into its escaped spelling so that it can be searched for. The options
// looked for in the synopsis are taken from help_text(), so a new one in the help must also be
// added to the manual.
const std::filesystem::path kManual = std::filesystem::path(TARVEN_SOURCE_DIR) / "doc" / "tarven.1";

// A file that cannot be opened gives an empty string, not an error, so a caller should check for
// that first.
std::string manual_source() {
    std::ifstream in(kManual);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text of one section, from its .SH line to the next.
std::string section(const std::string& source, const std::string& heading) {
    // The newline makes the heading match whole, not as the start of a longer one.
    const std::size_t start = source.find(".SH " + heading + "\n");
    if (start == std::string::npos) return "";
    return source.substr(start, source.find("\n.SH ", start + 1) - start);
}

// The option as the manual writes it, hyphens escaped.
std::string roff(const std::string& option) {
    std::string escaped;
    // "--help" becomes "\-\-help".
    for (char c : option) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
    return escaped;
}

TEST(Manual, GroffFormatsItWithoutWarnings) {
    const CommandResult r = run_command({"groff", "-ww", "-man", "-Tutf8", kManual.string()});
    ASSERT_TRUE(r.started) << "groff is not installed (scripts/deps.sh --tests installs groff-base)";
    EXPECT_EQ(r.status, 0);
    // groff can warn and still exit with 0, so the empty error stream is the real check.
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("TARVEN"), std::string::npos);
}

TEST(Manual, HasTheUsualSectionsAndThisVersion) {
    const std::string source = manual_source();
    ASSERT_FALSE(source.empty()) << kManual;
    for (const char* heading : {".SH NAME\n", ".SH SYNOPSIS\n", ".SH DESCRIPTION\n", ".SH USAGE\n", ".SH KEYS\n",
                                ".SH OPTIONS\n", ".SH \"EXIT STATUS\"\n", ".SH ENVIRONMENT\n", ".SH FILES\n",
                                ".SH BUGS\n", ".SH AUTHOR\n", ".SH COPYRIGHT\n"})
        EXPECT_NE(source.find(heading), std::string::npos) << heading;
    // The version is joined to its neighbours by the preprocessor, so TARVEN_VERSION must be a
    // string literal.
    EXPECT_NE(source.find("\"TARVEN Tool " TARVEN_VERSION "\""), std::string::npos)
        << "the .TH line names another version";
}

TEST(Manual, DocumentsEveryOptionOfTheHelp) {
    const std::string source = manual_source();
    const std::string help = help_text();
    for (const char* option : {"--help", "-h", "--version", "-V"}) {
        // Fails if the list here names an option the help no longer has.
        ASSERT_NE(help.find(option), std::string::npos) << option;
        EXPECT_NE(source.find(roff(option)), std::string::npos) << option;
    }
    for (const char* status : {"\n.B 0\n", "\n.B 1\n", "\n.B 2\n", "\n.B 130\n"})
        EXPECT_NE(source.find(status), std::string::npos) << status;
    for (const char* variable : {"TERM", "ESCDELAY", "NO_COLOR", "LC_ALL", "LANG", "ALSA"})
        EXPECT_NE(source.find(variable), std::string::npos) << variable;
}

TEST(Manual, SynopsisHasTheShortFormOfEveryOption) {
    // The help lists each option as "  -x, --long".
    std::vector<std::string> short_forms;
    std::istringstream lines(help_text());
    for (std::string line; std::getline(lines, line);)
        if (line.size() > 6 && line.compare(0, 3, "  -") == 0 && line.compare(4, 4, ", --") == 0)
            short_forms.push_back(line.substr(2, 2));
    // Guards against a change in the help's layout, which would leave the list empty and let the
    // test pass without checking anything.
    ASSERT_GE(short_forms.size(), 2u) << help_text();

    const std::string synopsis = section(manual_source(), "SYNOPSIS");
    ASSERT_FALSE(synopsis.empty());
    // "\-f" standing alone, not as the tail of a long form such as "\-\-format".
    auto lists = [&synopsis](const std::string& option) {
        const std::string written = roff(option);
        // In "\-\-format" the hit for "\-f" is at index 2 with "\-" just before it, so the search
        // goes on.
        for (std::size_t at = synopsis.find(written); at != std::string::npos; at = synopsis.find(written, at + 1))
            if (at < 2 || synopsis.compare(at - 2, 2, "\\-") != 0) return true;
        return false;
    };
    for (const std::string& option : short_forms)
        EXPECT_TRUE(lists(option)) << option << " is missing from the synopsis";
}

}  // namespace
}  // namespace tarven::test
