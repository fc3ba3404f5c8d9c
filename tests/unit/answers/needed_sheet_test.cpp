// The sheet's rows, merged with an existing sheet, written as TSV and JSON
// and read back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "answers/needed_sheet.h"
#include "answers/sheet_answers.h"
#include "answers/sheet_reader.h"
#include "rules/rules.h"
#include "text/text.h"
#include "tests/unit/answers/sheet_rows.h"

namespace tarven {
namespace {

// Contacts that wait for an answer go into a NeededSheet, and the tests compare the rows it
// gathers with expected values. The text it renders is compared byte for byte, or read back
// through read_sheet and SheetAnswers. Merging takes text in the other direction: answers from an
// existing sheet are laid over the rows already added, so the contacts must be added first. One
// test passes the rendered text through an imitation of a spreadsheet's save, and another checks
// the sheet against a plain map built from the same contacts.
NeededContact waiting(std::string_view call, RuleId rule, std::string_view country, std::optional<Date> date = {}) {
    NeededContact c;
    c.call = call;
    c.rule = rule;
    c.country = country;
    c.question = "Please insert the number of the County: ";
    c.date = date;
    return c;
}

// The order of the rows is kept, so comparing the result checks the sorting as well as the calls.
std::vector<std::string> calls_of(const std::vector<NeededRow>& rows) {
    std::vector<std::string> out;
    for (const NeededRow& row : rows) out.push_back(row.call);
    return out;
}

// Each key has to outrank the next for this order to come out. DL1AAA follows F5ZZZ because
// Germany comes after France, and M0AAA precedes GM4AAA because the rule is compared before the
// call.
TEST(NeededSheet, SortedByCountryThenRuleThenCall) {
    NeededSheet sheet;
    const auto none = [] { return std::string(); };
    sheet.add(waiting("GW4ZZZ", RuleId::wales, "United Kingdom"), none);
    sheet.add(waiting("M0AAA", RuleId::england, "United Kingdom"), none);
    sheet.add(waiting("G4ZZZ", RuleId::england, "United Kingdom"), none);
    sheet.add(waiting("GM4AAA", RuleId::scotland, "United Kingdom"), none);
    sheet.add(waiting("F5ZZZ", RuleId::france, "France"), none);
    sheet.add(waiting("F5AAA", RuleId::france, "France"), none);
    sheet.add(waiting("EI4AAA", RuleId::ireland, "Ireland"), none);
    sheet.add(waiting("DL1AAA", RuleId::germany, "Germany"), none);
    EXPECT_EQ(calls_of(sheet.rows()), (std::vector<std::string>{"F5AAA", "F5ZZZ", "DL1AAA", "EI4AAA", "G4ZZZ",
                                                                 "M0AAA", "GM4AAA", "GW4ZZZ"}));
}

TEST(NeededSheet, OneRowForEachCallAsLoggedWithItsContacts) {
    NeededSheet sheet;
    int asked = 0;
    // Counts its runs, so the test can tell that the choices are asked for once per row and not
    // once per contact.
    const auto choices = [&asked] {
        ++asked;
        return std::string("1 Avon; 2 Bedfordshire");
    };
    const Date valid{1973, 1, 1};
    // Blanks around the call and lower case do not make a call of its own: this contact and the
    // later "G4ABC" must share a row.
    NeededContact c = waiting(" g4abc ", RuleId::england, "United Kingdom", Date{2001, 5, 6});
    c.valid_from = valid;
    EXPECT_TRUE(sheet.add(c, choices));
    c.call = "G4ABC";
    // One date before the first contact's and then one after it, so that both ends of the row's
    // range have to move.
    c.date = Date{1999, 12, 31};
    EXPECT_TRUE(sheet.add(c, choices));
    c.date = Date{2010, 1, 2};
    EXPECT_TRUE(sheet.add(c, choices));
    c.date = Date{1972, 12, 31};  // before the country counts: left out
    EXPECT_FALSE(sheet.add(c, choices));
    c.call = "G4ABC/P";
    // valid_from is still set here, yet the contact is accepted: one without a date is not left
    // out for being too early.
    c.date = std::nullopt;
    EXPECT_TRUE(sheet.add(c, choices));
    c.call = "  ";
    EXPECT_FALSE(sheet.add(c, choices));

    // Four contacts were accepted but only two rows begun, G4ABC and G4ABC/P, so the choices were
    // made twice.
    EXPECT_EQ(asked, 2);
    const std::vector<NeededRow> rows = sheet.rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].call, "G4ABC");
    EXPECT_EQ(rows[0].qsos, 3u);
    EXPECT_EQ(rows[0].first, (Date{1999, 12, 31}));
    EXPECT_EQ(rows[0].last, (Date{2010, 1, 2}));
    // The blank that ends the question in waiting() is trimmed off.
    EXPECT_EQ(rows[0].question, "Please insert the number of the County:");
    EXPECT_EQ(rows[0].choices, "1 Avon; 2 Bedfordshire");
    EXPECT_EQ(rows[1].call, "G4ABC/P");
    EXPECT_EQ(rows[1].qsos, 1u);
    EXPECT_EQ(rows[1].first, std::nullopt);
}

// The refusal comes first, then the hints in the order they arrived, joined by "; ". Values are
// compared after trimming, so " London\r\n" and "London" give one hint. An empty value gives none,
// and the 300-byte address is left out without stopping the shorter STATE after it.
TEST(NeededSheet, HintsAreTheFirstDistinctFewAndShort) {
    NeededSheet sheet;
    NeededContact c = waiting("G4ABC", RuleId::england, "United Kingdom");
    c.refused_answer = "99";
    c.refusal = "The number must be from 1 to 78";
    const Hint first[] = {{"GRIDSQUARE", "IO91"}, {"QTH", " London\r\n"}, {"NAME", ""}};
    c.hints = first;
    sheet.add(c, {});
    c.refused_answer = "98";
    const std::string too_long(300, 'x');
    const Hint second[] = {{"QTH", "London"}, {"NAME", "Bob\tSmith"}, {"ADDRESS", too_long}, {"STATE", "KT"}};
    c.hints = second;
    sheet.add(c, {});
    const NeededRow row = sheet.rows().at(0);
    EXPECT_EQ(row.answer, "99");  // the first refused answer
    EXPECT_EQ(row.hints_text(), "The number must be from 1 to 78; GRIDSQUARE IO91; QTH London; NAME Bob Smith; STATE KT");

    NeededSheet long_hints;
    // Puts a two-byte character across the limit: "ADDRESS " takes 8 bytes and the letters 191, so
    // the character fills bytes 200 and 201. A plain cut at 200 would leave half of it, which the
    // is_utf8 check below would catch.
    const std::string long_address = std::string(191, 'a') + "\xC3\xA9" + std::string(100, 'b');
    const Hint address[] = {{"ADDRESS", long_address}};
    c.hints = address;
    c.refusal = "";
    long_hints.add(c, {});
    const std::string hints = long_hints.rows().at(0).hints_text();
    EXPECT_LE(hints.size(), 200u);
    EXPECT_TRUE(is_utf8(hints));
    EXPECT_TRUE(hints.starts_with("ADDRESS aaa"));
}

TEST(NeededSheet, NoFieldHoldsATabOrALineEndAndEveryFieldIsUtf8) {
    NeededSheet sheet;
    NeededContact c = waiting("DL1XYZ", RuleId::germany, "Germany");
    c.refused_answer = "\"J\tK\"";
    const Hint hints[] = {{"QTH", "K\xF6ln\r\nNord"}, {"NAME", "\"Bob\""}};  // Latin-1 from the log
    c.hints = hints;
    sheet.add(c, [] { return std::string("A-I,\tK-Z\n"); });
    const std::string tsv = sheet.render_tsv();
    // A tab, CR or LF each becomes one blank, so "\r\n" leaves two and the line end after K-Z
    // leaves one. Only the cells that hold a quote are quoted, with their inner quotes doubled.
    // The empty cells are the two dates and the last column.
    EXPECT_EQ(tsv, std::string(kSheetHeader) + "\n" +
                       "DL1XYZ\t\"\"\"J K\"\"\"\tGermany\tPlease insert the number of the County:\tA-I, K-Z \t1\t\t\t"
                       "\"QTH K\xC3\xB6ln  Nord; NAME \"\"Bob\"\"\"\t\n");
    // Read back, the quoted fields are what was written.
    const SheetRead read = read_sheet("sheet.tsv", tsv);
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(answers_of(read), (std::vector<Pair>{{"DL1XYZ", "\"J K\"", 2}}));
}

TEST(NeededSheet, ControlCharactersFromTheLogAreShownAsHex) {
    NeededSheet sheet;
    NeededContact c = waiting("DL1XYZ", RuleId::germany, "Germany");
    c.refused_answer = "\x1B]0;owned\x07";
    // C1 as UTF-8; C1 in Latin-1; DEL.
    const Hint hints[] = {{"QTH", "Bonn\xC2\x85"}, {"NAME", "B\xF6" "b\x9B"}, {"ADDRESS", "x\x7F"}};
    c.hints = hints;
    sheet.add(c, {});
    const NeededRow row = sheet.rows().at(0);
    EXPECT_EQ(row.answer, "\\x1B]0;owned\\x07");
    // The literal is split before "b" because b is a hex digit and would otherwise be read as part
    // of the escape \xB6. The letter ö is converted to UTF-8, while the control characters turn
    // into visible text.
    EXPECT_EQ(row.hints_text(), "QTH Bonn\\x85; NAME B\xC3\xB6" "b\\x9B; ADDRESS x\\x7F");
}

// A cell that begins with =, +, - or @ gets a single quote in front, and reading takes one off
// again. Text that already looks guarded must get one more: "'=1" is written "''=1" and comes back
// as "'=1". "'TO" is left alone both ways, since no such sign follows its quote.
TEST(NeededSheet, CellsASpreadsheetWouldRunAreTextAndReadBackAsTheyWere) {
    NeededSheet sheet;
    const struct {
        std::string_view call, answer, written;
    } cases[] = {
        {"EI2ABC", "-1", "'-1"},  // Ireland's answer
        {"I1ABC", "=1+2", "'=1+2"},
        {"I2ABC", "=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
        {"I3ABC", "+39", "'+39"},
        {"I4ABC", "@A1", "'@A1"},
        {"I5ABC", "'=1", "''=1"},
        {"I6ABC", "'TO", "'TO"},
    };
    for (const auto& c : cases) {
        NeededContact contact = waiting(c.call, RuleId::italy, "Italy");
        contact.refused_answer = c.answer;
        sheet.add(contact, {});
    }
    const std::string tsv = sheet.render_tsv();
    // The tabs on both sides make the search match the whole cell, so an extra or missing quote
    // mark is noticed.
    for (const auto& c : cases)
        EXPECT_NE(tsv.find(std::string(c.call) + "\t" + std::string(c.written) + "\t"), std::string::npos) << c.call;
    // Read back (by --answers, or as the sheet -o writes over), each is as it was.
    const SheetRead read = read_sheet("sheet.tsv", tsv);
    ASSERT_EQ(read.error, "");
    ASSERT_EQ(read.answers.size(), std::size(cases));
    for (const SheetAnswer& a : read.answers) {
        // Each answer is looked up by its call, so the check does not depend on the order of the
        // rows.
        const auto it = std::find_if(std::begin(cases), std::end(cases), [&](const auto& c) { return c.call == a.call; });
        ASSERT_NE(it, std::end(cases)) << a.call;
        EXPECT_EQ(a.answer, it->answer);
    }
    // A sheet saved by a spreadsheet, which drops the quote, reads the same.
    const SheetRead saved = read_sheet("saved.tsv", "call\tanswer\nEI2ABC\t-1\nEI3ABC\t'-1\n");
    EXPECT_EQ(answers_of(saved), (std::vector<Pair>{{"EI2ABC", "-1", 2}, {"EI3ABC", "-1", 3}}));
}

TEST(NeededSheet, JsonGivesTheSameRowsOneObjectALine) {
    NeededSheet sheet;
    NeededContact c = waiting("F5AAA", RuleId::france, "France", Date{2001, 2, 3});
    c.question = "Insert the first two figures of the Zip Code: ";
    const Hint hints[] = {{"QTH", "Paris \xE9t\xE9"}};  // Latin-1
    c.hints = hints;
    sheet.add(c, [] { return std::string("2 figures: 1-95"); });
    sheet.add(waiting("G4ABC", RuleId::england, "United Kingdom"), {});
    const std::string json = sheet.render_json();
    std::stringstream lines(json);
    std::string line;
    std::vector<nlohmann::json> objects;
    while (std::getline(lines, line)) objects.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(objects.size(), 2u);
    // Parsed objects are compared, so the order of keys and the spacing do not matter, but a
    // missing or extra key does. The only contact's date is both first and last, and qsos is a
    // number, not text.
    EXPECT_EQ(objects[0], nlohmann::json::parse(R"({"call":"F5AAA","answer":"","country":"France",
        "question":"Insert the first two figures of the Zip Code:","choices":"2 figures: 1-95","qsos":1,
        "first":"2001-02-03","last":"2001-02-03","hints":"QTH Paris \u00e9t\u00e9","from":""})"));
    EXPECT_EQ(objects[1]["call"], "G4ABC");
    EXPECT_EQ(objects[1]["qsos"], 1);
}

// An answer filled in the existing sheet wins over a refused one, but an empty cell does not erase
// it: DL1XYZ changes from J to z, while DL2XYZ keeps J. Calls found only in the existing sheet add
// no row, and G4NEW, found only in the new one, stays unanswered.
TEST(NeededSheet, MergeKeepsFilledAnswersOfCallsThatStillWait) {
    NeededSheet sheet;
    NeededContact refused = waiting("DL1XYZ", RuleId::germany, "Germany");
    refused.refused_answer = "J";
    sheet.add(refused, {});
    NeededContact refused_too = waiting("DL2XYZ", RuleId::germany, "Germany");
    refused_too.refused_answer = "J";
    sheet.add(refused_too, {});
    sheet.add(waiting("G4ABC", RuleId::england, "United Kingdom"), {});
    sheet.add(waiting("G4NEW", RuleId::england, "United Kingdom"), {});
    const std::string existing =
        "call\tanswer\tcountry\n"
        "G4ABC\t41\tUnited Kingdom\n"  // still waits: its answer is kept
        "F5DONE\t75\tFrance\n"         // no longer waits: no row
        "DL1XYZ\tz\tGermany\n"         // the user's new answer beats the refused one
        "DL2XYZ\t\tGermany\n";
    ASSERT_EQ(sheet.merge_existing("sheet.tsv", existing), std::nullopt);
    const std::vector<NeededRow> rows = sheet.rows();
    EXPECT_EQ(calls_of(rows), (std::vector<std::string>{"DL1XYZ", "DL2XYZ", "G4ABC", "G4NEW"}));
    EXPECT_EQ(rows[0].answer, "z");
    EXPECT_EQ(rows[1].answer, "J");
    EXPECT_EQ(rows[2].answer, "41");
    EXPECT_EQ(rows[3].answer, "");

    // Without a header the merge returns an error that names the file and line and quotes the row,
    // with its tab shown as a blank.
    EXPECT_EQ(sheet.merge_existing("sheet.tsv", "G4ABC\t41\n"),
              "sheet.tsv:1: the first row is no header naming the columns call and answer (it reads \"G4ABC 41\")");
}

// A sheet as a spreadsheet saves it: each field quoted, CRLF, a byte-order mark.
std::string as_spreadsheet_saves(const std::string& tsv, bool utf16_le) {
    std::string text;
    std::stringstream lines(tsv);
    std::string line;
    while (std::getline(lines, line)) {
        std::stringstream fields(line);
        std::string field;
        bool first = true;
        while (std::getline(fields, field, '\t')) {
            if (!first) text += '\t';
            first = false;
            // The sheet's own quoted fields are taken back to their text first.
            if (field.size() >= 2 && field.front() == '"' && field.back() == '"') {
                std::string inner;
                // Runs between the outer quotes and, after copying a quote, steps over its twin.
                // For """J K""" (nine characters) it copies index 1, skips 2, copies J K from 3 to
                // 5, copies 6 and skips 7, which gives "J K" with one quote on each side.
                for (std::size_t i = 1; i + 1 < field.size(); ++i) {
                    inner += field[i];
                    if (field[i] == '"') ++i;
                }
                field = inner;
            }
            text += '"';
            for (char ch : field) {
                if (ch == '"') text += '"';
                text += ch;
            }
            text += '"';
        }
        // std::getline yields no field after a final tab: "a\tb\t" gives only a and b. The empty
        // last cell is added here, or the row would lose a column.
        if (line.ends_with('\t')) text += "\t\"\"";
        text += "\r\n";
    }
    if (!utf16_le) return "\xEF\xBB\xBF" + text;
    // UTF-8 to UTF-16 LE: the test texts stay within the basic plane.
    std::string out = "\xFF\xFE";
    for (std::size_t i = 0; i < text.size();) {
        // Without the cast, a byte above 0x7F would turn negative where char is signed and become
        // a huge code point, so every such byte would take the three-byte branch.
        std::uint32_t cp = static_cast<unsigned char>(text[i]);
        std::size_t n = 1;
        if (cp >= 0xE0) {
            cp = ((cp & 0x0F) << 12) | ((text[i + 1] & 0x3F) << 6) | (text[i + 2] & 0x3F);
            n = 3;
        } else if (cp >= 0xC0) {
            // The lead byte gives the upper five bits and the next byte the lower six: C3 BC
            // becomes (0x03 << 6) | 0x3C = 0xFC, the ü of Jürgen.
            cp = ((cp & 0x1F) << 6) | (text[i + 1] & 0x3F);
            n = 2;
        }
        // Little-endian puts the low byte first, so 0xFC is written as FC 00.
        out += static_cast<char>(cp & 0xFF);
        out += static_cast<char>(cp >> 8);
        i += n;
    }
    return out;
}

TEST(NeededSheet, RenderedSheetFilledInAndSavedLoadsBackWithTheSameAnswers) {
    NeededSheet sheet;
    NeededContact c = waiting("G4ABC", RuleId::england, "United Kingdom", Date{2001, 2, 3});
    const Hint hints[] = {{"QTH", "\"Little\" Snoring"}, {"NAME", "J\xC3\xBCrgen"}, {"STATE", "# none"}};
    c.hints = hints;
    sheet.add(c, [] { return std::string("1 Avon; 2 Bedfordshire"); });
    sheet.add(waiting("DL1XYZ", RuleId::germany, "Germany"), [] { return std::string("A-I, K-Z"); });
    sheet.add(waiting("F5AAA", RuleId::france, "France"), [] { return std::string("2 figures: 1-95"); });

    // Unchanged, the sheet is accepted and answers nothing.
    SheetAnswers unchanged;
    // A sheet whose answer cells are all empty is valid input, not an error.
    ASSERT_EQ(unchanged.load("sheet.tsv", sheet.render_tsv()), std::nullopt);
    EXPECT_TRUE(unchanged.empty());

    // The answers filled in: G4ABC and DL1XYZ; F5AAA left empty.
    NeededSheet filled = sheet;
    // Two columns are enough for a merge. The answers go into the copy, so the original sheet
    // stays unanswered and can serve as the next sheet below.
    ASSERT_EQ(filled.merge_existing("sheet.tsv", "call\tanswer\nG4ABC\t41\nDL1XYZ\tf\n"), std::nullopt);
    const std::string tsv = filled.render_tsv();
    for (const bool utf16_le : {false, true}) {
        SheetAnswers book;
        ASSERT_EQ(book.load("saved.tsv", as_spreadsheet_saves(tsv, utf16_le)), std::nullopt) << utf16_le;
        EXPECT_EQ(book.size(), 2u);
        ASSERT_TRUE(book.find("G4ABC"));
        EXPECT_EQ(book.find("G4ABC")->answer, "41");
        EXPECT_EQ(book.find("DL1XYZ")->answer, "f");
        // The line is counted in the saved text: header 1, F5AAA 2, DL1XYZ 3, G4ABC 4.
        EXPECT_EQ(book.find("DL1XYZ")->line, 3u);  // after France's row
        EXPECT_FALSE(book.find("F5AAA"));
        // Merged into the next sheet, the answers stay.
        NeededSheet next = sheet;
        ASSERT_EQ(next.merge_existing("saved.tsv", as_spreadsheet_saves(tsv, utf16_le)), std::nullopt);
        // Equal to the byte, so none of the spreadsheet's quoting, line ends or byte-order mark
        // gets into the merged sheet.
        EXPECT_EQ(next.render_tsv(), tsv);
    }
}

}  // namespace
}  // namespace tarven

namespace tarven {
namespace {

// A row as a plain map of calls builds it, to compare the sheet with.
struct PlainRow {
    std::string country;
    RuleId rule;
    std::string choices;
    std::size_t qsos = 0;
    // Both stay empty until a contact with a date arrives.
    std::optional<Date> first, last;
};

// A TSV cell as the sheet writes every cell: guarded, then quoted.
std::string plain_cell(std::string_view text) {
    std::string guarded, out;
    // The guard has to come before the quoting, because it looks at the first character of the
    // text. =A" becomes '=A" and then "'=A""", whereas once quoted the cell would begin with a
    // double quote and hide the equals sign.
    append_guarded_cell(guarded, text);
    append_tsv_quoted(out, guarded);
    return out;
}

// Many contacts of fewer calls, in an order of their own: the rows the
// sheet gathers (appended, sorted and merged as they come) are those of a
// plain map of calls, and its TSV is those rows written cell by cell.
TEST(NeededSheet, RowsOfManyContactsAreThoseOfAPlainMapOfCalls) {
    const struct {
        RuleId rule;
        std::string_view country;
    } kinds[] = {{RuleId::england, "United Kingdom"}, {RuleId::wales, "United Kingdom"}, {RuleId::france, "France"},
                 {RuleId::italy, "Italy"}};
    // Calls that share their first eight bytes, short ones, ones a
    // spreadsheet would run, with a quote or a blank, lower-cased.
    const std::string_view stems[] = {"DL/G4ABC/", "G4", "F5", "I", "=A", "#", "-", "A\"B", "'", "OK 1", "g4x"};
    // The fixed seed gives the same contacts on each run, so a failure can be repeated.
    std::uint64_t seed = 7;
    const auto pick = [&seed](std::size_t n) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        // The upper bits are used because the low bits of a generator of this kind repeat after
        // short periods.
        return static_cast<std::size_t>((seed >> 33) % n);
    };
    NeededSheet sheet;
    std::map<std::string, PlainRow> plain;
    constexpr std::size_t kContacts = 200000;  // several merges of the sheet's tail
    for (std::size_t i = 0; i < kContacts; ++i) {
        std::string call(stems[pick(std::size(stems))]);
        // The second half draws from twice the range, so new calls keep arriving among ones that
        // already have rows.
        call += std::to_string(pick(i < kContacts / 2 ? 30000 : 60000));
        // Picked independently of the call, so one call can come with different countries and
        // rules. The row must keep those of its first contact.
        const auto& kind = kinds[pick(std::size(kinds))];
        std::optional<Date> date;
        // About a quarter of the contacts stay undated. Braces evaluate their parts from left to
        // right, which fixes the order of the two picks and so the whole sequence.
        if (pick(4) != 0) date = Date{2000 + static_cast<int>(pick(20)), 1 + static_cast<int>(pick(12)), 1};
        if (pick(2000) == 0) date = Date{2000 + static_cast<int>(pick(40)), 99, 1};  // kept otherwise than a log's
        NeededContact c = waiting(call, kind.rule, kind.country, date);
        // The text names both country and rule, so choices taken from a later contact of another
        // kind would show up as a difference.
        const std::string choices = std::string(kind.country) + " " + std::to_string(static_cast<int>(kind.rule));
        ASSERT_TRUE(sheet.add(c, [&] { return choices; }));
        // The sheet treats calls without regard to case, so the map's key must be upper-cased too,
        // or the g4x calls would not match.
        std::string key = upper_case(call);
        const auto [it, added] = plain.try_emplace(key);
        PlainRow& row = it->second;
        if (added) {
            row.country = kind.country;
            row.rule = kind.rule;
            row.choices = choices;
        }
        ++row.qsos;
        // A contact without a date still counts in qsos but leaves the range as it is.
        if (date) {
            if (!row.first || *date < *row.first) row.first = date;
            if (!row.last || *row.last < *date) row.last = date;
        }
    }
    // The plain rows by country, then rule, then call.
    std::vector<std::pair<std::string, PlainRow>> expected(plain.begin(), plain.end());
    // The map already yields its rows in order of call, and the stable sort keeps that order among
    // equal country and rule, so the call needs no comparison here.
    std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
        if (a.second.country != b.second.country) return a.second.country < b.second.country;
        return a.second.rule < b.second.rule;
    });
    ASSERT_EQ(sheet.size(), expected.size());
    const std::vector<NeededRow> rows = sheet.rows();
    ASSERT_EQ(rows.size(), expected.size());
    std::string tsv = std::string(kSheetHeader) + "\n";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& [call, want] = expected[i];
        const NeededRow& got = rows[i];
        // Stops at the first call out of place, since each later row would be compared with the
        // wrong one.
        ASSERT_EQ(got.call, call) << i;
        EXPECT_EQ(got.country, want.country) << call;
        EXPECT_EQ(got.rule, want.rule) << call;
        EXPECT_EQ(got.choices, want.choices) << call;
        EXPECT_EQ(got.qsos, want.qsos) << call;
        EXPECT_EQ(got.first, want.first) << call;
        EXPECT_EQ(got.last, want.last) << call;
        // The empty cells are the answer, the hints and the last column, as these contacts carry
        // neither refused answers nor hints. The question is taken from the row itself, because
        // PlainRow holds none.
        tsv += plain_cell(call) + "\t\t" + plain_cell(want.country) + "\t" + plain_cell(got.question) + "\t" +
               plain_cell(want.choices) + "\t" + std::to_string(want.qsos) + "\t" + date_text(want.first) + "\t" +
               date_text(want.last) + "\t\t\n";
    }
    // Compared as a plain condition, so a mismatch does not print two texts of many thousand
    // lines.
    EXPECT_TRUE(sheet.render_tsv() == tsv);
}

}  // namespace
}  // namespace tarven

namespace tarven {
namespace {

// A country or question given from the same place (a buffer used again)
// with other bytes is the new text, not the one that place held before.
TEST(NeededSheet, TextsGivenFromTheSamePlaceAreReadAgain) {
    NeededSheet sheet;
    std::string country = "France", question = "Postal code?";
    NeededContact c = waiting("F5AAA", RuleId::france, country);
    c.question = question;
    sheet.add(c, {});
    // "Italy!" is as long as "France", and the new question has 12 characters like the old one.
    // The strings therefore keep both address and length, and only the bytes tell the texts apart.
    country.replace(0, country.size(), "Italy!");
    question.replace(0, question.size(), "Province ?!?");
    c = waiting("F5AAB", RuleId::france, country);
    c.question = question;
    sheet.add(c, {});
    const std::vector<NeededRow> rows = sheet.rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].call, "F5AAA");
    // The buffer holds "Italy!" by now, so the first row must have kept its own text and not a
    // view of the caller's.
    EXPECT_EQ(rows[0].country, "France");
    EXPECT_EQ(rows[0].question, "Postal code?");
    EXPECT_EQ(rows[1].call, "F5AAB");
    EXPECT_EQ(rows[1].country, "Italy!");
    EXPECT_EQ(rows[1].question, "Province ?!?");
}

}  // namespace
}  // namespace tarven
