// The screen the program leaves behind is exactly its last screen: every
// row, character and colour where the model has it, the black background
// across the whole 80x25 screen as during the session, and the cursor in
// the model's place, even after screens that scrolled.
#include <gtest/gtest.h>
#include <string>
#include <tuple>

#include "text/cp850.h"
#include "support/pty_harness.h"
#include "support/scenario.h"

namespace tarven::test {
namespace {

struct Session {
    const char* name;
    std::string keys;  // "\r" is Enter, "\x03" Ctrl+C
};
void PrintTo(const Session& s, std::ostream* os) { *os << s.name; }

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int n = 0; n < times; ++n) out += text;
    return out;
}

const Session kSessions[] = {
    {"menu", "3\r"},
    {"ireland_retries_to_row_24", "1\rEI2ABC\r0\r-1\r27\r\r18\rn\r"},
    {"spain_refusal", "1\rEA1ABC\r28\r33\rn\r"},
    {"greece_refusal", "1\rSV8ABC\r51\r52\rn\r"},
    {"czech_refusal", "1\rOK1ABC\rI\ra\rn\r"},
    {"lookup_redo", "2\rabc\r45\rn\r"},
    {"many_redos", repeated("x\r", 12) + "3\r"},
    {"break", "1\rdl1\x03"},
};

// The last screen as the model holds it, from the program over the
// scripted terminal.
ScreenModel model_after(const std::string& keys) {
    testing::Scenario s;
    for (char ch : keys) {
        if (ch == '\r') {
            s.press(Key::Kind::enter);
        } else if (ch == '\x03') {
            s.press(Key::Kind::interrupt);
        } else {
            s.terminal.press(Key::character(static_cast<unsigned char>(ch)));
        }
    }
    s.run();
    return s.screen();
}

// The farewell's clock values differ between the two runs: only their
// labels are compared.
int compared_columns(const ScreenModel& model, int row) {
    const std::string text = model.row_text(row);
    for (const char* label : {"Date (mm-dd-yyyy): ", "Local time:        "})
        if (text.rfind(label, 0) == 0) return static_cast<int>(std::string(label).size());
    return kColumns;
}

class ScreenLeftBehind : public ::testing::TestWithParam<std::tuple<Session, const char*>> {};

TEST_P(ScreenLeftBehind, IsExactlyTheLastScreen) {
    const auto& [session, term] = GetParam();
    const ScreenModel want = model_after(session.keys);

    PtyOptions options;
    options.term = term;
    PtySession s(options);
    ASSERT_TRUE(s.wait_for_text("Choose an option: ", 8)) << s.screen_text();
    // A Ctrl+C comes once what was typed before it has been taken (it
    // would jump the queue otherwise).
    const std::size_t interrupt = session.keys.find('\x03');
    s.type(session.keys.substr(0, interrupt));
    if (interrupt != std::string::npos) {
        s.wait_settled();
        s.type(session.keys.substr(interrupt));
    }
    const ExitStatus status = s.wait_exit();
    ASSERT_TRUE(status.exited) << s.screen_text();
    EXPECT_FALSE(s.emulator_modes().alternate_screen);

    int wrong = 0;
    for (int r = 1; r <= kRows; ++r) {
        const int text_columns = compared_columns(want, r);
        for (int c = 1; c <= kColumns; ++c) {
            const Cell& cell = want.at(r, c);
            const ScreenCell shown = s.cell(r, c);
            const std::string glyph = cp850_to_utf8(std::string(1, static_cast<char>(cell.ch)));
            const bool same = (c > text_columns || shown.text == glyph) && shown.pc_colour == cell.colour &&
                              shown.background == 0;
            if (!same && ++wrong <= 5) {
                ADD_FAILURE() << "row " << r << " column " << c << ": shows '" << shown.text << "' in colour "
                              << shown.pc_colour << " on " << shown.background << ", the model '" << glyph
                              << "' in colour " << int(cell.colour) << " on black\n"
                              << s.screen_text();
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(s.cursor().row, want.row);
    EXPECT_EQ(s.cursor().column, std::min(want.column, kColumns));
    EXPECT_TRUE(s.cursor().visible);
    EXPECT_TRUE(s.emulator_modes().plain_pen);
}

INSTANTIATE_TEST_SUITE_P(E2E, ScreenLeftBehind,
                         ::testing::Combine(::testing::ValuesIn(kSessions),
                                            ::testing::Values("xterm-256color", "screen", "linux")),
                         [](const auto& info) {
                             std::string name = std::string(std::get<0>(info.param).name) + "_" +
                                                std::get<1>(info.param);
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });

}  // namespace
}  // namespace tarven::test
