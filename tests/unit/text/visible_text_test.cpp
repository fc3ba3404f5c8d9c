// Text from outside as shown on a terminal, and spreadsheet cells guarded
// against being run as formulas.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "text/text.h"

namespace tarven {
namespace {

TEST(VisibleText, ControlCharactersAsCapitalHexEverythingElseKept) {
    struct Case {
        std::string_view text, shown;
    };
    const Case cases[] = {
        {"", ""},
        {"DL1ABC", "DL1ABC"},
        {"a\tb", "a\tb"},                                  // the tab is kept
        {"\x1B]0;owned\x07", "\\x1B]0;owned\\x07"},        // a window title
        {"\x1B[2J", "\\x1B[2J"},                           // clearing the screen
        {std::string_view("a\0b", 3), "a\\x00b"},
        {"line\nnext\r", "line\\x0Anext\\x0D"},
        {"\x7F", "\\x7F"},
        {"x\xC2\x85y", "x\\x85y"},                         // C1 as UTF-8: its code point
        {"\xC2\x80\xC2\x9F", "\\x80\\x9F"},
        {"\xC2\xA0\xC3\xB6", "\xC2\xA0\xC3\xB6"},          // U+00A0 and letters are no controls
        {"\x9B" "2J", "\\x9B2J"},                          // a lone C1 byte (Latin-1)
        {"\xE9t\xE9", "\xE9t\xE9"},                        // other Latin-1 bytes as they are
        {"\xE2\x80\x85", "\xE2\x80\x85"},                  // ...85 inside another sequence
        {"\xC2", "\xC2"},                                  // a sequence cut short
    };
    for (const Case& c : cases) {
        EXPECT_EQ(visible_text(c.text), c.shown) << c.text;
        EXPECT_EQ(has_control(c.text), c.text != c.shown) << c.text;
        std::string out = "tarven: ";
        append_visible(out, c.text);
        EXPECT_EQ(out, "tarven: " + std::string(c.shown));
    }
}

TEST(GuardedCell, FormulaLikeCellsGetAQuoteAndReadBackAsTheyWere) {
    struct Case {
        std::string_view cell, written;
    };
    const Case cases[] = {
        {"", ""},
        {"41", "41"},
        {"-1", "'-1"},  // Ireland's answer
        {"=1+2", "'=1+2"},
        {"+49", "'+49"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"=HYPERLINK(\"x\")", "'=HYPERLINK(\"x\")"},
        {"\tx", "'\tx"},
        {"\rx", "'\rx"},
        {"'", "'"},
        {"'x", "'x"},          // a quote before text stays one quote
        {"'=1", "''=1"},       // a quote the user gave before a formula is kept
        {"''-1", "'''-1"},
        {"a=b", "a=b"},
        {" =1", " =1"},
    };
    for (const Case& c : cases) {
        std::string out;
        append_guarded_cell(out, c.cell);
        EXPECT_EQ(out, c.written) << c.cell;
        EXPECT_EQ(unguarded_cell(out), c.cell) << c.cell;
    }
    // A spreadsheet that saves the text without its quote reads the same.
    EXPECT_EQ(unguarded_cell("-1"), "-1");
    EXPECT_EQ(unguarded_cell("'x"), "'x");
}

}  // namespace
}  // namespace tarven
