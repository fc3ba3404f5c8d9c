// --color=WHEN on the command line, and the choice it makes with the
// terminal, NO_COLOR and TERM.
#include "app/options.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tarven {
namespace {

// Builds argv as main() would get it: the program name goes in front and a null pointer behind,
// and the count leaves the null out, so two words become four pointers and a count of 3. The list
// is taken by value, so a case's own args stay as written and args.back() in a failure message
// still names its last word.
Options parsed(std::vector<const char*> args) {
    args.insert(args.begin(), "tarven");
    args.push_back(nullptr);
    return parse_options(static_cast<int>(args.size() - 1), args.data());
}

std::string usage(const std::string& what) { return "tarven: " + what + " (try 'tarven --help')"; }

TEST(ColorOption, ReadsWhenForTheReport) {
    struct Case {
        std::vector<const char*> args;
        ColourChoice colour;
    };
    // With no option the choice is automatic. Of two options the last one counts, so never
    // followed by auto gives automatic. The value may also be the next word, and --col is taken as
    // short for --color.
    for (const Case& c : {Case{{"--report"}, ColourChoice::automatic},
                          Case{{"--report", "--color=always"}, ColourChoice::always},
                          Case{{"-r", "--color", "never", "log.adi"}, ColourChoice::never},
                          Case{{"--color=never", "--color=auto", "-r"}, ColourChoice::automatic},
                          Case{{"-r", "--col=always"}, ColourChoice::always}}) {
        const Options o = parsed(c.args);
        EXPECT_EQ(o.action, Action::report) << o.error;
        EXPECT_EQ(o.colour, c.colour) << c.args.back();
    }
}

TEST(ColorOption, RefusesOtherWordsAndOtherActions) {
    struct Case {
        std::vector<const char*> args;
        std::string error;
    };
    // The first two cases fail on the value itself, the other three on the action: always and
    // never are good words, yet they are refused with a call, with --annotate and with no action
    // at all.
    for (const Case& c :
         {Case{{"-r", "--color=yes"}, usage("invalid colour choice 'yes' (auto, always or never)")},
          Case{{"-r", "--color"}, usage("option '--color' requires an argument")},
          Case{{"--color=always", "DL1ABC"}, usage("--color goes with --report")},
          Case{{"--annotate", "--color=never"}, usage("--color goes with --report")},
          Case{{"--color=never"}, usage("--color goes with --report")}}) {
        const Options o = parsed(c.args);
        EXPECT_EQ(o.action, Action::usage_error) << c.args.back();
        EXPECT_EQ(o.error, c.error);
    }
}

TEST(ColorOption, AlwaysAndNeverOverrideNoColorAndTheTerminal) {
    struct Case {
        ColourChoice choice;
        bool terminal;
        // A null pointer means the variable is not set, which is why the failure text below tests
        // for null before it streams either string.
        const char* no_color;
        const char* term;
        bool colour;
    };
    using C = ColourChoice;
    for (const Case& c : {
             // Each automatic row that expects no colour differs from this first row in one thing,
             // so each condition is shown to be enough alone. The always rows keep colour with
             // several conditions against it at once, and the never row drops it with none against
             // it.
             Case{C::automatic, true, nullptr, "xterm", true},
             Case{C::automatic, true, "", "xterm", true},
             Case{C::automatic, true, "1", "xterm", false},
             Case{C::automatic, false, nullptr, "xterm", false},
             Case{C::automatic, true, nullptr, "dumb", false},
             Case{C::automatic, true, nullptr, nullptr, false},
             Case{C::always, false, "1", "dumb", true},
             Case{C::always, true, "1", nullptr, true},
             Case{C::never, true, nullptr, "xterm", false},
         })
        EXPECT_EQ(colour_chosen(c.choice, c.terminal, c.no_color, c.term), c.colour)
            << static_cast<int>(c.choice) << " " << c.terminal << " " << (c.no_color ? c.no_color : "(unset)") << " "
            << (c.term ? c.term : "(unset)");
}

}  // namespace
}  // namespace tarven
