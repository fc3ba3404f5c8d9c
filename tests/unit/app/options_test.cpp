/*
 * Checks how the command line is turned into an action and what is printed when that action needs
 * no further work. parse_options fills an Options, and a table of command lines states which
 * action, error text, operands and settings each must give; separate tests cover the sheet size
 * limit and an empty argument vector. Options built by hand then go through answer_options, with
 * temporary files standing for stdout and stderr so that both the exit status and the bytes
 * written can be compared. The remaining tests fix the wording and layout of the help and version
 * texts and the effect of NO_COLOR on colour.
 */
#include "app/options.h"

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace tarven {
namespace {

// One command line and what parsing it must give. Rows are filled by position and may stop at the
// last field that differs from its default, so a row that sets answers must also spell out format,
// output and force. A new field belongs at the end, or every longer row shifts.
struct ParseCase {
    const char* name;
    std::vector<const char*> args;  // after the program name
    Action action;
    // The whole message as parse_options leaves it, prefix and hint included but without a
    // newline; empty for every action other than usage_error.
    std::string error;
    // Operands are expected exactly as typed and in order: "dl1abc" stays in lower case, and "-"
    // is kept as an operand.
    std::vector<std::string> operands = {};
    // The format after parsing, not the one typed: the rows for --needed expect tsv when no format
    // is given and even for --format=text, while -fjson stays json.
    Format format = Format::text;
    std::string output = {};
    bool force = false;
    std::vector<std::string> answers = {};
};

// The command line, as the test's parameter.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << "tarven";
    // An empty argument is printed as '' because it would otherwise vanish from the failure
    // message, as in the EmptyCall row.
    for (std::string_view arg : c.args) *os << ' ' << (arg.empty() ? "''" : arg);
}

// The rows register under the suite name Table/ParseOptions, so the plain TESTs named ParseOptions
// further down form a suite of their own and do not use this fixture.
class ParseOptions : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseOptions, DecidesTheAction) {
    const ParseCase& c = GetParam();
    std::vector<const char*> argv{"tarven"};
    // Builds the vector as main would receive it: program name, arguments, then a null pointer
    // that argc does not count. For {"-b", "DL1ABC"} the vector holds four pointers and argc is 3.
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    argv.push_back(nullptr);
    const Options options = parse_options(static_cast<int>(argv.size() - 1), argv.data());
    EXPECT_EQ(options.action, c.action);
    EXPECT_EQ(options.error, c.error);
    // After a usage error just the action and the message are fixed; the other fields may hold
    // whatever was parsed before the error, so rows for errors leave them out.
    if (c.action == Action::usage_error) return;
    EXPECT_EQ(options.operands, c.operands);
    EXPECT_EQ(options.format, c.format);
    EXPECT_EQ(options.output, c.output);
    EXPECT_EQ(options.force, c.force);
    EXPECT_EQ(options.answers, c.answers);
}

// Wraps a message in the prefix and hint that every usage error carries, so rows state the
// differing part alone. The result has no newline, since answer_options adds it when printing.
std::string usage(const std::string& what) { return "tarven: " + what + " (try 'tarven --help')"; }

// The lambda at the end makes each row's name part of the test name, for example
// Table/ParseOptions.DecidesTheAction/BatchWithAnOperand. GoogleTest therefore needs the names to
// be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseOptions,
    testing::Values(
        ParseCase{"NoArguments", {}, Action::run, ""},
        ParseCase{"DoubleDashAlone", {"--"}, Action::run, ""},
        ParseCase{"LongHelp", {"--help"}, Action::help, ""},
        ParseCase{"ShortHelp", {"-h"}, Action::help, ""},
        ParseCase{"LongVersion", {"--version"}, Action::version, ""},
        ParseCase{"ShortVersion", {"-V"}, Action::version, ""},
        // The first of --help and --version decides, as in GNU programs.
        ParseCase{"VersionBeforeHelp", {"--version", "--help"}, Action::version, ""},
        ParseCase{"HelpBeforeUnknownOption", {"--help", "--bogus"}, Action::help, ""},
        ParseCase{"HelpAfterACall", {"DL1ABC", "--help"}, Action::help, ""},
        ParseCase{"UnknownLongOption", {"--bogus"}, Action::usage_error, usage("unrecognized option '--bogus'")},
        ParseCase{"UnknownOptionBeforeHelp", {"--bogus", "--help"}, Action::usage_error,
                  usage("unrecognized option '--bogus'")},
        ParseCase{"UnknownShortOption", {"-x"}, Action::usage_error, usage("unrecognized option '-x'")},
        ParseCase{"UnknownShortOptionInAGroup", {"-bx"}, Action::usage_error, usage("unrecognized option '-x'")},
        // Long options may be abbreviated while they stay unambiguous.
        ParseCase{"AbbreviatedHelp", {"--he"}, Action::help, ""},
        ParseCase{"AbbreviatedVersion", {"--vers"}, Action::version, ""},
        ParseCase{"HelpWithAValue", {"--help=yes"}, Action::usage_error,
                  usage("option '--help' doesn't allow an argument")},
        ParseCase{"AbbreviationWithAValue", {"--bat=1"}, Action::usage_error,
                  usage("option '--batch' doesn't allow an argument")},
        // One call, with or without its answer.
        ParseCase{"Call", {"DL1ABC"}, Action::resolve, "", {"DL1ABC"}},
        ParseCase{"CallAndAnswer", {"dl1abc", "c"}, Action::resolve, "", {"dl1abc", "c"}},
        ParseCase{"OptionsAfterTheOperands", {"EI2ABC", "6", "--format=json"}, Action::resolve, "",
                  {"EI2ABC", "6"}, Format::json},
        ParseCase{"AbbreviatedFormat", {"--form", "tsv", "G3ABC"}, Action::resolve, "", {"G3ABC"}, Format::tsv},
        ParseCase{"NegativeAnswerAfterDoubleDash", {"--", "EI2ABC", "-1"}, Action::resolve, "", {"EI2ABC", "-1"}},
        ParseCase{"EmptyCall", {""}, Action::resolve, "", {""}},
        ParseCase{"HelpAfterDoubleDashIsACall", {"--", "--help"}, Action::resolve, "", {"--help"}},
        ParseCase{"ThreeOperands", {"G3ABC", "41", "x"}, Action::usage_error, usage("unexpected argument 'x'")},
        ParseCase{"FormatWithoutACall", {"-f", "json"}, Action::usage_error,
                  usage("--format needs a CALL, --batch, --report or --needed")},
        ParseCase{"UnknownFormat", {"--format=xml", "G3ABC"}, Action::usage_error,
                  usage("invalid format 'xml' (text, json, tsv, html or svg)")},
        ParseCase{"FormatWithoutItsValue", {"G3ABC", "--format"}, Action::usage_error,
                  usage("option '--format' requires an argument")},
        ParseCase{"ShortFormatWithoutItsValue", {"-bf"}, Action::usage_error, usage("option '-f' requires an argument")},
        // The batch reads standard input; short options combine.
        ParseCase{"Batch", {"--batch"}, Action::batch, ""},
        ParseCase{"BatchWithFormatCombined", {"-bfjson"}, Action::batch, "", {}, Format::json},
        ParseCase{"BatchWithFormatApart", {"-bf", "tsv"}, Action::batch, "", {}, Format::tsv},
        ParseCase{"BatchWithAnOperand", {"-b", "DL1ABC"}, Action::usage_error,
                  usage("--batch reads its calls from standard input: unexpected argument 'DL1ABC'")},
        // The logbook front ends take files; "-" is standard input.
        ParseCase{"Annotate", {"--annotate", "log.adi", "-"}, Action::annotate, "", {"log.adi", "-"}},
        ParseCase{"AnnotateInPlace", {"-ao", "log.adi", "log.adi"}, Action::annotate, "", {"log.adi"},
                  Format::text, "log.adi"},
        ParseCase{"AnnotateWithAFormat", {"-a", "-f", "json"}, Action::usage_error,
                  usage("--format does not go with --annotate")},
        ParseCase{"OutputWithoutAnnotate", {"-o", "x.adi", "G3ABC"}, Action::usage_error,
                  usage("--output goes with --annotate or --needed")},
        ParseCase{"EmptyOutputName", {"-a", "--output="}, Action::usage_error, usage("the output file name is empty")},
        // --force lets -o replace a read-only OUT; "--fo" could be it or --format.
        ParseCase{"ForcedOutput", {"-a", "--force", "-o", "log.adi", "log.adi"}, Action::annotate, "", {"log.adi"},
                  Format::text, "log.adi", true},
        ParseCase{"ForceWithoutOutput", {"-a", "--force", "log.adi"}, Action::usage_error,
                  usage("--force goes with --output")},
        ParseCase{"AmbiguousAbbreviation", {"-a", "--fo", "-o", "x.adi"}, Action::usage_error,
                  usage("option '--fo' is ambiguous; possibilities: '--format' '--force' '--forget'")},
        ParseCase{"Report", {"--report", "--format", "json"}, Action::report, "", {}, Format::json},
        ParseCase{"ReportAndBatch", {"-r", "-b"}, Action::usage_error,
                  usage("--batch, --annotate, --report and --needed cannot be combined")},
        // The answers sheet: --needed writes it, --answers reads it back.
        ParseCase{"Needed", {"--needed", "a.adi", "b.adi"}, Action::needed, "", {"a.adi", "b.adi"}, Format::tsv},
        ParseCase{"NeededAbbreviated", {"--n"}, Action::needed, "", {}, Format::tsv},
        ParseCase{"NeededShortToASheet", {"-no", "sheet.tsv", "log.adi"}, Action::needed, "", {"log.adi"},
                  Format::tsv, "sheet.tsv"},
        ParseCase{"NeededTextIsTsv", {"-n", "--format=text"}, Action::needed, "", {}, Format::tsv},
        ParseCase{"NeededAsJson", {"-n", "-fjson"}, Action::needed, "", {}, Format::json},
        ParseCase{"NeededAndReport", {"-n", "-r"}, Action::usage_error,
                  usage("--batch, --annotate, --report and --needed cannot be combined")},
        ParseCase{"NeededWithColour", {"-n", "--color=always"}, Action::usage_error,
                  usage("--color goes with --report")},
        ParseCase{"AnAbbreviationStaysAnnotate", {"--an", "log.adi"}, Action::annotate, "", {"log.adi"}},
        ParseCase{"AnnAbbreviatesAnnotate", {"--ann", "log.adi"}, Action::annotate, "", {"log.adi"}},
        // --a named --annotate alone before --answers came, and still does.
        ParseCase{"AStaysAnnotate", {"--a", "log.adi"}, Action::annotate, "", {"log.adi"}},
        ParseCase{"AnswersTwiceInOrder", {"-a", "--answers", "one.tsv", "--ans=two.tsv", "log.adi"},
                  Action::annotate, "", {"log.adi"}, Format::text, "", false, {"one.tsv", "two.tsv"}},
        ParseCase{"AnswersWithReport", {"-r", "--answers=s.tsv", "log.adi"}, Action::report, "", {"log.adi"},
                  Format::text, "", false, {"s.tsv"}},
        ParseCase{"AnswersWithBatch", {"-b", "--answers=s.tsv"}, Action::batch, "", {}, Format::text, "", false,
                  {"s.tsv"}},
        ParseCase{"AnswersWithACall", {"G3ABC", "--answers", "s.tsv"}, Action::resolve, "", {"G3ABC"},
                  Format::text, "", false, {"s.tsv"}},
        ParseCase{"AnswersFromStandardInput", {"-n", "--answers=-", "log.adi"}, Action::needed, "", {"log.adi"},
                  Format::tsv, "", false, {"-"}},
        ParseCase{"AnswersWithoutAnAction", {"--answers=s.tsv"}, Action::usage_error,
                  usage("--answers goes with --annotate, --report, --needed, --batch or a CALL")},
        ParseCase{"AnswersWithoutItsValue", {"-a", "--answers"}, Action::usage_error,
                  usage("option '--answers' requires an argument")},
        ParseCase{"EmptyAnswersName", {"-a", "--answers="}, Action::usage_error,
                  usage("the answers file name is empty")},
        ParseCase{"AnswersAndLogBothOnStandardInput", {"-a", "--answers=-"}, Action::usage_error,
                  usage("--answers - reads standard input, which holds the log here")},
        ParseCase{"AnswersAndLogDashOnStandardInput", {"-r", "--answers=-", "a.adi", "-"}, Action::usage_error,
                  usage("--answers - reads standard input, which holds the log here")},
        ParseCase{"AnswersAndCallsOnStandardInput", {"-b", "--answers=-"}, Action::usage_error,
                  usage("--answers - reads standard input, which holds the calls here")},
        ParseCase{"AnswersFromStandardInputTwice", {"G3ABC", "--answers=-", "--answers=-"}, Action::usage_error,
                  usage("--answers - can be given once")},
        ParseCase{"MaxSheetWithoutAFrontEnd", {"--max-sheet=1G"}, Action::usage_error,
                  usage("--max-sheet goes with --annotate, --report, --needed, --batch or a CALL")},
        ParseCase{"MaxSheetNotASize", {"-n", "--max-sheet=1T"}, Action::usage_error,
                  usage("invalid --max-sheet '1T' (a size such as 64M, 1G)")}),
    [](const auto& info) { return std::string(info.param.name); });

// The suffixes K, M and G count in powers of 1024 and are taken in either case, a bare number is
// in bytes, and the value may follow "=" or stand as the next argument. Without the option the
// limit is 64 MiB, which the first row checks.
TEST(ParseOptions, MaxSheetTakesASizeAndMStillNamesMode) {
    struct Case {
        std::vector<const char*> args;
        // Must be wider than 32 bits: 5g is 5 * 2^30 = 5368709120, above the 32-bit maximum of
        // 4294967295.
        std::uint64_t size;
    };
    // The program name is part of args here, unlike in ParseCase, so the vector's size is already
    // argc. The shifted constants are widened before the shift, as an int would overflow for the 5
    // GiB row.
    const Case cases[] = {
        {{"tarven", "-n"}, std::uint64_t{64} << 20},
        {{"tarven", "-n", "--max-sheet=1000"}, 1000},
        {{"tarven", "-n", "--max-sheet", "2K"}, 2048},
        {{"tarven", "-r", "--max-sheet=3m"}, std::uint64_t{3} << 20},
        {{"tarven", "-b", "--max-s=1G"}, std::uint64_t{1} << 30},
        {{"tarven", "--max-sheet=5g", "G3ABC"}, std::uint64_t{5} << 30},
    };
    for (const Case& c : cases) {
        const Options o = parse_options(static_cast<int>(c.args.size()), c.args.data());
        EXPECT_NE(o.action, Action::usage_error) << o.error;
        EXPECT_EQ(o.max_sheet, c.size) << c.args.back();
    }
    // --m named --mode alone before --max-sheet came, and still does.
    const char* mode[] = {"tarven", "-n", "--m=cw"};
    const Options o = parse_options(3, mode);
    EXPECT_EQ(o.action, Action::needed) << o.error;
    // The action alone would not show which option --m was taken for. An active filter shows that
    // "cw" was accepted as a mode, not tried as a sheet size.
    EXPECT_TRUE(o.views.filter.active());
}

// With argc 0 there is not even a program name, and argv may be null, so parsing must decide
// without reading argv[0]. The result is the same as for a bare "tarven".
TEST(ParseOptions, EmptyArgumentVectorRuns) {
    EXPECT_EQ(parse_options(0, nullptr).action, Action::run);
}

TEST(OptionTexts, HelpFollowsTheGnuLayout) {
    const std::string help = help_text();
    // Searching backwards from position 0 can match at position 0 alone, so this tests for a
    // prefix.
    EXPECT_EQ(help.rfind("Usage: tarven [OPTION]\n", 0), 0u) << help;
    // The newline at the front pins the entry to the start of a line, and the one at the end shows
    // that nothing follows the description.
    EXPECT_NE(help.find("\n  -h, --help           display this help and exit\n"), std::string::npos);
    EXPECT_NE(help.find("\n  -V, --version        output version information and exit\n"), std::string::npos);
    // Every exit status is documented.
    for (const char* status : {"\n  0    ", "\n  1    ", "\n  2    ", "\n  3    ", "\n  130  "})
        EXPECT_NE(help.find(status), std::string::npos) << status;
    EXPECT_NE(help.find("NO_COLOR"), std::string::npos);
    // Every option is named, and the abbreviations that stay unambiguous.
    for (const char* option : {"--batch", "--annotate", "--output", "--force", "--report", "--needed", "--answers",
                               "--format", "--color", "--an is", "--ans is", "--max-sheet"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    EXPECT_NE(help.find("Report bugs"), std::string::npos);
    // The width check below measures lines that end in a newline, so a last line without one would
    // go unmeasured.
    EXPECT_EQ(help.back(), '\n');
    // Fits an 80-column terminal.
    std::size_t start = 0;
    // Each pass measures from start to the next newline, which is not counted: the usage line runs
    // from 0 to 22, is 22 long, and the next line starts at 23. Lengths are in bytes, so a
    // character outside ASCII counts more than once.
    for (std::size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
}

TEST(OptionTexts, VersionStartsWithNameAndNumber) {
    const std::string version = version_text();
    // TARVEN_VERSION has to be a string literal, because it is joined to its neighbours at compile
    // time.
    EXPECT_EQ(version.rfind("tarven (TARVEN Tool) " TARVEN_VERSION "\nCopyright (C) ", 0), 0u) << version;
    EXPECT_NE(version.find("\nLicense MIT"), std::string::npos) << version;
    // Pins the number itself, so raising the version means changing this line too.
    EXPECT_EQ(std::string(TARVEN_VERSION), "1.0.0");
}

// Leaves every other setting at its default, which lets the tests below reach answer_options
// without going through the parser.
Options only(Action action) {
    Options o;
    o.action = action;
    return o;
}

// What answer_options wrote to a stream and returned.
struct Answered {
    int status;
    std::string out;
    std::string err;
};

// Reads the whole stream from its start. The rewind also makes the switch from writing to reading
// valid, which stdio requires on a shared stream. The file stays open and still belongs to the
// caller.
std::string contents(std::FILE* f) {
    std::rewind(f);
    std::string text;
    // ch is an int so that a byte of 0xFF is not mistaken for EOF.
    for (int ch; (ch = std::fgetc(f)) != EOF;) text += static_cast<char>(ch);
    return text;
}

// Runs answer_options on two temporary files and returns what each received. Both must be read
// before they are closed, because closing a tmpfile deletes it.
Answered answer(const Options& options) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status = answer_options(options, out, err);
    Answered a{status, contents(out), contents(err)};
    std::fclose(out);
    std::fclose(err);
    return a;
}

TEST(AnswerOptions, HelpAndVersionGoToStdoutUsageErrorsToStderr) {
    const Answered help = answer(only(Action::help));
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, help_text());
    EXPECT_EQ(help.err, "");

    const Answered version = answer(only(Action::version));
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, version_text());
    EXPECT_EQ(version.err, "");

    Options usage_error = only(Action::usage_error);
    // Set by hand in the form the parser produces, without a newline; the expected output below
    // ends in one.
    usage_error.error = "tarven: unexpected argument 'x' (try 'tarven --help')";
    const Answered bad = answer(usage_error);
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err, "tarven: unexpected argument 'x' (try 'tarven --help')\n");

    // What was typed is quoted with its control characters shown.
    usage_error.error = "tarven: unexpected argument '\x1B]0;x\x07\xC2\x85' (try 'tarven --help')";
    // Escapes are written as a backslash, x and two upper-case digits. The bytes C2 85 are the
    // UTF-8 form of the single control character U+0085, so they come out as one \x85 and not as
    // two escapes.
    EXPECT_EQ(answer(usage_error).err, "tarven: unexpected argument '\\x1B]0;x\\x07\\x85' (try 'tarven --help')\n");
}

TEST(AnswerOptions, HelpThatCannotBeWrittenFails) {
    // On Linux this device opens normally but refuses every write with "no space left". As stdio
    // buffers output, the error may not appear until a flush, so success cannot be judged from the
    // print calls alone.
    std::FILE* full = std::fopen("/dev/full", "w");
    if (full == nullptr) GTEST_SKIP() << "no /dev/full on this system";
    std::FILE* err = std::tmpfile();
    // Status 1 tells a failed write apart from the 2 of a usage error. The message goes to a
    // separate stream that still works, so it can be read back.
    EXPECT_EQ(answer_options(only(Action::help), full, err), 1);
    EXPECT_EQ(contents(err), "tarven: write error\n");
    std::fclose(full);
    std::fclose(err);
}

struct ColourCase {
    // nullptr stands for a variable that is not set, which must give the same answer as one set to
    // the empty string.
    const char* no_color;
    bool wanted;
};

// The value's meaning is not looked at: "0" and "no" turn colour off just as "1" does.
TEST(ColourWanted, OnlyANonEmptyNoColorTurnsColourOff) {
    for (const ColourCase& c : {ColourCase{nullptr, true}, ColourCase{"", true}, ColourCase{"1", false},
                                ColourCase{"0", false}, ColourCase{"no", false}})
        EXPECT_EQ(colour_wanted(c.no_color), c.wanted) << (c.no_color ? c.no_color : "(unset)");
}

// Covers the form without an argument, which looks NO_COLOR up itself. The test changes the
// environment of the whole process and leaves the variable unset for tests that run after it.
TEST(ColourWanted, ReadsTheEnvironment) {
    ASSERT_EQ(setenv("NO_COLOR", "1", 1), 0);
    EXPECT_FALSE(colour_wanted());
    ASSERT_EQ(unsetenv("NO_COLOR"), 0);
    EXPECT_TRUE(colour_wanted());
}

}  // namespace
}  // namespace tarven
