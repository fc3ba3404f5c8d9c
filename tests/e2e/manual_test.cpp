// The manual page: groff formats it without a warning, and it documents
// what the program's own help and version say.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/options.h"
#include "e2e/run_command.h"

namespace tarven::test {
namespace {

const std::filesystem::path kManual = std::filesystem::path(TARVEN_SOURCE_DIR) / "doc" / "tarven.1";

std::string manual_source() {
    std::ifstream in(kManual);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool have_program(const std::string& name) {
    return run_command({"sh", "-c", "command -v " + name}).status == 0;
}

TEST(Manual, GroffFormatsItWithoutWarnings) {
    if (!have_program("groff")) GTEST_SKIP() << "groff is not installed (package groff-base)";
    const CommandResult r = run_command({"groff", "-ww", "-man", "-Tutf8", kManual.string()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("TARVEN"), std::string::npos);
}

TEST(Manual, HasTheUsualSectionsAndThisVersion) {
    const std::string source = manual_source();
    ASSERT_FALSE(source.empty()) << kManual;
    for (const char* section : {".SH NAME\n", ".SH SYNOPSIS\n", ".SH DESCRIPTION\n", ".SH USAGE\n", ".SH KEYS\n",
                                ".SH OPTIONS\n", ".SH \"EXIT STATUS\"\n", ".SH ENVIRONMENT\n", ".SH FILES\n",
                                ".SH BUGS\n", ".SH AUTHOR\n"})
        EXPECT_NE(source.find(section), std::string::npos) << section;
    EXPECT_NE(source.find("\"TARVEN Tool " TARVEN_VERSION "\""), std::string::npos)
        << "the .TH line names another version";
}

TEST(Manual, DocumentsEveryOptionOfTheHelp) {
    const std::string source = manual_source();
    const std::string help = help_text();
    for (const char* option : {"--help", "-h", "--version", "-V"}) {
        ASSERT_NE(help.find(option), std::string::npos) << option;
        std::string roff;  // the option as the manual writes it, hyphens escaped
        for (const char* p = option; *p; ++p) roff += *p == '-' ? std::string("\\-") : std::string(1, *p);
        EXPECT_NE(source.find(roff), std::string::npos) << option;
    }
    for (const char* status : {"\n.B 0\n", "\n.B 1\n", "\n.B 2\n", "\n.B 130\n"})
        EXPECT_NE(source.find(status), std::string::npos) << status;
    for (const char* variable : {"TERM", "ESCDELAY", "NO_COLOR", "LC_ALL", "LANG", "ALSA"})
        EXPECT_NE(source.find(variable), std::string::npos) << variable;
}

}  // namespace
}  // namespace tarven::test
