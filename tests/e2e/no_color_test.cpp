// NO_COLOR: set and not empty, the screens come without colour and are
// otherwise the same.
#include <gtest/gtest.h>
#include <string>

#include "support/pty_harness.h"

namespace tarven::test {
namespace {

struct NoColorCase {
    const char* value;  // nullptr: NO_COLOR not set
    bool coloured;
};

TEST(NoColor, NonEmptyValueShowsTheMenuWithoutColour) {
    for (const NoColorCase& c : {NoColorCase{nullptr, true}, NoColorCase{"", true}, NoColorCase{"1", false}}) {
        SCOPED_TRACE(c.value ? std::string("NO_COLOR='") + c.value + "'" : std::string("NO_COLOR unset"));
        PtyOptions options;
        if (c.value) options.env.emplace_back("NO_COLOR", c.value);
        PtySession s(options);
        ASSERT_TRUE(s.wait_for_text("Choose an option: ", 8)) << s.screen_text();
        s.wait_settled();
        EXPECT_EQ(s.row_text(4), "       1 - ER Search");
        const ScreenCell title = s.cell(1, 15);   // bright white
        const ScreenCell choice = s.cell(4, 8);   // light magenta
        if (c.coloured) {
            EXPECT_EQ(title.pc_colour, 15);
            EXPECT_EQ(choice.pc_colour, 13);
        } else {
            EXPECT_EQ(title.index, -1);
            EXPECT_EQ(choice.index, -1);
            EXPECT_FALSE(title.bold);
            EXPECT_FALSE(choice.bold);
            // No colour sequence was sent at all.
            EXPECT_EQ(s.output().find("\x1b[3"), std::string::npos);
            EXPECT_EQ(s.output().find("\x1b[9"), std::string::npos);
        }
        s.type("3\r");
        const ExitStatus end = s.wait_exit();
        EXPECT_TRUE(end.exited);
        EXPECT_EQ(end.code, 0);
    }
}

}  // namespace
}  // namespace tarven::test
