// Filled-in sheets read back in whatever form an editor or a spreadsheet
// saves them, and the sheets that cannot be used.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "answers/sheet_reader.h"
#include "app/whole_file.h"
#include "tests/unit/answers/sheet_rows.h"

namespace tarven {
namespace {

TEST(SheetReading, EveryFormThatEditorsAndSpreadsheetsSave) {
    struct Case {
        // Printed when a check fails, to tell which form of the sheet broke.
        std::string_view what;
        std::string bytes;
        // The rows expected in file order, each with the line it starts on; an empty list stands
        // for a usable sheet without answers.
        std::vector<Pair> answers;
    };
    const Case cases[] = {
        {"plain LF", "call\tanswer\nG4ABC\t41\nDL1XYZ\tf\n", {{"G4ABC", "41", 2}, {"DL1XYZ", "f", 3}}},
        {"CRLF", "call\tanswer\r\nG4ABC\t41\r\nDL1XYZ\tf\r\n", {{"G4ABC", "41", 2}, {"DL1XYZ", "f", 3}}},
        {"old Mac CR", "call\tanswer\rG4ABC\t41\rDL1XYZ\tf", {{"G4ABC", "41", 2}, {"DL1XYZ", "f", 3}}},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF" "call\tanswer\nG4ABC\t41\n", {{"G4ABC", "41", 2}}},
        {"UTF-16 LE", utf16("call\tanswer\r\nG4ABC\t41\r\n", true), {{"G4ABC", "41", 2}}},
        {"UTF-16 BE", utf16("call\tanswer\r\nG4ABC\t41\r\n", false), {{"G4ABC", "41", 2}}},
        {"UTF-16 Latin-1 letter", utf16("call\tanswer\nOH1AB\t\xC5land\n", true), {{"OH1AB", "\xC3\x85land", 2}}},
        {"Latin-1 bytes", "call\tanswer\nOH1AB\t\xC5land\n", {{"OH1AB", "\xC3\x85land", 2}}},
        {"UTF-8 kept", "call\tanswer\nOH1AB\t\xC3\x85land\n", {{"OH1AB", "\xC3\x85land", 2}}},
        {"every field quoted", "\"call\"\t\"answer\"\r\n\"G4ABC\"\t\"41\"\r\n", {{"G4ABC", "41", 2}}},
        {"quoted tab and doubled quotes", "call\tanswer\nG4ABC\t\"4\t\"\"1\"\"\"\n", {{"G4ABC", "4\t\"1\"", 2}}},
        {"quoted line end counts as a line",
         "call\tanswer\thints\nG4ABC\t41\t\"two\r\nlines\"\nDL1XYZ\tf\n",
         {{"G4ABC", "41", 2}, {"DL1XYZ", "f", 4}}},
        {"a quote inside a field is a letter", "call\tanswer\nG4ABC\t4\"1\n", {{"G4ABC", "4\"1", 2}}},
        {"header in another order and case", "Hints\tANSWER\tqsos\t Call \nx\t41\t3\tg4abc\n", {{"G4ABC", "41", 2}}},
        {"calls upper-cased and trimmed, answers trimmed", "call\tanswer\n  g4abc \t 41 \n", {{"G4ABC", "41", 2}}},
        {"a portable call is its own call", "call\tanswer\nG4ABC\t41\nG4ABC/P\t42\n",
         {{"G4ABC", "41", 2}, {"G4ABC/P", "42", 3}}},
        {"blank lines, blank rows and comments",
         "# made by hand\n\ncall\tanswer\n\n\t\t\n  # G4ABC\t99\nG4ABC\t41\n   \n",
         {{"G4ABC", "41", 7}}},
        {"empty answers ignored", "call\tanswer\nG4ABC\t\nDL1XYZ\t  \nF5AAA\nEA1AA\t5\n", {{"EA1AA", "5", 5}}},
        {"the same answer twice is one", "call\tanswer\nDL1XYZ\tf\ndl1xyz\tF\n", {{"DL1XYZ", "f", 2}}},
        {"header alone", "call\tanswer\n", {}},
        // As spreadsheets save them: the header row tells the separator.
        {"comma-separated", "call,answer,country\nG4ABC,41,United Kingdom\nSP5ABC,\"R\",Poland\n",
         {{"G4ABC", "41", 2}, {"SP5ABC", "R", 3}}},
        {"semicolon-separated, a decimal comma kept", "\"call\";\"answer\"\r\nG4ABC;41,0\r\nI1ABC;\"Torino; TO\"\r\n",
         {{"G4ABC", "41,0", 2}, {"I1ABC", "Torino; TO", 3}}},
        {"tab-separated choices hold semicolons and commas",
         "call\tanswer\tchoices\nSP5ABC\tR\tB Lubuskie; C Lodzkie, D\n", {{"SP5ABC", "R", 2}}},
        {"UTF-16 LE without a byte-order mark", utf16("call\tanswer\r\nG4ABC\t41\r\n", true).substr(2),
         {{"G4ABC", "41", 2}}},
        {"UTF-16 BE without a byte-order mark", utf16("call;answer\r\nG4ABC;41\r\n", false).substr(2),
         {{"G4ABC", "41", 2}}},
    };
    for (const Case& c : cases) {
        const SheetRead read = read_sheet("a.tsv", c.bytes);
        // Checked apart from the answers, since a header alone gives an empty list without being
        // an error.
        EXPECT_EQ(read.error, "") << c.what;
        // Pair compares call, answer and line, so a right answer with a wrong line number fails
        // too.
        EXPECT_EQ(answers_of(read), c.answers) << c.what;
    }
}

TEST(SheetReading, UnusableSheetsNameTheirLine) {
    struct Case {
        std::string bytes;
        // The full message, starting with the name passed to read_sheet and the line at fault.
        std::string error;
    };
    const Case cases[] = {
        {"", "a.tsv:1: no header row naming the columns call and answer"},
        {"# only a comment\n\n", "a.tsv:3: no header row naming the columns call and answer"},
        {"\ncall\tqsos\nG4ABC\t41\n", "a.tsv:2: the first row is no header naming the columns call and answer (it reads \"call qsos\")"},
        {"call answer\nG4ABC 41\n", "a.tsv:1: the first row is no header naming the columns call and answer (it reads "
                                      "\"call answer\")"},
        {"\x01\x02" "call|answer\n", "a.tsv:1: the first row is no header naming the columns call and answer (it reads "
                                   "\"\\x01\\x02call|answer\")"},
        {"G4ABC\t41\ncall\tanswer\n", "a.tsv:1: the first row is no header naming the columns call and answer (it reads \"G4ABC 41\")"},
        {"call\tanswer\nG4ABC\t41\n\t42\n", "a.tsv:3: a row without a call"},
        {"call\tanswer\thints\nG4ABC\t41\n \t\tnote\n", "a.tsv:3: a row without a call"},
        {"call\tanswer\nG4ABC\t41\n# x\ng4abc\t42\n", "a.tsv:4: G4ABC is given the answer \"42\" here and \"41\" on line 2"},
        {"call\tanswer\thints\nG4ABC\t41\t\"a\nb\"\nF5AAA\t\"7\n", "a.tsv:4: a quoted field is not closed"},
        {utf16("call\tanswer\r\nG4ABC\t41\r\n\t5\r\n", true), "a.tsv:3: a row without a call"},
    };
    for (const Case& c : cases) {
        const SheetRead read = read_sheet("a.tsv", c.bytes);
        EXPECT_EQ(read.error, c.error) << c.bytes;
        // Several cases have a good G4ABC row before the fault; it must not be handed out along
        // with the error.
        EXPECT_TRUE(read.answers.empty()) << c.bytes;
    }
}

TEST(SheetReading, FileSavedBySpreadsheetAsUtf16) {
    // The macro has to expand to a string literal, as it is joined to the path at compile time.
    const FileBytes file = read_whole_file(TARVEN_SOURCE_DIR "/tests/fixtures/sheets/spreadsheet_utf16le.tsv");
    // Stops the test here if the fixture can't be read, so that a missing file isn't reported as a
    // bad sheet.
    ASSERT_TRUE(file.ok) << file.error;
    const SheetRead read = read_sheet("sheet.tsv", file.bytes);
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(answers_of(read), (std::vector<Pair>{{"G4ABC", "41", 2}, {"DL1XYZ", "f", 3}}));
}

}  // namespace
}  // namespace tarven
