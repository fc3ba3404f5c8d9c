/*
 * Checks the helpers that trim, compare and convert text. The conversion helpers append to a
 * string the caller owns, so the tests either start with a fresh string, clear it, or expect the
 * earlier text to stay in front. Non-ASCII input and results are mostly written as byte escapes,
 * which keeps the expected encoding exact.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "text/text.h"

namespace tarven {
namespace {

// Blanks are spaces and tabs; only trim_space also removes line ends. In the second row the
// outermost characters are line ends, so trim_blanks stops there and leaves even the inner space.
TEST(Trimming, EachKindTrimsOnlyItsOwnCharacters) {
    struct Case {
        std::string_view text, blanks, space, end_blanks;
    };
    const Case cases[] = {
        {" \tC01\t ", "C01", "C01", " \tC01"},
        {"\r\nC01 \r\n", "\r\nC01 \r\n", "C01", "\r\nC01 \r\n"},
        {" This call seems to be wrong", "This call seems to be wrong", "This call seems to be wrong",
         " This call seems to be wrong"},
        {"   ", "", "", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trim_blanks(c.text), c.blanks) << c.text;
        EXPECT_EQ(trim_space(c.text), c.space) << c.text;
        EXPECT_EQ(trim_end_blanks(c.text), c.end_blanks) << c.text;
    }
}

TEST(Case, OnlyAsciiLettersChange) {
    EXPECT_EQ(upper_case("dl1abc/p \x84z"), "DL1ABC/P \x84Z");
    EXPECT_TRUE(same_letters("App_Tarven_ER", "APP_TARVEN_ER"));
    EXPECT_FALSE(same_letters("APP_TARVEN_ER", "APP_TARVEN_E"));
    // The two bytes differ by 0x20, just like an ASCII letter pair, so a comparison that merely
    // ignored that bit would wrongly match them.
    EXPECT_FALSE(same_letters("A\xE1", "A\xC1"));  // bytes above ASCII are not letters
}

// Each bad byte gets its own U+FFFD, not each bad sequence: the three bytes of the surrogate
// become three replacements.
TEST(Utf8, WellFormedSequencesPassAndEveryOtherByteIsReplaced) {
    struct Case {
        std::string_view text;
        bool valid;
        std::string_view replaced;
    };
    const Case cases[] = {
        {"A\xC3\xA7ores", true, "A\xC3\xA7ores"},
        {"\xF0\x9F\x93\xBB", true, "\xF0\x9F\x93\xBB"},
        {"A\xE7ores", false, "A\xEF\xBF\xBDores"},               // Latin-1
        {"\xC0\xAF", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},         // overlong
        {"\xED\xA0\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
        {"\xF4\x90\x80\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // past U+10FFFF
        {"\xE2\x82", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},         // cut short
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_utf8(c.text), c.valid) << c.text;
        std::string out;
        append_utf8_or_replacement(out, c.text);
        EXPECT_EQ(out, c.replaced) << c.text;
        EXPECT_TRUE(is_utf8(out));
    }
}

// One byte may become two letters, as the sharp s does.
TEST(Ascii, LettersLoseTheirMarksAndTheRestIsAQuestionMark) {
    std::string out;
    append_cp850_as_ascii(out, "A\x87ores \x82t\x82 \x99l \xE1 \xB0 ok");  // cp850: cedilla, acute, O umlaut, sharp s, shade
    EXPECT_EQ(out, "Acores ete Ol ss ? ok");
}

TEST(Utf8, CodePointsAndPrefixesThatCutNoSequence) {
    struct Case {
        char32_t cp;
        const char* utf8;
    };
    for (const Case& c : {Case{U'A', "A"}, Case{0xE7, "\xC3\xA7"}, Case{0x2591, "\xE2\x96\x91"},
                          Case{0xFFFD, "\xEF\xBF\xBD"}, Case{0x1F4FB, "\xF0\x9F\x93\xBB"}}) {
        std::string out;
        append_code_point(out, c.cp);
        EXPECT_EQ(out, c.utf8) << static_cast<unsigned>(c.cp);
    }
    // The characters start at bytes 0, 1 and 3. A limit of 5 falls inside the shade, so the prefix
    // goes back to 3 bytes.
    const std::string_view text = "a\xC3\xA7\xE2\x96\x91";  // a, c cedilla, shade
    EXPECT_EQ(utf8_prefix(text, 2), "a");
    EXPECT_EQ(utf8_prefix(text, 3), "a\xC3\xA7");
    EXPECT_EQ(utf8_prefix(text, 5), "a\xC3\xA7");
    EXPECT_EQ(utf8_prefix(text, 6), text);
    EXPECT_EQ(utf8_prefix(text, 99), text);
    EXPECT_EQ(utf8_prefix(text, 0), "");
}

TEST(Utf8, CodePage850IsAppendedAsUtf8) {
    // Bytes above 0x7F at the start, between letters and at the end, onto text already there.
    std::string out = "x";
    // The literal is split because a and b are hex digits and would otherwise be read as part of
    // the escape before them.
    append_cp850_as_utf8(out, "\x87" "a\x82\x82" "b\xB0");  // cedilla, acute twice, shade
    EXPECT_EQ(out, "x\xC3\xA7" "a\xC3\xA9\xC3\xA9" "b\xE2\x96\x91");
    append_cp850_as_utf8(out, "plain");
    EXPECT_EQ(out, "x\xC3\xA7" "a\xC3\xA9\xC3\xA9" "b\xE2\x96\x91" "plain");
}

// Valid UTF-8 passes unchanged, so it is not encoded twice.
TEST(Utf8, TextThatIsNotUtf8IsReadAsLatin1) {
    std::string out;
    append_utf8_or_latin1(out, "A\xE7ores");
    EXPECT_EQ(out, "A\xC3\xA7ores");
    out.clear();
    append_utf8_or_latin1(out, "A\xC3\xA7ores");
    EXPECT_EQ(out, "A\xC3\xA7ores");
}

}  // namespace
}  // namespace tarven
