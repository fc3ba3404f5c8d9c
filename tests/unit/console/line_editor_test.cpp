// The line editor: keys in, the line, its position, its mode and an effect out.
#include "console/line_editor.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tarven {
namespace {

using K = Key::Kind;
using E = LineEditor::Effect;

Key ch(char c) { return Key::character(static_cast<unsigned char>(c)); }
Key k(K kind) { return Key::of(kind); }

// Makes one key per byte, so a tab or a control code in the string becomes a character key, not a
// key of another kind.
std::vector<Key> text(const std::string& s) {
    std::vector<Key> keys;
    for (char c : s) keys.push_back(ch(c));
    return keys;
}

// The left side is taken by value and extended, so a chain such as text("ac") + left + text("b")
// reads in the order the keys are pressed.
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The position counts the characters before the cursor, from 0 to the length of the line. For
// "ac", left, "b" it goes 2, 1, 2 and the line becomes "abc".
struct Case {
    const char* name;
    std::vector<Key> keys;
    std::string line;
    std::size_t position;
    bool insert_mode;
    E last;  // the effect of the last key
};
// GoogleTest finds this overload by the type's namespace and prints the case's name instead of its
// raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class LineEditorTable : public ::testing::TestWithParam<Case> {};

TEST_P(LineEditorTable, GivesTheLineThePositionAndTheEffect) {
    const Case& c = GetParam();
    LineEditor editor;
    // This is also the expected effect when a case presses no key at all.
    E last = E::none;
    // Only the effect of the last key is kept, while the line, position and mode are the result of
    // all of them. Each case gets a new editor, so nothing carries over.
    for (const Key& key : c.keys) last = editor.press(key);
    EXPECT_EQ(editor.line(), c.line);
    EXPECT_EQ(editor.position(), c.position);
    EXPECT_EQ(editor.insert_mode(), c.insert_mode);
    EXPECT_EQ(last, c.last);
}

// Already as long as a line may be, so one more inserted character must be refused wherever the
// cursor is. Overwriting stays possible because the length does not grow: the first x becomes y
// and the position moves from 0 to 1.
const std::string kFull(kMaxLine, 'x');

// Moving the cursor counts as an edit only if it really moves: in home_and_end the last key takes
// it from 1 to 3 and gives edited, while a second Home at 0 gives none. Enter and Ctrl+C both put
// the cursor at the end, so "ab" with the cursor at 0 finishes at 2. The names become test names,
// so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, LineEditorTable,
    ::testing::Values(
        Case{"starts_empty_in_insert_mode", {}, "", 0, true, E::none},
        Case{"typing_appends", text("ab"), "ab", 2, true, E::edited},
        Case{"a_tab_is_kept", text("a\tb"), "a\tb", 3, true, E::edited},
        Case{"control_codes_are_refused", text("a") + std::vector{ch('\x07')}, "a", 1, true, E::refused},
        Case{"del_is_refused", std::vector{ch('\x7f')}, "", 0, true, E::refused},
        Case{"a_refused_character", std::vector{k(K::refused)}, "", 0, true, E::refused},
        Case{"left_then_insert", text("ac") + std::vector{k(K::left)} + text("b"), "abc", 2, true, E::edited},
        Case{"left_at_start_does_nothing", std::vector{k(K::left)}, "", 0, true, E::none},
        Case{"right_stops_at_the_end", text("a") + std::vector{k(K::right)}, "a", 1, true, E::none},
        Case{"home_and_end", text("ab") + std::vector{k(K::home)} + text("x") + std::vector{k(K::end)}, "xab", 3,
             true, E::edited},
        Case{"home_at_start_does_nothing", text("a") + std::vector{k(K::home), k(K::home)}, "a", 0, true, E::none},
        Case{"backspace", text("abc") + std::vector{k(K::left), k(K::backspace)}, "ac", 1, true, E::edited},
        Case{"backspace_at_start_does_nothing", text("a") + std::vector{k(K::home), k(K::backspace)}, "a", 0, true,
             E::none},
        Case{"delete_under_the_cursor", text("abc") + std::vector{k(K::home), k(K::delete_char)}, "bc", 0, true,
             E::edited},
        Case{"delete_at_the_end_does_nothing", text("a") + std::vector{k(K::delete_char)}, "a", 1, true, E::none},
        Case{"insert_switches_to_overwrite", text("abc") + std::vector{k(K::home), k(K::insert)} + text("xy"), "xyc",
             2, false, E::edited},
        Case{"overwrite_past_the_end_appends", text("a") + std::vector{k(K::insert)} + text("bc"), "abc", 3, false,
             E::edited},
        Case{"insert_twice_inserts_again",
             text("ab") + std::vector{k(K::home), k(K::insert), k(K::insert)} + text("x"), "xab", 1, true,
             E::edited},
        Case{"a_full_line_refuses_more", text(kFull) + text("y"), kFull, kMaxLine, true, E::refused},
        Case{"a_full_line_refuses_an_insert_in_the_middle", text(kFull) + std::vector{k(K::home)} + text("y"), kFull,
             0, true, E::refused},
        Case{"a_full_line_can_be_overwritten",
             text(kFull) + std::vector{k(K::home), k(K::insert)} + text("y"), "y" + kFull.substr(1), 1, false,
             E::edited},
        Case{"keys_without_a_character_do_nothing", text("a") + std::vector{k(K::other), k(K::suspend), k(K::redraw)},
             "a", 1, true, E::none},
        Case{"enter_ends_the_line_with_the_cursor_at_its_end", text("ab") + std::vector{k(K::home), k(K::enter)},
             "ab", 2, true, E::entered},
        Case{"ctrl_c_interrupts", text("ab") + std::vector{k(K::home), k(K::interrupt)}, "ab", 2, true,
             E::interrupted},
        Case{"the_end_of_input", text("a") + std::vector{k(K::end_of_input)}, "a", 1, true, E::input_ended}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarven
