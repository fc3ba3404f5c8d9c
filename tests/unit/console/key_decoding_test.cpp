// The bytes a terminal sends, decoded into keys.
#include "console/key_decoding.h"

#include <clocale>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tarven {
namespace {

using K = Key::Kind;

// The decoder reads characters in the locale's encoding: UTF-8 here.
class KeyDecoding : public ::testing::Test {
protected:
    void SetUp() override {
        // With a null locale, setlocale only reports the current one. The name is copied into a
        // string because a later setlocale call may overwrite the storage it points to.
        saved_ = std::setlocale(LC_CTYPE, nullptr);
        // A fatal failure here makes GoogleTest skip the test body, so no case runs against bytes
        // read in the wrong encoding. TearDown still runs.
        ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    }
    // The locale belongs to the whole process, so it is put back for the tests that run later in
    // the same program.
    void TearDown() override { std::setlocale(LC_CTYPE, saved_.c_str()); }

private:
    std::string saved_;
};

// Between two pieces of input the escape delay passes.
constexpr const char* kDelay = "<delay>";

// One decoder takes all the pieces, so what one piece leaves unfinished carries over to the next.
// Separate pieces stand for separate reads, and only kDelay between them lets the waiting time run
// out.
std::vector<Key> decode(const std::vector<std::string>& pieces, std::vector<KeySequence> own = {}) {
    KeyDecoder decoder(std::move(own));
    std::deque<Key> out;
    for (const std::string& piece : pieces) {
        // The mark is compared by its text, so these tests cannot feed the literal characters
        // "<delay>" as a piece.
        if (piece == kDelay) {
            decoder.expire(out);
        } else {
            decoder.feed(piece, out);
        }
    }
    // Whatever is still waiting comes out now, so input that stops halfway shows up in the result
    // instead of vanishing. A case that already ends in kDelay expires twice, and its expected
    // keys show that the second time adds nothing.
    decoder.expire(out);
    return {out.begin(), out.end()};
}

// Going through unsigned char keeps a byte above 0x7F from turning negative where char is signed.
Key ch(char c) { return Key::character(static_cast<unsigned char>(c)); }
Key k(K kind) { return Key::of(kind); }

struct Case {
    const char* name;
    std::vector<std::string> input;
    std::vector<Key> keys;
};

// EXPECT rather than ASSERT lets the remaining cases run after a mismatch, and the name tells
// which one failed.
void expect_cases(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(decode(c.input), c.keys) << c.name;
}

TEST_F(KeyDecoding, CharactersAndControls) {
    // A literal such as "\x9B" "31m" is in two parts because a hex escape takes in every hex digit
    // that follows. A byte that cuts a character short is decoded afresh: in E2 C3 A9, E2 is
    // refused, then C3 A9 gives 0x82. The controls starting with a zero byte need an explicit
    // length, or the string would be empty.
    expect_cases({
        {"letters", {"aZ"}, {ch('a'), ch('Z')}},
        {"e acute in UTF-8 is its code page 850 byte", {"\xC3\xA9"}, {Key::character(0x82)}},
        {"c cedilla", {"\xC3\xA7"}, {Key::character(0x87)}},
        {"the euro sign has no byte", {"\xE2\x82\xAC"}, {k(K::refused)}},
        {"a C1 control is refused", {"\xC2\x85"}, {k(K::refused)}},
        {"an 8-bit CSI is no sequence", {"\x9B" "31m"}, {k(K::refused), ch('3'), ch('1'), ch('m')}},
        {"invalid UTF-8", {"\xFF" "a"}, {k(K::refused), ch('a')}},
        {"a character cut short by a letter", {"\xE2\x82" "a"}, {k(K::refused), ch('a')}},
        {"a character cut short by another", {"\xE2\xC3\xA9"}, {k(K::refused), Key::character(0x82)}},
        {"a character that never ends", {"\xE2\x82", kDelay}, {k(K::refused)}},
        {"a character split across reads", {"\xC3", "\xA9"}, {Key::character(0x82)}},
        {"Enter as CR and LF", {"\r\n"}, {k(K::enter), k(K::enter)}},
        {"Backspace as DEL and BS", {"\x7F\x08"}, {k(K::backspace), k(K::backspace)}},
        {"a tab is a character", {"\t"}, {ch('\t')}},
        {"Ctrl+C", {"\x03"}, {k(K::interrupt)}},
        {"Ctrl+Z and Ctrl+L", {"\x1A\x0C"}, {k(K::suspend), k(K::redraw)}},
        {"other controls do nothing", {std::string("\x00\x07\x1C", 3)}, {k(K::other), k(K::other), k(K::other)}},
    });
}

// Every form of the editing keys, whatever the terminal's entry names.
TEST_F(KeyDecoding, EditingKeysInEveryCommonForm) {
    const struct {
        const char* bytes;
        Key key;
    } forms[] = {
        {"\x1b[1~", k(K::home)},   {"\x1b[7~", k(K::home)},   {"\x1b[H", k(K::home)},  {"\x1bOH", k(K::home)},
        {"\x1b[4~", k(K::end)},    {"\x1b[8~", k(K::end)},    {"\x1b[F", k(K::end)},   {"\x1bOF", k(K::end)},
        {"\x1b[2~", k(K::insert)}, {"\x1b[3~", k(K::delete_char)},
        {"\x1b[C", k(K::right)},   {"\x1bOC", k(K::right)},   {"\x1b[D", k(K::left)},  {"\x1bOD", k(K::left)},
        {"\x1b[A", k(K::other)},   {"\x1bOA", k(K::other)},   {"\x1b[B", k(K::other)}, {"\x1bOB", k(K::other)},
        {"\x1bOM", k(K::enter)},   // keypad Enter
        {"\x1bOp", ch('0')},       {"\x1bOy", ch('9')},       {"\x1bOn", ch('.')},     {"\x1bOm", ch('-')},
    };
    for (const auto& form : forms) {
        // PrintToString shows the escape byte in readable form in the failure message.
        SCOPED_TRACE(testing::PrintToString(std::string(form.bytes)));
        EXPECT_EQ(decode({form.bytes}), std::vector<Key>{form.key});
        // Split anywhere, with no delay between the reads, it is the same key.
        const std::string bytes = form.bytes;
        // Both parts always hold at least one byte: the four bytes of "\x1b[1~" are split at 1, 2
        // and 3.
        for (std::size_t at = 1; at < bytes.size(); ++at)
            EXPECT_EQ(decode({bytes.substr(0, at), bytes.substr(at)}), std::vector<Key>{form.key}) << "split at " << at;
    }
}

TEST_F(KeyDecoding, EscapeSequencesAreOneKeyEach) {
    const Key other = k(K::other);
    // A sequence that is cut short still gives one key, and the byte that cut it is then decoded
    // on its own: "\x1b[2\r" gives other, then enter. After a delay the rest is plain text, so the
    // "~" of the unfinished CSI becomes a character.
    expect_cases({
        {"Ctrl+Up (CSI with parameters)", {"\x1b[1;5A"}, {other}},
        {"F5 as CSI tilde", {"\x1b[15~"}, {other}},
        {"F1 as SS3", {"\x1bOP"}, {other}},
        {"Shift+F1 as SS3 with a parameter", {"\x1bO2P"}, {other}},
        {"the Linux console's F1", {"\x1b[[A"}, {other}},
        {"an endless CSI", {"\x1b[" + std::string(40, '1') + "~"}, {other}},
        {"text around a sequence", {"a\x1b[1;2Cb"}, {ch('a'), other, ch('b')}},
        {"Escape before an arrow", {"\x1b\x1b[D"}, {other, k(K::left)}},
        {"a lone Escape, once the delay has passed", {"\x1b", kDelay, "9"}, {other, ch('9')}},
        {"a CSI that never ends", {"\x1b[1", kDelay, "~"}, {other, ch('~')}},
        {"cut short by Enter", {"\x1b[2\r"}, {other, k(K::enter)}},
        {"cut short by Ctrl+C", {"\x1b[\x03"}, {other, k(K::interrupt)}},
        {"cut short by an Escape", {"\x1b[2\x1b[3~"}, {other, k(K::delete_char)}},
        {"cut short by a non-ASCII byte", {"\x1bO\xC3\xA9"}, {other, Key::character(0x82)}},
    });
}

// Escape followed by anything but the start of a sequence is Escape, and
// then that key: no letter is swallowed.
TEST_F(KeyDecoding, EscapeThenAKeyIsBothKeys) {
    // "\x1b" stands apart from "dl1" and "9" because d and 9 are hex digits and would join the
    // escape. In "\x1by" the y is not one, so no break is needed.
    expect_cases({
        {"Escape and a call", {"\x1b" "dl1"}, {k(K::other), ch('d'), ch('l'), ch('1')}},
        {"Escape, y and Enter", {"\x1by\r"}, {k(K::other), ch('y'), k(K::enter)}},
        {"Escape and a digit", {"\x1b" "9"}, {k(K::other), ch('9')}},
        {"Escape and Enter", {"\x1b\r"}, {k(K::other), k(K::enter)}},
        {"Escape and Ctrl+C", {"\x1b\x03"}, {k(K::other), k(K::interrupt)}},
        {"Escape and an accent", {"\x1b\xC3\xA9"}, {k(K::other), Key::character(0x82)}},
    });
}

TEST_F(KeyDecoding, TheTerminalsOwnSequencesAddToTheStandardOnes) {
    const std::vector<KeySequence> own = {
        {"\x1b[L", K::insert},    // Insert on the ANSI terminal
        {"\x1bH", K::home},       // a two-byte key (VT52)
        {"\x1b[1~", K::end},      // disagrees with the standard meaning, which wins
    };
    EXPECT_EQ(decode({"\x1b[L"}, own), std::vector<Key>{k(K::insert)});
    // Without the terminal's own entry the sequence is still recognised as complete, so it gives
    // one key of no use and no stray L.
    EXPECT_EQ(decode({"\x1b[L"}), std::vector<Key>{k(K::other)});
    EXPECT_EQ(decode({"\x1bH"}, own), std::vector<Key>{k(K::home)});
    // Escape and H do not start a standard sequence, so without the own entry they are two keys.
    EXPECT_EQ(decode({"\x1bH"}), (std::vector<Key>{k(K::other), ch('H')}));
    EXPECT_EQ(decode({"\x1b[1~"}, own), std::vector<Key>{k(K::home)});
}

TEST_F(KeyDecoding, SaysWhileItWaitsForTheRest) {
    // The decoder is driven directly because decode() ends with expire(), which would hide whether
    // anything was still waiting.
    KeyDecoder decoder;
    std::deque<Key> out;
    for (const char* piece : {"\x1b", "[", "1"}) {
        decoder.feed(piece, out);
        EXPECT_TRUE(decoder.pending()) << "after " << testing::PrintToString(std::string(piece));
    }
    // Nothing may come out before the final byte, since "\x1b[1" could still become several
    // different keys.
    EXPECT_TRUE(out.empty());
    decoder.feed("~", out);
    EXPECT_FALSE(decoder.pending());
    decoder.feed("\xC3", out);
    EXPECT_TRUE(decoder.pending()) << "half a character";
    decoder.feed("\xA9", out);
    EXPECT_FALSE(decoder.pending());
    // The queue was never emptied between the feeds, so it also shows the order: the finished
    // sequence first, then the character.
    EXPECT_EQ(std::vector<Key>(out.begin(), out.end()), (std::vector<Key>{k(K::home), Key::character(0x82)}));
}

// No locale is set up here, because the argument is already a character value and not bytes to be
// decoded. 0x9B is therefore the C1 control, not the code page 850 letter with that byte.
TEST(KeyForCharacter, TypedCharactersBecomeCodePage850OrAreRefused) {
    EXPECT_EQ(key_for_character(L'a'), ch('a'));
    EXPECT_EQ(key_for_character(L'\u00A9'), Key::character(0xB8));
    EXPECT_EQ(key_for_character(L'\u0151'), k(K::refused));
    EXPECT_EQ(key_for_character(0x9B), k(K::refused));
    EXPECT_EQ(key_for_character(0x1F600), k(K::refused));
    EXPECT_EQ(key_for_character(0x1B), k(K::other));
}

}  // namespace
}  // namespace tarven
