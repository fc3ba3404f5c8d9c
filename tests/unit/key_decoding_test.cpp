/*
 * Feeds curses results, each a status and a character, to the decoder and compares the keys that
 * come out. The first two tests use decode_key, which handles a single result and returns an
 * optional key. The last drives KeyDecoder, which carries state from one result to the next: the
 * steps go in order through feed, and flush must follow the last one before the output is
 * compared.
 */
#include "console/key_decoding.h"

#include <curses.h>
#include <gtest/gtest.h>
#include <vector>

namespace tarven {
namespace {

using K = Key::Kind;

TEST(KeyDecoding, WgetWchResultsBecomeKeys) {
    struct Case {
        int status;
        wint_t ch;
        Key key;
    };
    // The status decides how the number is read: OK marks a character, KEY_CODE_YES a curses key
    // code. Several inputs may share one key, as 127, 8 and KEY_BACKSPACE do.
    const Case cases[] = {
        {OK, 'a', Key::character('a')},
        {OK, ' ', Key::character(' ')},
        {OK, '"', Key::character('"')},
        {OK, L'\u00E9', Key::character(0x82)},  // typed e acute: its code page 850 byte
        {OK, L'\u00E7', Key::character(0x87)},
        {OK, '\t', Key::character(9)},
        {OK, '\r', Key::of(K::enter)},
        {OK, '\n', Key::of(K::enter)},
        {KEY_CODE_YES, KEY_ENTER, Key::of(K::enter)},
        {OK, 127, Key::of(K::backspace)},
        {OK, 8, Key::of(K::backspace)},
        {KEY_CODE_YES, KEY_BACKSPACE, Key::of(K::backspace)},
        {KEY_CODE_YES, KEY_DC, Key::of(K::delete_char)},
        {KEY_CODE_YES, KEY_LEFT, Key::of(K::left)},
        {KEY_CODE_YES, KEY_RIGHT, Key::of(K::right)},
        {KEY_CODE_YES, KEY_HOME, Key::of(K::home)},
        {KEY_CODE_YES, KEY_A1, Key::of(K::home)},
        {KEY_CODE_YES, KEY_END, Key::of(K::end)},
        {KEY_CODE_YES, KEY_C1, Key::of(K::end)},
        {KEY_CODE_YES, KEY_IC, Key::of(K::insert)},
        {OK, 3, Key::of(K::interrupt)},
        {KEY_CODE_YES, KEY_UP, Key::of(K::other)},
        {KEY_CODE_YES, KEY_DOWN, Key::of(K::other)},
        {KEY_CODE_YES, KEY_F(1), Key::of(K::other)},
        {KEY_CODE_YES, KEY_NPAGE, Key::of(K::other)},
        // Control characters never become text.
        {OK, 0, Key::of(K::other)},
        {OK, 7, Key::of(K::other)},
        {OK, 27, Key::of(K::other)},
        {OK, 0x1F, Key::of(K::other)},
        // Characters without a code page 850 byte, C1 controls included.
        {OK, L'\u20AC', Key::of(K::refused)},
        {OK, 0x9B, Key::of(K::refused)},
        {OK, 0x85, Key::of(K::refused)},
    };
    for (const auto& c : cases) {
        const auto key = decode_key(c.status, c.ch);
        // This must be ASSERT: the next line dereferences the optional, which is undefined when no
        // key came back.
        ASSERT_TRUE(key.has_value()) << "status " << c.status << " ch " << c.ch;
        EXPECT_EQ(*key, c.key) << "status " << c.status << " ch " << c.ch;
    }
}

// No key at all differs from K::other, which is a key the caller receives.
TEST(KeyDecoding, ResizeAndErrorAreNoKeys) {
    EXPECT_FALSE(decode_key(KEY_CODE_YES, KEY_RESIZE).has_value());
    EXPECT_FALSE(decode_key(ERR, 0).has_value());
}

// What ncurses hands back byte by byte for a sequence it does not know.
TEST(KeyDecoding, UnknownEscapeSequencesAreOneKeyEach) {
    struct Step {
        int status;
        wint_t ch;
    };
    // Gives every character the status OK, so a KEY_ code cannot be written in such a text; cases
    // that need one list their steps by hand.
    auto plain = [](std::wstring_view text) {
        std::vector<Step> steps;
        for (wchar_t ch : text) steps.push_back({OK, static_cast<wint_t>(ch)});
        return steps;
    };
    struct Case {
        const char* name;
        std::vector<Step> input;
        std::vector<Key> keys;
    };
    const Key other = Key::of(K::other);
    // ESC [ 1 ; 5 A is six results and one key. Enter or Ctrl+C inside a sequence ends it and
    // still counts as a key, whereas a key code straight after Escape is absorbed into the one
    // K::other.
    const Case cases[] = {
        {"lone Escape", plain(L"\x1b"), {other}},
        {"two Escapes", plain(L"\x1b\x1b"), {other, other}},
        {"Ctrl+Up (CSI with parameters)", plain(L"\x1b[1;5A"), {other}},
        {"F5 as CSI tilde", plain(L"\x1b[15~"), {other}},
        {"SS3 key", plain(L"\x1bOP"), {other}},
        {"Alt+x", plain(L"\x1bx"), {other}},
        {"text around a sequence", plain(L"a\x1b[1;2Cb"), {Key::character('a'), other, Key::character('b')}},
        {"sequence cut short by Enter", plain(L"\x1b[2\r"), {other, Key::of(K::enter)}},
        {"sequence cut short by Ctrl+C", plain(L"\x1b[\x03"), {other, Key::of(K::interrupt)}},
        {"Escape before a known key", {{OK, 27}, {KEY_CODE_YES, KEY_LEFT}}, {other}},
        {"known key after a sequence", {{OK, 27}, {OK, '['}, {OK, 'Z'}, {KEY_CODE_YES, KEY_LEFT}},
         {other, Key::of(K::left)}},
        {"unfinished CSI at the end of input", plain(L"\x1b[12"), {other}},
    };
    for (const auto& c : cases) {
        // A new decoder for each case keeps an unfinished sequence from swallowing the start of
        // the next case.
        KeyDecoder decoder;
        std::deque<Key> out;
        for (const auto& step : c.input) decoder.feed(step.status, step.ch, out);
        // Input can end inside a sequence, as ESC [ 1 2 does. Comparing only after the flush
        // leaves open whether feed or flush delivers the key.
        decoder.flush(out);
        EXPECT_EQ(std::vector<Key>(out.begin(), out.end()), c.keys) << c.name;
    }
}

}  // namespace
}  // namespace tarven
