// The answers book: where a contact's answer comes from with the book among
// the sources, and the book's SQLite file kept, read and left alone.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "answers/answer_book.h"
#include "answers/contact.h"
#include "answers/sheet_answers.h"
#include "support/temp_folder.h"

namespace tarven {
namespace {

// A book in memory.
class MapBook final : public AnswerBook {
public:
    // The key is matched as it stands, with no trimming or change of case, so a case's book has to
    // spell a call just as judge_contact will ask for it.
    std::optional<BookAnswer> find(std::string_view call) const override {
        const auto it = answers.find(std::string(call));
        if (it == answers.end()) return std::nullopt;
        return it->second;
    }
    std::map<std::string, BookAnswer> answers;
};

// One row of the table below: the sources a contact has, then what judge_contact should make of
// them. A nullptr leaves a source out altogether, which lets a row show who answers when an
// earlier source is silent.
struct SourceCase {
    const char* name;
    const char* call;
    const char* own;    // APP_TARVEN_ANSWER, or nullptr
    const char* sheet;  // the sheet's row for the call as logged, or nullptr
    const char* state;  // STATE, or nullptr
    std::map<std::string, BookAnswer> book;
    const char* answer;       // the answer judged
    const char* answer_from;  // where it came from
    const char* status;       // APP_TARVEN_STATUS
};

// The two dates lie either side of the contact's 2024-01-09: 2023-05-01 is 253 days before it and
// 2024-02-01 is 23 days after. The status texts below therefore name 2024-02-01, though it is
// later than the contact.
const BookAnswer kAl{"AL", {Date{2023, 5, 1}, Date{2024, 2, 1}}};
const BookAnswer kAt{"AT", {}};

class AnswerSources : public testing::TestWithParam<SourceCase> {};

TEST_P(AnswerSources, TakesTheFirstSourceThatApplies) {
    const SourceCase& t = GetParam();
    SheetAnswers sheet;
    if (t.sheet) {
        // The row goes under a header with the from column, which is what tells a typed answer
        // from one the program wrote. load gives std::nullopt when it worked.
        ASSERT_EQ(sheet.load("s.tsv", std::string("call\tanswer\tfrom\n") + t.sheet + "\n"), std::nullopt);
    }
    MapBook book;
    book.answers = t.book;
    ContactFields fields;
    fields.call = t.call;
    fields.qso_date = "20240109";
    if (t.own) fields.answer = t.own;
    if (t.state) fields.state = t.state;
    JudgeSettings settings;
    settings.answers = &sheet;
    settings.book = &book;
    const Contact c = judge_contact(fields, settings);
    EXPECT_EQ(c.status, ContactStatus::placed);
    EXPECT_EQ(c.answer, t.answer);
    EXPECT_EQ(c.answer_from, t.answer_from);
    EXPECT_EQ(status_text(c), t.status);
}

// The order these rows establish is the contact's own answer, a sheet row the user typed or
// edited, STATE, then the book. A sheet row marked STATE or book steps aside while its answer
// still equals that source, whatever the case of its letters: to against TO leaves STATE as the
// source, AT against TO makes it s.tsv. The case names become parts of gtest names, so they must
// be unique.
INSTANTIATE_TEST_SUITE_P(
    Table, AnswerSources,
    testing::Values(
        SourceCase{"OwnAnswerFirst", "I1ABC", "CN", "I1ABC\tAT\t", "TO", {{"I1ABC", kAl}}, "CN", "APP_TARVEN_ANSWER", ""},
        SourceCase{"TypedSheetBeforeFields", "I1ABC", nullptr, "I1ABC\tAT\ttyped", "TO", {{"I1ABC", kAl}}, "AT", "s.tsv",
                   ""},
        // A row the program wrote from STATE, its answer unchanged: STATE answers.
        SourceCase{"SheetRowFromStateAsWritten", "I1ABC", nullptr, "I1ABC\tto\tSTATE", "TO", {}, "TO", "STATE", ""},
        SourceCase{"SheetRowFromStateEdited", "I1ABC", nullptr, "I1ABC\tAT\tSTATE", "TO", {}, "AT", "s.tsv", ""},
        SourceCase{"FieldsBeforeBook", "I1ABC", nullptr, nullptr, "TO", {{"I1ABC", kAl}}, "TO", "STATE", ""},
        SourceCase{"BookByCallAsLogged", "I1ABC", nullptr, nullptr, nullptr, {{"I1ABC", kAl}}, "AL", "book",
                   "placed: by the answer given for I1ABC on 2024-02-01"},
        SourceCase{"SheetRowFromBookAsWritten", "I1ABC", nullptr, "I1ABC\tAL\tbook", nullptr, {{"I1ABC", kAl}}, "AL",
                   "book", "placed: by the answer given for I1ABC on 2024-02-01"},
        SourceCase{"PortableCallAsLoggedFirst", "I1ABC/P", nullptr, nullptr, nullptr,
                   {{"I1ABC", kAl}, {"I1ABC/P", kAt}}, "AT", "book",
                   "placed: by its home call I1ABC, by the answer given for I1ABC/P"},
        SourceCase{"PortableCallThenItsHomeCall", "I1ABC/P", nullptr, nullptr, nullptr, {{"I1ABC", kAl}}, "AL", "book",
                   "placed: by its home call I1ABC, by the answer given for I1ABC on 2024-02-01"}),
    [](const testing::TestParamInfo<SourceCase>& info) { return std::string(info.param.name); });

// gtest runs the table's cases under Table/AnswerSources, so this plain test can share the suite's
// name. Neither a sheet nor a book is set and the contact has no STATE, which leaves I1ABC waiting
// with no source named.
TEST(AnswerSources, WithoutABookNothingChanges) {
    ContactFields fields;
    fields.call = "I1ABC";
    const Contact c = judge_contact(fields, JudgeSettings{});
    EXPECT_EQ(c.status, ContactStatus::needs_answer);
    EXPECT_EQ(c.answer_from, "");
}

TEST(NearestDate, PicksTheClosestAndTheLastWithoutADate) {
    const std::vector<Date> dates = {Date{2020, 1, 1}, Date{2023, 12, 30}, Date{2024, 3, 1}};
    // The distance is in real days, across a year's end: 2023-12-30 is 21 days from 2024-01-20 and
    // 2024-03-01 is 41. Subtracting the dates as eight-figure numbers would give 8890 against 181
    // and pick the wrong one.
    EXPECT_EQ(nearest_date(dates, Date{2024, 1, 20}), (Date{2023, 12, 30}));
    EXPECT_EQ(nearest_date(dates, Date{2024, 2, 1}), (Date{2024, 3, 1}));
    EXPECT_EQ(nearest_date(dates, std::nullopt), (Date{2024, 3, 1}));
    EXPECT_EQ(nearest_date({}, Date{2024, 2, 1}), std::nullopt);
}



TEST(BookFile, KeepsAnswersAcrossRunsAndMergesTheDatesOfOneAnswer) {
    // Three books are opened one after another on the same path, each in its own block, so the one
    // before is destroyed first and what is found has come through the file.
    test::TempFolder home;
    const std::string path = (home.path() / "deep" / "tarven" / "book.db").string();
    std::string warning;
    {
        BookFile book;
        ASSERT_TRUE(book.open(path, true, warning)) << warning;
        EXPECT_FALSE(std::filesystem::exists(path));  // made only when there is something to keep
        book.remember("g4abc", "41", Date{2024, 4, 11});
        book.remember("G4ABC", "41", Date{2024, 1, 2});
        book.remember("DL1ABC/P", "C", std::nullopt);
        std::string error;
        ASSERT_TRUE(book.commit(error)) << error;
    }
    {
        // Read only: what the last run kept.
        BookFile book;
        ASSERT_TRUE(book.open(path, false, warning)) << warning;
        const auto found = book.find("G4ABC");
        ASSERT_TRUE(found);
        EXPECT_EQ(found->answer, "41");
        EXPECT_EQ(found->dates, (std::vector<Date>{Date{2024, 1, 2}, Date{2024, 4, 11}}));
        EXPECT_FALSE(book.find("DL1ABC"));  // an answer for DL1ABC/P is kept under DL1ABC/P only
        EXPECT_TRUE(book.find("DL1ABC/P"));
        std::string error;
        // remember reports nothing, so on a read-only book it is commit that tells of the failure.
        book.remember("G4ABC", "42", Date{2024, 5, 5});
        EXPECT_FALSE(book.commit(error));
    }
    {
        BookFile book;
        ASSERT_TRUE(book.open(path, true, warning)) << warning;
        book.remember("G4ABC", "41", Date{2024, 6, 1});  // the same answer: a date more
        book.remember("DL1ABC/P", "D", Date{2024, 6, 2});  // another answer: replaces the old with its dates
        std::string error;
        ASSERT_TRUE(book.commit(error)) << error;
        // Two dates from the first run and one from this one. That also shows the read-only run
        // left no trace: had 42 been kept, 41 would now be the new answer and hold a single date.
        EXPECT_EQ(book.find("G4ABC")->dates.size(), 3u);
        EXPECT_EQ(book.find("DL1ABC/P")->answer, "D");
        EXPECT_EQ(book.find("DL1ABC/P")->dates, (std::vector<Date>{Date{2024, 6, 2}}));
        std::vector<BookStation> stations;
        ASSERT_TRUE(book.list(stations, error));
        ASSERT_EQ(stations.size(), 2u);
        EXPECT_EQ(stations[0].call, "DL1ABC/P");
        bool removed = false;
        // forget returns true when it ran without error, and removed says whether there was an
        // entry. Forgetting a call that is already gone is therefore a success with removed false.
        ASSERT_TRUE(book.forget("dl1abc/p", removed, error));
        EXPECT_TRUE(removed);
        ASSERT_TRUE(book.forget("DL1ABC/P", removed, error));
        EXPECT_FALSE(removed);
        EXPECT_FALSE(book.find("DL1ABC/P"));
    }
    // The file and its folder are the user's alone.
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(BookFile, AFileItCannotUseIsWarnedAboutAndLeftAsItWas) {
    test::TempFolder home;
    // Not a database; a database of another program; a book of a newer version.
    const auto foreign = [&](const std::string& name, const char* sql) {
        const std::string path = (home.path() / name).string();
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return path;
    };
    const std::string garbage = home.write("garbage.db", std::string(4096, 'x')).string();
    const std::string other = foreign("other.db", "CREATE TABLE t(a)");
    // It has the station table, so the table alone would let it pass; the user_version of 7 is
    // what turns it away.
    const std::string newer = foreign("newer.db", "CREATE TABLE station(call, answer, dates); PRAGMA user_version=7");
    for (const auto& [path, why] : std::vector<std::pair<std::string, std::string>>{
             {garbage, "cannot be read"}, {other, "not an answers book"}, {newer, "newer version"}}) {
        SCOPED_TRACE(path);
        // Taken before open, so a change made by open itself would show in the last check as well
        // as one made by commit.
        const std::string before = home.read(std::filesystem::path(path).filename().string());
        BookFile book;
        std::string warning;
        EXPECT_FALSE(book.open(path, true, warning));
        EXPECT_NE(warning.find(why), std::string::npos) << warning;
        // A book that failed to open can still be called: it finds nothing, accepts remember and
        // fails at commit.
        EXPECT_FALSE(book.find("G4ABC"));
        std::string error;
        book.remember("G4ABC", "41", std::nullopt);
        EXPECT_FALSE(book.commit(error));
        EXPECT_EQ(home.read(std::filesystem::path(path).filename().string()), before);
    }
}

TEST(BookFile, AHomeThatCannotBeWrittenIsWarnedAbout) {
    test::TempFolder home;
    // A file where a folder would be: no one, root neither, can make the book.
    home.write("share", "a file");
    BookFile book;
    std::string warning, error;
    EXPECT_FALSE(book.open((home.path() / "share" / "tarven" / "book.db").string(), true, warning));
    EXPECT_NE(warning.find("share"), std::string::npos) << warning;
    EXPECT_EQ(home.read("share"), "a file");
    // A folder that cannot be written: the commit fails, nothing else.
    if (::geteuid() == 0) return;  // root writes it all the same
    std::filesystem::create_directory(home.path() / "locked");
    std::filesystem::permissions(home.path() / "locked", std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::owner_exec);
    // open succeeds because the file and its folder are not made until commit, so a parent that
    // cannot be written is met there. The same BookFile is used again after its failed open above.
    ASSERT_TRUE(book.open((home.path() / "locked" / "tarven" / "book.db").string(), true, warning)) << warning;
    book.remember("G4ABC", "41", std::nullopt);
    EXPECT_FALSE(book.commit(error));
}

TEST(DefaultBookPath, FollowsXdgDataHomeThenHome) {
    const auto with = [](const char* data, const char* home) {
        if (data) ::setenv("XDG_DATA_HOME", data, 1); else ::unsetenv("XDG_DATA_HOME");
        if (home) ::setenv("HOME", home, 1); else ::unsetenv("HOME");
        std::string why;
        return default_book_path(why);
    };
    // Copied into strings before the first change, since the pointer getenv gives may no longer
    // hold after setenv.
    const std::string data = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    EXPECT_EQ(with("/d/", "/h"), "/d/tarven/book.db");
    // A relative XDG_DATA_HOME is passed over in favour of HOME, as the XDG base directory rules
    // ask.
    EXPECT_EQ(with("relative", "/h"), "/h/.local/share/tarven/book.db");
    EXPECT_EQ(with(nullptr, "/h"), "/h/.local/share/tarven/book.db");
    EXPECT_EQ(with(nullptr, nullptr), "");
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    ::setenv("HOME", home.c_str(), 1);
}

}  // namespace
}  // namespace tarven
