// The report's view options on the command line: their values, what they
// do not go with, and the abbreviations that still name the earlier options.
#include "app/options.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tarven {
namespace {

// Runs command lines through parse_options and looks at the Options that come back: the action,
// the report's views, the operands and the error text. The helper puts the program's name in front
// and a null pointer at the end, so each test lists just what a user would type. One test reads
// good values, one checks that bad values and bad combinations end in usage_error, one asks
// light_background directly, and the last pins which option a shortened name selects. No state is
// shared: every call of the helper builds its own argument array.
Options parse(std::vector<const char*> args) {
    args.insert(args.begin(), "tarven");
    // Counted before the null pointer is added, so that argc leaves it out and the element at argc
    // is null, as main's argv has it.
    const int argc = static_cast<int>(args.size());
    args.push_back(nullptr);
    return parse_options(argc, args.data());
}

TEST(ViewOptions, ReadIntoTheReportsViews) {
    // Both ways of giving a value are mixed on purpose, --band=20M,40m in one argument and --mode
    // cw,FT8 in two, and so are upper and lower case.
    const Options o = parse({"--report", "--band=20M,40m", "--mode", "cw,FT8", "--since", "2024-01-01",
                             "--until=2024-12-31", "--confirmed-by", "eqsl,dcl", "--by", "mode", "log.adi"});
    // A refused line stops the test here and prints the parser's own reason, instead of failing on
    // every field below.
    ASSERT_EQ(o.action, Action::report) << o.error;
    EXPECT_EQ(o.views.filter.bands.size(), 2u);
    // Of cw,FT8 only FT8 may stand in modes; cw leaves no name there.
    EXPECT_EQ(o.views.filter.modes, (std::vector<std::string_view>{"FT8"}));
    EXPECT_EQ(o.views.filter.groups, 1u);
    EXPECT_EQ(o.views.filter.since, (Date{2024, 1, 1}));
    EXPECT_EQ(o.views.filter.until, (Date{2024, 12, 31}));
    // The sources are bits joined into one mask. Equality also demands that nothing besides the
    // two named is set.
    EXPECT_EQ(o.views.confirmed_by, kByEqsl | kByDcl);
    EXPECT_EQ(o.views.by, ViewBy::mode);
    EXPECT_EQ(o.operands, (std::vector<std::string>{"log.adi"}));

    // Nothing given: the report as it always was.
    const Options plain = parse({"--report"});
    EXPECT_FALSE(plain.views.filter.active());
    EXPECT_EQ(plain.views.confirmed_by, kDefaultConfirmations);
    EXPECT_EQ(plain.views.by, ViewBy::none);
    EXPECT_FALSE(plain.views.qsl_wanted);

    EXPECT_EQ(parse({"-r", "--format=html"}).format, Format::html);
    EXPECT_EQ(parse({"-r", "-f", "svg"}).format, Format::svg);
    EXPECT_TRUE(parse({"-r", "--qsl-wanted", "-f", "tsv"}).views.qsl_wanted);
    // The sheet of waiting calls takes the filters.
    const Options needed = parse({"--needed", "--band=20m", "--since=2024-01-01", "--station=dl1abc", "log.adi"});
    ASSERT_EQ(needed.action, Action::needed) << needed.error;
    EXPECT_EQ(needed.views.filter.bands.size(), 1u);
    // The station typed as dl1abc comes back in upper case.
    EXPECT_EQ(needed.views.filter.stations, (std::vector<std::string>{"DL1ABC"}));
    // A submode is a filter of its own; the terminal's background a choice.
    const Options ft4 = parse({"-r", "--mode=FT4", "--background=light"});
    ASSERT_EQ(ft4.action, Action::report) << ft4.error;
    // FT8 above went into modes; FT4 must go into submodes and leave modes empty, or the filter
    // would ask for something else.
    EXPECT_EQ(ft4.views.filter.submodes, (std::vector<std::string_view>{"FT4"}));
    EXPECT_TRUE(ft4.views.filter.modes.empty());
    EXPECT_EQ(ft4.background, Background::light);
    EXPECT_EQ(parse({"-r"}).background, Background::automatic);
    // The page shows the matrix and the list at once.
    EXPECT_EQ(parse({"-r", "--qsl-wanted", "--by=band", "-f", "html"}).action, Action::report);
}

TEST(ViewOptions, WrongValuesAndWrongCompanyAreUsageErrors) {
    struct Case {
        std::vector<const char*> args;
        // Needs only to occur somewhere in the error, so a case can quote the part that matters:
        // 'yesterday' is matched without the hint on the format that follows.
        const char* says;
    };
    // Some lines fail by a single value: an unknown band, the empty item between the commas of
    // 20m,,40m, the 30th of February. Others hold good values that do not go together: 2024-02-01
    // and 2024-01-31 are both dates, but the end lies before the start.
    const Case cases[] = {
        {{"-r", "--band", "21m"}, "unknown band '21m'"},
        {{"-r", "--band", "20m,,40m"}, "an empty band"},
        {{"-r", "--station", "DL1 ABC"}, "--station: 'DL1 ABC' is not a call"},
        {{"-a", "--station", "DL1ABC"}, "--station goes with --report or --needed"},
        {{"-r", "--background", "grey"}, "invalid background 'grey' (light, dark or auto)"},
        {{"-n", "--background", "light"}, "--background goes with --report"},
        {{"-r", "--mode", "morse"}, "unknown mode 'morse'"},
        {{"-r", "--since", "2024-02-30"}, "--since: '2024-02-30' is not a date (YYYY-MM-DD)"},
        {{"-r", "--until", "yesterday"}, "--until: 'yesterday' is not a date"},
        {{"-r", "--since", "2024-02-01", "--until", "2024-01-31"}, "--until is before --since"},
        {{"-r", "--confirmed-by", "paper"}, "unknown confirmation 'paper'"},
        {{"-r", "--by", "year"}, "invalid --by 'year' (band or mode)"},
        {{"-r", "--by", "band", "--qsl-wanted"}, "--by does not go with --qsl-wanted"},
        {{"-r", "--by", "mode", "--qsl-wanted", "-f", "json"}, "--by does not go with --qsl-wanted"},
        {{"-r", "-f", "svg", "--by", "band"}, "--format=svg is the tile picture alone"},
        {{"-a", "--band", "20m"}, "go with --report or --needed"},
        {{"-n", "--by", "band"}, "--by and --qsl-wanted go with --report"},
        {{"-n", "--confirmed-by", "eqsl"}, "--by and --qsl-wanted go with --report"},
        {{"--qsl-wanted", "DL1ABC"}, "go with --report"},
        {{"-f", "html", "DL1ABC"}, "--format=html and --format=svg go with --report"},
        {{"-b", "-f", "svg"}, "--format=html and --format=svg go with --report"},
    };
    for (const Case& c : cases) {
        const Options o = parse(c.args);
        EXPECT_EQ(o.action, Action::usage_error) << c.says;
        EXPECT_NE(o.error.find(c.says), std::string::npos) << o.error;
    }
}

// --b and --ba named --batch, --co --color, before --band, --by and
// --confirmed-by came: they still do. The newer ones take more letters.
// COLORFGBG's background last; light for 7 and 9..15 as rxvt and vim read it.
TEST(ViewOptions, TheBackgroundIsAsChosenElseAsTheTerminalSays) {
    struct Case {
        Background choice;
        // Null stands for a variable that is not set.
        const char* colorfgbg;
        bool light;
    };
    // An automatic choice takes the text after the last semicolon, which must be a whole number:
    // "0;default;15" is light by its 15, "0;150" is not cut down to 15, and "15" without a
    // semicolon counts as dark, like an unset variable. A choice of light or dark wins over the
    // variable, so light stays light with "15;0".
    const Case cases[] = {
        {Background::automatic, nullptr, false}, {Background::automatic, "0;15", true},
        {Background::automatic, "15;0", false},  {Background::automatic, "0;default;15", true},
        {Background::automatic, "0;7", true},    {Background::automatic, "7;8", false},
        {Background::automatic, "0;", false},    {Background::automatic, "15", false},
        {Background::automatic, "0;x", false},   {Background::automatic, "0;150", false},
        {Background::light, "15;0", true},       {Background::dark, "0;15", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(light_background(c.choice, c.colorfgbg), c.light) << (c.colorfgbg ? c.colorfgbg : "(unset)");
}

TEST(ViewOptions, EarlierAbbreviationsStillNameTheirOptions) {
    struct Case {
        std::vector<const char*> args;
        Action action;
    };
    // --b also begins --band, --by and --background, so a plain rule of unique prefixes would
    // refuse it. --ban and --con are the first lengths that tell --band from --batch and
    // --confirmed-by from --color. A new long option that shares such a beginning must leave these
    // lines as they are.
    const Case cases[] = {
        {{"--b"}, Action::batch},
        {{"--ba"}, Action::batch},
        {{"--bat"}, Action::batch},
        {{"--an", "log.adi"}, Action::annotate},
        {{"--a", "log.adi"}, Action::annotate},
        {{"--rep", "--co=never"}, Action::report},
        {{"--r", "--ban", "20m"}, Action::report},
        {{"--r", "--by", "band"}, Action::report},
        {{"--r", "--con", "lotw"}, Action::report},
        {{"--r", "--qsl"}, Action::report},
        {{"--r", "--m", "cw", "--s", "2024-01-01", "--u", "2024-02-01"}, Action::report},
        // A value is not an option, whatever it looks like.
        {{"--r", "--band", "20m", "--", "--b"}, Action::report},
    };
    for (const Case& c : cases) {
        const Options o = parse(c.args);
        EXPECT_EQ(o.action, c.action) << c.args.front() << " " << o.error;
    }
    // The action shows only that the line was accepted, not which option a short name chose. The
    // values settle it: --co must reach the colour, --ban the band filter and --con the
    // confirmations.
    EXPECT_EQ(parse({"--rep", "--co=never"}).colour, ColourChoice::never);
    EXPECT_EQ(parse({"--r", "--ban", "20m"}).views.filter.bands.size(), 1u);
    EXPECT_EQ(parse({"--r", "--con", "lotw"}).views.confirmed_by, kByLotw);
    // After "--" the same text that names --batch elsewhere is an operand.
    EXPECT_EQ(parse({"--r", "--band", "20m", "--", "--b"}).operands, (std::vector<std::string>{"--b"}));
    // --b= with a value: --batch takes none.
    EXPECT_NE(parse({"--b=20m"}).error.find("'--batch' doesn't allow an argument"), std::string::npos)
        << parse({"--b=20m"}).error;
}

}  // namespace
}  // namespace tarven
