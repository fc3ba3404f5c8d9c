// The answers sheet: filled-in sheets read back in whatever form an editor
// or a spreadsheet saves them, the answers files' book, what each question
// accepts, and the sheet's rows, merged with an existing sheet.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "answers/answer_sheet.h"
#include "app/whole_file.h"
#include "rules/rules.h"
#include "text/text.h"

namespace tarven {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

// Writes a byte-order mark and then two bytes for each input byte, the high one zero. That is
// right for Latin-1 because its 256 codes are the first 256 of Unicode: \xC5 becomes C5 00 in
// little-endian order and 00 C5 in big-endian.
std::string utf16(std::string_view utf8_ascii_or_latin1, bool little_endian) {
    // Each byte as one code unit (the test texts are ASCII or Latin-1).
    std::string out = little_endian ? "\xFF\xFE" : "\xFE\xFF";
    for (char c : utf8_ascii_or_latin1) {
        const char hi = 0, lo = c;
        out += little_endian ? lo : hi;
        out += little_endian ? hi : lo;
    }
    return out;
}

struct Pair {
    std::string call, answer;
    std::size_t line;
    bool operator==(const Pair&) const = default;
};

std::vector<Pair> answers_of(const SheetRead& read) {
    std::vector<Pair> out;
    for (const SheetAnswer& a : read.answers) out.push_back({a.call, a.answer, a.line});
    return out;
}

// --- Reading a sheet ----------------------------------------------------------

TEST(SheetReading, EveryFormThatEditorsAndSpreadsheetsSave) {
    struct Case {
        std::string_view what;
        std::string bytes;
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
    };
    for (const Case& c : cases) {
        const SheetRead read = read_sheet("a.tsv", c.bytes);
        EXPECT_EQ(read.error, "") << c.what;
        EXPECT_EQ(answers_of(read), c.answers) << c.what;
    }
}

TEST(SheetReading, UnusableSheetsNameTheirLine) {
    struct Case {
        std::string bytes;
        std::string error;
    };
    const Case cases[] = {
        {"", "a.tsv:1: no header row naming the columns call and answer"},
        {"# only a comment\n\n", "a.tsv:3: no header row naming the columns call and answer"},
        {"\ncall\tqsos\nG4ABC\t41\n", "a.tsv:2: the first row is no header naming the columns call and answer"},
        {"G4ABC\t41\ncall\tanswer\n", "a.tsv:1: the first row is no header naming the columns call and answer"},
        {"call\tanswer\nG4ABC\t41\n\t42\n", "a.tsv:3: a row without a call"},
        {"call\tanswer\thints\nG4ABC\t41\n \t\tnote\n", "a.tsv:3: a row without a call"},
        {"call\tanswer\nG4ABC\t41\n# x\ng4abc\t42\n", "a.tsv:4: G4ABC is given the answer \"42\" here and \"41\" on line 2"},
        {"call\tanswer\thints\nG4ABC\t41\t\"a\nb\"\nF5AAA\t\"7\n", "a.tsv:4: a quoted field is not closed"},
        {utf16("call\tanswer\r\nG4ABC\t41\r\n\t5\r\n", true), "a.tsv:3: a row without a call"},
    };
    for (const Case& c : cases) {
        const SheetRead read = read_sheet("a.tsv", c.bytes);
        EXPECT_EQ(read.error, c.error) << c.bytes;
        // Rows read before the faulty one are not handed out, so a caller cannot take half a sheet
        // for a whole one.
        EXPECT_TRUE(read.answers.empty()) << c.bytes;
    }
}

TEST(SheetDecoding, Utf16BeyondTheBasicPlaneAndBrokenUnits) {
    // U+1F600 as a surrogate pair; a lone low surrogate; an odd last byte.
    EXPECT_EQ(decode_sheet_text("\xFF\xFE\x3D\xD8\x00\xDE"sv), "\xF0\x9F\x98\x80");
    // D83D gives 3D and DE00 gives 200 once D800 and DC00 are taken off; in hex, 10000 + (3D <<
    // 10) + 200 is 1F600, four bytes in UTF-8. The sv suffix matters because the texts hold zero
    // bytes, where a plain C string would end.
    EXPECT_EQ(decode_sheet_text("\xFE\xFF\xD8\x3D\xDE\x00"sv), "\xF0\x9F\x98\x80");
    // A lone low surrogate becomes U+FFFD, the bytes EF BF BD, and reading goes on with the unit
    // after it.
    EXPECT_EQ(decode_sheet_text("\xFF\xFE\x00\xDE" "A\x00"sv), "\xEF\xBF\xBD" "A");
    // A high surrogate without its partner costs one replacement, and the A that follows is kept,
    // not swallowed as the second half.
    EXPECT_EQ(decode_sheet_text("\xFF\xFE\x3D\xD8" "A\x00"sv), "\xEF\xBF\xBD" "A");
    EXPECT_EQ(decode_sheet_text("\xFF\xFE" "A\x00" "B"sv), "A\xEF\xBF\xBD");
    EXPECT_EQ(decode_sheet_text("\xFF\xFE\xE9\x00"sv), "\xC3\xA9");
}

TEST(SheetReading, FileSavedBySpreadsheetAsUtf16) {
    const FileBytes file = read_whole_file(TARVEN_SOURCE_DIR "/tests/fixtures/sheets/spreadsheet_utf16le.tsv");
    ASSERT_TRUE(file.ok) << file.error;
    const SheetRead read = read_sheet("sheet.tsv", file.bytes);
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(answers_of(read), (std::vector<Pair>{{"G4ABC", "41", 2}, {"DL1XYZ", "f", 3}}));
}

TEST(SheetFiles, UnreadableFileSaysWhy) {
    const FileBytes missing = read_whole_file("/nonexistent/answers.tsv");
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.error, "/nonexistent/answers.tsv: No such file or directory");
    // On Linux a folder can be opened for reading and it is the read that fails, so a check of the
    // open alone would miss this case.
    const FileBytes folder = read_whole_file(TARVEN_SOURCE_DIR "/tests");
    EXPECT_FALSE(folder.ok);
    EXPECT_EQ(folder.error, TARVEN_SOURCE_DIR "/tests: Is a directory"s);
}

// --- The answers files --------------------------------------------------------

TEST(SheetAnswers, FindsByCallAsLoggedAndSaysWhere) {
    SheetAnswers book;
    ASSERT_EQ(book.load("a.tsv", "call\tanswer\nG4ABC\t41\nG4ABC/P\t42\n"), std::nullopt);
    // The lookup trims and upper-cases the call as the reading of the sheet does, so the spelling
    // in a log still finds its row. The /P is not stripped: G4ABC/P has a row of its own.
    const auto found = book.find(" g4abc\t");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->answer, "41");
    EXPECT_EQ(found->file, "a.tsv");
    EXPECT_EQ(found->line, 2u);
    ASSERT_TRUE(book.find("G4ABC/P"));
    EXPECT_EQ(book.find("G4ABC/P")->answer, "42");
    EXPECT_FALSE(book.find("G4AB"));
    EXPECT_FALSE(book.find(""));
}

TEST(SheetAnswers, LaterFileWinsAndTheWarningNamesBothPlaces) {
    SheetAnswers book;
    ASSERT_EQ(book.load("one.tsv", "call\tanswer\nG4ABC\t41\nDL1XYZ\tf\nF5AAA\t75\n"), std::nullopt);
    ASSERT_EQ(book.load("two.tsv", "call\tanswer\n\nF5AAA\t75\ng4abc\t 12\nDL1XYZ\tF\n"), std::nullopt);
    EXPECT_EQ(book.find("G4ABC")->answer, "12");
    EXPECT_EQ(book.find("G4ABC")->file, "two.tsv");
    EXPECT_EQ(book.find("G4ABC")->line, 4u);
    // The same answer but for its case is no disagreement.
    EXPECT_EQ(book.warnings(),
              std::vector<std::string>{"two.tsv:4: the answer \"12\" for G4ABC replaces \"41\" given at one.tsv:2"});
    EXPECT_EQ(book.size(), 3u);
}

TEST(SheetAnswers, AnUnusableFileAddsNothing) {
    SheetAnswers book;
    ASSERT_EQ(book.load("one.tsv", "call\tanswer\nG4ABC\t41\n"), std::nullopt);
    EXPECT_EQ(book.load("two.tsv", "call\tanswer\nG4ABC\t12\nF5AAA\t75\n\t3\n"), "two.tsv:4: a row without a call");
    EXPECT_EQ(book.find("G4ABC")->answer, "41");
    EXPECT_FALSE(book.find("F5AAA"));
    EXPECT_TRUE(book.warnings().empty());
}

TEST(SheetAnswers, CountsTheAnswersNoContactMatched) {
    SheetAnswers book;
    ASSERT_EQ(book.load("a.tsv", "call\tanswer\nG4ABC\t41\nDL1XYZ\tf\nF5AAA\t75\nEA1AA\t5\n"), std::nullopt);
    EXPECT_EQ(book.unmatched(), 4u);
    // find does more than look up: a hit marks the answer as used, and unmatched counts those
    // without a mark.
    book.find("g4abc");
    book.find("G4ABC");  // a second match counts once
    book.find("DL1XY");  // no such row
    EXPECT_EQ(book.unmatched(), 3u);
    // Lookups from several threads at once, as the batch's workers make them.
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&book] {
            // Odd i asks for DL1XYZ and even i for F5AAA, so the four threads mark the same two
            // answers at the same time. find has to stand that without a lock held by the caller.
            for (int i = 0; i < 1000; ++i) book.find(i % 2 ? "DL1XYZ" : "F5AAA");
        });
    }
    // The threads must be joined before the count, which then leaves EA1AA as the one answer not
    // found.
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(book.unmatched(), 1u);
    EXPECT_EQ(SheetAnswers().unmatched(), 0u);
}

TEST(SheetAnswers, ALargeFileLoadsEveryRow) {
    std::string sheet = "call\tanswer\tcountry\n";
    for (int i = 0; i < 100000; ++i) sheet += "K" + std::to_string(i) + "X\t" + std::to_string(i % 78 + 1) + "\tUnited Kingdom\n";
    SheetAnswers book;
    ASSERT_EQ(book.load("big.tsv", sheet), std::nullopt);
    EXPECT_EQ(book.size(), 100000u);
    EXPECT_EQ(book.find("k99999x")->answer, "4");
    EXPECT_EQ(book.find("K99999X")->line, 100001u);
}

// --- What a question accepts ------------------------------------------------

TEST(AnswerChoices, CompactFormOfEachKindOfQuestion) {
    struct Case {
        std::string_view call;
        RuleId rule;
        std::string_view choices;
    };
    const Case cases[] = {
        {"DL1ABC", RuleId::germany, "A-I, K-Z"},
        {"SM7ABC", RuleId::sweden, "F, G, H, K, L, M"},
        {"OK1ABC", RuleId::czech, "A-H"},
        {"SP1ABC", RuleId::poland, "B, C, D, F, G, J, K, L, M, O, P, R, S, U, W, Z"},
        {"F5ABC", RuleId::france, "2 figures: 1-95"},
        {"OZ1ABC", RuleId::denmark, "2 figures: 10-99"},
        {"S51ABC", RuleId::slovenia, "1 figure: 1-6, 8, 9"},
        {"OM1ABC", RuleId::slovakia, "3 figures: 10-14, 17-20, 22-38, 40-93, 811-851, 900-958, 971, 972, 974-990"},
        {"EA1ABC", RuleId::spain, "2 figures: 5, 9, 15, 24, 26, 27, 32-34, 36, 37, 39, 40, 42, 47, 49"},
        {"SV8ABC", RuleId::greece, "49, 52, 67, 72, 75, 113"},
        {"I1ABC", RuleId::italy, "AL, AO, AT, BI, CN, GE, IM, NO, SP, SV, TO, VB, VC"},
        // Aosta is refused to IK1 calls before the table is looked at.
        {"IK1ABC", RuleId::italy, "AL, AT, BI, CN, GE, IM, NO, SP, SV, TO, VB, VC"},
        {"GW4ABC", RuleId::wales,
         "1 Anglesey; 2 Blaenau Gwent; 3 Bridgend; 4 Caerphilly; 5 Cardiff; 6 Cardiganshire; 7 Carmarthenshire; "
         "8 Clwyd; 9 Conwy; 10 Denbighshire; 11 Dyfed; 12 Flintshire; 13 Glamorgan; 14 Gwent; 15 Gwynedd; "
         "16 Merthyr Tydfil; 17 Monmouthshire; 18 Neath; 19 Newport; 20 Pembrokeshire; 21 Powys; "
         "22 Rhondda Cynon Taff; 23 Swansea; 24 Torfaen; 25 Vale of Glamorgan; 26 Wrexham"},
    };
    for (const Case& c : cases) {
        const Resolution r = resolve(c.call);
        ASSERT_EQ(r.status, Status::needs_answer) << c.call;
        EXPECT_EQ(r.rule, c.rule) << c.call;
        EXPECT_EQ(answer_choices(r, c.call), c.choices) << c.call;
    }
    EXPECT_EQ(answer_choices(resolve("OE1ABC"), "OE1ABC"), "");  // placed: no question
}

// The choices read back as the answers they stand for.
std::vector<std::string> expand(std::string_view choices) {
    // Undoes the compact form in three steps: drop a lead such as "2 figures: ", split at the
    // semicolons or commas, then open each range. 8, 9 gives two answers and 1-6 gives six.
    std::vector<std::string> out;
    if (const std::size_t colon = choices.find(": "); colon != std::string_view::npos) choices.remove_prefix(colon + 2);
    // A semicolon and a space mark the form with names, where the answer is the text before the
    // first space: 22 Rhondda Cynon Taff gives 22.
    const bool counties = choices.find("; ") != std::string_view::npos;
    std::stringstream items{std::string(choices)};
    std::string item;
    while (std::getline(items, item, counties ? ';' : ',')) {
        item = std::string(trim_space(item));
        if (counties) {
            out.push_back(item.substr(0, item.find(' ')));
        } else if (const std::size_t dash = item.find('-'); dash != std::string::npos) {
            const std::string from = item.substr(0, dash), to = item.substr(dash + 1);
            if (is_digit(from[0])) {
                for (int n = std::stoi(from); n <= std::stoi(to); ++n) out.push_back(std::to_string(n));
            } else {
                // A letter range has one letter at each end: A-I gives nine answers, K-Z sixteen,
                // and J falls between them.
                for (char c = from[0]; c <= to[0]; ++c) out.emplace_back(1, c);
            }
        } else {
            out.push_back(item);
        }
    }
    return out;
}

TEST(AnswerChoices, EveryChoiceIsPlacedAndNothingElseIs) {
    const std::string_view calls[] = {"G4ABC",  "GM4ABC", "GW4ABC", "EI4ABC", "DL1ABC", "SM7ABC", "OK1ABC",
                                      "SP1ABC", "F5ABC",  "OZ1ABC", "OH1ABC", "S51ABC", "OM1ABC", "EA1ABC",
                                      "EA2ABC", "EA4ABC", "EA5ABC", "CT1ABC", "SV8ABC", "I1ABC",  "IK1ABC",
                                      "I0ABC",  "IK0ABC", "IQ3ABC", "I6ABC",  "I7ABC",  "I8ABC",  "ON4ABC",
                                      "PA3ABC", "YL2ABC", "LY2ABC", "LZ1ABC"};
    for (std::string_view call : calls) {
        const Resolution alone = resolve(call);
        ASSERT_EQ(alone.status, Status::needs_answer) << call;
        const std::vector<std::string> listed = expand(answer_choices(alone, call));
        EXPECT_FALSE(listed.empty()) << call;
        for (const std::string& answer : listed) {
            EXPECT_EQ(resolve(call, answer).status, Status::placed) << call << " " << answer;
        }
        // A sample of what is not listed is not placed.
        const bool text = alone.question->kind == AnswerKind::text;
        // Numbers run from 0 to 1197; letters come as one for an even n and two for an odd one, so
        // 28 gives C and 21 gives VA.
        for (int n = 0; n < 1200; n += 7) {
            std::string answer = text ? std::string{static_cast<char>('A' + n % 26)} : std::to_string(n);
            if (text && n % 2) answer += static_cast<char>('A' + n / 26 % 26);
            if (std::find(listed.begin(), listed.end(), answer) != listed.end()) continue;
            EXPECT_NE(resolve(call, answer).status, Status::placed) << call << " " << answer;
        }
    }
}

// --- The sheet's rows ---------------------------------------------------------

NeededContact waiting(std::string_view call, RuleId rule, std::string_view country, std::optional<Date> date = {}) {
    NeededContact c;
    c.call = call;
    c.rule = rule;
    c.country = country;
    // The question ends in a space, as a prompt does; the rows are expected without it.
    c.question = "Please insert the number of the County: ";
    c.date = date;
    return c;
}

std::vector<std::string> calls_of(const std::vector<NeededRow>& rows) {
    std::vector<std::string> out;
    for (const NeededRow& row : rows) out.push_back(row.call);
    return out;
}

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
    // Within the United Kingdom the rule decides before the call: M0AAA comes ahead of GM4AAA
    // because england sorts before scotland, though by call alone it would be last.
    EXPECT_EQ(calls_of(sheet.rows()), (std::vector<std::string>{"F5AAA", "F5ZZZ", "DL1AAA", "EI4AAA", "G4ZZZ",
                                                                 "M0AAA", "GM4AAA", "GW4ZZZ"}));
}

TEST(NeededSheet, OneRowForEachCallAsLoggedWithItsContacts) {
    NeededSheet sheet;
    int asked = 0;
    const auto choices = [&asked] {
        ++asked;
        return std::string("1 Avon; 2 Bedfordshire");
    };
    const Date valid{1973, 1, 1};
    NeededContact c = waiting(" g4abc ", RuleId::england, "United Kingdom", Date{2001, 5, 6});
    c.valid_from = valid;
    EXPECT_TRUE(sheet.add(c, choices));
    c.call = "G4ABC";
    // Earlier than the first contact, so it moves first back to 1999-12-31; the next one moves
    // last on to 2010-01-02. Contacts need not come in order of date.
    c.date = Date{1999, 12, 31};
    EXPECT_TRUE(sheet.add(c, choices));
    c.date = Date{2010, 1, 2};
    EXPECT_TRUE(sheet.add(c, choices));
    c.date = Date{1972, 12, 31};  // before the country counts: left out
    EXPECT_FALSE(sheet.add(c, choices));
    c.call = "G4ABC/P";
    // With no date there is nothing to hold against valid_from, so the contact is taken.
    c.date = std::nullopt;
    EXPECT_TRUE(sheet.add(c, choices));
    c.call = "  ";
    EXPECT_FALSE(sheet.add(c, choices));

    // Four contacts were taken but two rows made, and the choices are worked out once for each
    // row.
    EXPECT_EQ(asked, 2);
    const std::vector<NeededRow> rows = sheet.rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].call, "G4ABC");
    EXPECT_EQ(rows[0].qsos, 3u);
    EXPECT_EQ(rows[0].first, (Date{1999, 12, 31}));
    EXPECT_EQ(rows[0].last, (Date{2010, 1, 2}));
    EXPECT_EQ(rows[0].question, "Please insert the number of the County:");
    EXPECT_EQ(rows[0].choices, "1 Avon; 2 Bedfordshire");
    EXPECT_EQ(rows[1].call, "G4ABC/P");
    EXPECT_EQ(rows[1].qsos, 1u);
    EXPECT_EQ(rows[1].first, std::nullopt);
}

TEST(NeededSheet, HintsAreTheFirstDistinctFewAndShort) {
    NeededSheet sheet;
    NeededContact c = waiting("G4ABC", RuleId::england, "United Kingdom");
    c.refused_answer = "99";
    c.refusal = "The number must be from 1 to 78";
    // The line end after London is trimmed and the empty NAME is left out, so it does not take the
    // place of the NAME that comes with the next contact.
    const Hint first[] = {{"GRIDSQUARE", "IO91"}, {"QTH", " London\r\n"}, {"NAME", ""}};
    c.hints = first;
    sheet.add(c, {});
    c.refused_answer = "98";
    const std::string too_long(300, 'x');
    // London is there already and is not repeated, the tab in the name becomes a space, and the
    // address of 300 letters is dropped whole. STATE behind it still gets in, so an over-long hint
    // does not end the list.
    const Hint second[] = {{"QTH", "London"}, {"NAME", "Bob\tSmith"}, {"ADDRESS", too_long}, {"STATE", "KT"}};
    c.hints = second;
    sheet.add(c, {});
    const NeededRow row = sheet.rows().at(0);
    EXPECT_EQ(row.answer, "99");  // the first refused answer
    EXPECT_EQ(row.hints_text(), "The number must be from 1 to 78; GRIDSQUARE IO91; QTH London; NAME Bob Smith; STATE KT");

    NeededSheet long_hints;
    // "ADDRESS " and 191 letters make 199 bytes, so C3 and A9, the two bytes of one letter, are
    // the 200th and 201st. A plain cut at 200 would leave half a letter, which is_utf8 would then
    // reject.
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
    // The quotes belong to the answer itself. They are doubled inside a quoted field on writing,
    // so that reading gives them back; the tab is replaced by a space for good.
    c.refused_answer = "\"J\tK\"";
    // \xF6 alone is no UTF-8, so it is taken as Latin-1 and written as C3 B6. The \r and the \n
    // each become a space, which is why two stand before Nord.
    const Hint hints[] = {{"QTH", "K\xF6ln\r\nNord"}, {"NAME", "\"Bob\""}};  // Latin-1 from the log
    c.hints = hints;
    sheet.add(c, [] { return std::string("A-I,\tK-Z\n"); });
    const std::string tsv = sheet.render_tsv();
    // The 1 is qsos, and the two empty fields after it are the first and last day of a contact
    // without a date. The choices keep a space at their end where the line end was.
    EXPECT_EQ(tsv, std::string(kSheetHeader) + "\n" +
                       "DL1XYZ\t\"\"\"J K\"\"\"\tGermany\tPlease insert the number of the County:\tA-I, K-Z \t1\t\t\t"
                       "\"QTH K\xC3\xB6ln  Nord; NAME \"\"Bob\"\"\"\n");
    // Read back, the quoted fields are what was written.
    const SheetRead read = read_sheet("sheet.tsv", tsv);
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(answers_of(read), (std::vector<Pair>{{"DL1XYZ", "\"J K\"", 2}}));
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
    // Both sides are parsed, so spacing and the order of keys do not count, but types do: qsos is
    // a number, and an empty answer is an empty string, not null.
    EXPECT_EQ(objects[0], nlohmann::json::parse(R"({"call":"F5AAA","answer":"","country":"France",
        "question":"Insert the first two figures of the Zip Code:","choices":"2 figures: 1-95","qsos":1,
        "first":"2001-02-03","last":"2001-02-03","hints":"QTH Paris \u00e9t\u00e9"})"));
    EXPECT_EQ(objects[1]["call"], "G4ABC");
    EXPECT_EQ(objects[1]["qsos"], 1);
}

TEST(NeededSheet, MergeKeepsFilledAnswersOfCallsThatStillWait) {
    NeededSheet sheet;
    // A refused answer stands in the row until the existing sheet offers another one. DL1XYZ gets
    // z in its place, while the empty cell of DL2XYZ leaves J.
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

    // An existing sheet that cannot be used is reported with its line, so a caller can keep from
    // writing over it.
    EXPECT_EQ(sheet.merge_existing("sheet.tsv", "G4ABC\t41\n"),
              "sheet.tsv:1: the first row is no header naming the columns call and answer");
}

// A sheet as a spreadsheet saves it: each field quoted, CRLF, a byte-order mark.
std::string as_spreadsheet_saves(const std::string& tsv, bool utf16_le) {
    // Each field goes out in quotes, so it is first taken out of the quotes render_tsv may have
    // given it. Splitting at tabs before that is possible because the sheet holds no tab inside a
    // field.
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
                // Walks the text between the outer quotes and skips the second of each doubled
                // pair: """J K""" gives "J K".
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
        // getline gives no field after a tab that ends the line, so the empty last column is added
        // by hand.
        if (line.ends_with('\t')) text += "\t\"\"";
        text += "\r\n";
    }
    if (!utf16_le) return "\xEF\xBB\xBF" + text;
    // UTF-8 to UTF-16 LE: the test texts stay within the basic plane.
    std::string out = "\xFF\xFE";
    // Takes one UTF-8 letter at a time by its first byte: below C0 one byte, from C0 two, from E0
    // three. C3 BC becomes 3 << 6 | 3C, which is FC. Four-byte letters have no branch, as they
    // would need surrogate pairs.
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t cp = static_cast<unsigned char>(text[i]);
        std::size_t n = 1;
        if (cp >= 0xE0) {
            cp = ((cp & 0x0F) << 12) | ((text[i + 1] & 0x3F) << 6) | (text[i + 2] & 0x3F);
            n = 3;
        } else if (cp >= 0xC0) {
            cp = ((cp & 0x1F) << 6) | (text[i + 1] & 0x3F);
            n = 2;
        }
        out += static_cast<char>(cp & 0xFF);
        out += static_cast<char>(cp >> 8);
        i += n;
    }
    return out;
}

TEST(NeededSheet, RenderedSheetFilledInAndSavedLoadsBackWithTheSameAnswers) {
    NeededSheet sheet;
    NeededContact c = waiting("G4ABC", RuleId::england, "United Kingdom", Date{2001, 2, 3});
    // Each of these needs care on the way through: quotes that are doubled, a letter of two bytes,
    // and a # that must not turn the row into a comment.
    const Hint hints[] = {{"QTH", "\"Little\" Snoring"}, {"NAME", "J\xC3\xBCrgen"}, {"STATE", "# none"}};
    c.hints = hints;
    sheet.add(c, [] { return std::string("1 Avon; 2 Bedfordshire"); });
    sheet.add(waiting("DL1XYZ", RuleId::germany, "Germany"), [] { return std::string("A-I, K-Z"); });
    sheet.add(waiting("F5AAA", RuleId::france, "France"), [] { return std::string("2 figures: 1-95"); });

    // Unchanged, the sheet is accepted and answers nothing.
    SheetAnswers unchanged;
    ASSERT_EQ(unchanged.load("sheet.tsv", sheet.render_tsv()), std::nullopt);
    EXPECT_TRUE(unchanged.empty());

    // The answers filled in: G4ABC and DL1XYZ; F5AAA left empty.
    NeededSheet filled = sheet;
    ASSERT_EQ(filled.merge_existing("sheet.tsv", "call\tanswer\nG4ABC\t41\nDL1XYZ\tf\n"), std::nullopt);
    const std::string tsv = filled.render_tsv();
    for (const bool utf16_le : {false, true}) {
        SheetAnswers book;
        ASSERT_EQ(book.load("saved.tsv", as_spreadsheet_saves(tsv, utf16_le)), std::nullopt) << utf16_le;
        EXPECT_EQ(book.size(), 2u);
        ASSERT_TRUE(book.find("G4ABC"));
        EXPECT_EQ(book.find("G4ABC")->answer, "41");
        EXPECT_EQ(book.find("DL1XYZ")->answer, "f");
        EXPECT_EQ(book.find("DL1XYZ")->line, 3u);  // after France's row
        EXPECT_FALSE(book.find("F5AAA"));
        // Merged into the next sheet, the answers stay.
        NeededSheet next = sheet;
        ASSERT_EQ(next.merge_existing("saved.tsv", as_spreadsheet_saves(tsv, utf16_le)), std::nullopt);
        // Equal byte for byte: quoting, CRLF and encoding are undone on reading, and from the
        // saved sheet just the answers are carried over.
        EXPECT_EQ(next.render_tsv(), tsv);
    }
}

}  // namespace
}  // namespace tarven

namespace tarven {
namespace {

// The flat index, with the bits that tell most absent calls, finds what a
// plain map finds: through its growing or room made at once, for calls
// there and calls not, and with calls whose hashes share their low bits.
TEST(CallIndex, FindsWhatAMapFinds) {
    for (const bool reserved : {false, true}) {
        std::vector<std::string> calls;
        std::map<std::string, std::uint32_t> plain;
        CallIndex index;
        if (reserved) index.reserve(20000);
        for (int i = 0; i < 20000; ++i) {
            // Spreads the calls out of order: i = 1 gives DL7919ABC and i = 3 gives G23757ABC. The
            // largest product, 19999 times 7919, is about 158 million and fits a 32-bit int.
            std::string call = (i % 3 ? "DL" : "G") + std::to_string(i * 7919 % 100003) + "ABC";
            if (plain.count(call)) continue;
            const auto place = static_cast<std::uint32_t>(calls.size());
            plain[call] = place;
            calls.push_back(call);
            // The index is given a hash and a place, not the text, so calls must stay in step with
            // it: find is handed call_at to get the call at a place and tell equal hashes apart.
            index.insert(CallIndex::hash(call), place);
        }
        const auto call_at = [&calls](std::uint32_t at) -> std::string_view { return calls[at]; };
        for (const auto& [call, place] : plain)
            EXPECT_EQ(index.find(call, CallIndex::hash(call), call_at), place) << call;
        std::vector<std::string> absent = {"W1AW", "DL1ABCD", "", "G0ABC"};
        for (int i = 0; i < 20000; ++i) absent.push_back("F" + std::to_string(i) + "XYZ");
        for (const std::string& call : absent) {
            // Some of these may be there after all: G0ABC is, made by i = 0, and is skipped.
            if (plain.count(call)) continue;
            EXPECT_EQ(index.find(call, CallIndex::hash(call), call_at), std::nullopt) << call;
        }
    }
    // Hashes equal but for their high bits land together and still differ.
    CallIndex crowded;
    std::vector<std::string> few = {"A", "B", "C"};
    const auto few_at = [&few](std::uint32_t at) -> std::string_view { return few[at]; };
    // The hashes are 0, 1 << 40 and 2 << 40, alike in their low 40 bits. The value is widened to
    // 64 bits before the shift because a 32-bit one cannot be moved by 40.
    for (std::uint32_t i = 0; i < few.size(); ++i) crowded.insert(std::uint64_t{i} << 40, i);
    for (std::uint32_t i = 0; i < few.size(); ++i) EXPECT_EQ(crowded.find(few[i], std::uint64_t{i} << 40, few_at), i);
    // The hash is the one B was put in with, but the text at that place is B, so the answer has to
    // be none. A match on the hash alone would give 1.
    EXPECT_EQ(crowded.find("A", std::uint64_t{1} << 40, few_at), std::nullopt);  // same slot, other call
}

}  // namespace
}  // namespace tarven
