// The callbook's entries among the sources of a contact's answer: last of
// all, only for a station of the rule's own DXCC entity, only where the
// entry decides the question; and kept in the answers book's database.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <vector>

#include "answers/answer_book.h"
#include "answers/contact.h"
#include "answers/other_contacts.h"
#include "answers/sheet_answers.h"
#include "support/temp_folder.h"

namespace tarven {
namespace {

class MapCallbook final : public CallbookEntries {
public:
    // The match is exact, with no trimming, case folding or cutting of suffixes. A row for F5ABC/P
    // with an entry under F5ABC can therefore be placed only if the judge itself asks for the home
    // call.
    std::optional<CallbookEntry> find_callbook(std::string_view call) const override {
        const auto it = entries.find(std::string(call));
        if (it == entries.end()) return std::nullopt;
        return it->second;
    }
    std::map<std::string, CallbookEntry> entries;
};

class MapBook final : public AnswerBook {
public:
    // Matches the call exactly, like MapCallbook. An absent call gives nullopt, which lets the
    // judge go on to its next source.
    std::optional<BookAnswer> find(std::string_view call) const override {
        const auto it = answers.find(std::string(call));
        if (it == answers.end()) return std::nullopt;
        return it->second;
    }
    std::map<std::string, BookAnswer> answers;
};

// Service and fetch date are fixed because the expected texts quote them as "(hamqth,
// 2027-01-04)"; changing either here breaks those rows. The entry counts as found, so a test of a
// failed lookup must clear that flag itself. State comes last, so giving a state alone takes empty
// strings for zip and DOK before it.
CallbookEntry entry(const char* call, int dxcc, const char* zip, const char* dok = "", const char* state = "") {
    CallbookEntry e;
    e.call = call;
    e.service = "hamqth";
    e.fetched = Date{2027, 1, 4};
    e.found = true;
    e.dxcc = dxcc;
    e.zip = zip;
    e.dok = dok;
    e.state = state;
    return e;
}

// A null pointer leaves that source without an answer for the call. Rows name their fields with
// designated initializers, which must follow the order declared here, so moving a member breaks
// rows that name it. The status text is compared in every row: leaving it out expects an empty
// text, as for a contact placed by its own answer.
struct CallbookCase {
    const char* name;
    const char* call;
    std::vector<CallbookEntry> callbook;
    const char* own = nullptr;    // APP_TARVEN_ANSWER
    const char* state = nullptr;  // STATE
    const char* book = nullptr;   // the book's answer for the call
    // Pasted in after the call and a tab, so the tab inside it splits the last two columns:
    // "13\ttyped" for F5ABC becomes the row F5ABC, 13, typed.
    const char* sheet = nullptr;  // a sheet's row "answer\tfrom"
    ContactStatus status = ContactStatus::placed;
    const char* answer_from = "";
    const char* status_text = "";
};

class CallbookSource : public testing::TestWithParam<CallbookCase> {};

// Sheet, book and callbook are connected in every row, even when empty, so an empty source has to
// behave as one with no answer. What differs between rows is the content alone, and that makes
// answer_from show the precedence.
TEST_P(CallbookSource, AnswersLastAndOnlyForItsCountry) {
    const CallbookCase& t = GetParam();
    MapCallbook callbook;
    for (const CallbookEntry& e : t.callbook) callbook.entries[e.call] = e;
    MapBook book;
    if (t.book) book.answers[t.call] = BookAnswer{t.book, {}};
    SheetAnswers sheet;
    if (t.sheet) {
        // A load without trouble returns nullopt. The assertion stops the row here, since a sheet
        // that failed to load would make the later source checks misleading.
        ASSERT_EQ(sheet.load("s.tsv", std::string("call\tanswer\tfrom\n") + t.call + "\t" + t.sheet + "\n"),
                  std::nullopt);
    }
    ContactFields fields;
    fields.call = t.call;
    fields.qso_date = "20240109";
    if (t.own) fields.answer = t.own;
    if (t.state) fields.state = t.state;
    // The settings hold plain pointers to the locals above, so those objects must live until
    // judge_contact has returned.
    JudgeSettings settings;
    settings.answers = &sheet;
    settings.book = &book;
    settings.callbook = &callbook;
    const Contact c = judge_contact(fields, settings);
    EXPECT_EQ(c.status, t.status) << status_text(c);
    EXPECT_EQ(c.answer_from, t.answer_from);
    EXPECT_EQ(status_text(c), t.status_text);
}

// Shared by the rows where the callbook entry must not count: the contact then reads as if there
// were no entry, still asking its question.
const char* kWaitsForZip = "needs_answer: postal_code: Insert the first two figures of the Zip Code:";

// Neighbouring rows mostly differ in one thing. For F5ABC, entities 227 and 214 let the postal
// code answer, while 260 and 0 leave the question open. In the sheet rows marked callbook, 75001
// equals the entry's zip and the callbook is named, whereas 13 differs and s.tsv is named. The
// lambda at the end turns each row's name into part of the test name, so names must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, CallbookSource,
    testing::Values(
        CallbookCase{.name = "PostalCode", .call = "F5ABC", .callbook = {entry("F5ABC", 227, "75001")},
                     .answer_from = "callbook",
                     .status_text = "placed: by the callbook's address for F5ABC (hamqth, 2027-01-04)"},
        CallbookCase{.name = "CorsicaCountsForFrance", .call = "F5ABC", .callbook = {entry("F5ABC", 214, "20000")},
                     .answer_from = "callbook",
                     .status_text = "placed: by the callbook's address for F5ABC (hamqth, 2027-01-04)"},
        // A station abroad (Monaco's entity), or one the service gave no entity for.
        CallbookCase{.name = "StationAbroad", .call = "F5ABC", .callbook = {entry("F5ABC", 260, "98000")},
                     .status = ContactStatus::needs_answer, .status_text = kWaitsForZip},
        CallbookCase{.name = "NoEntity", .call = "F5ABC", .callbook = {entry("F5ABC", 0, "75001")},
                     .status = ContactStatus::needs_answer, .status_text = kWaitsForZip},
        CallbookCase{.name = "CodeThatDecidesNothing", .call = "F5ABC", .callbook = {entry("F5ABC", 227, "Paris")},
                     .status = ContactStatus::needs_answer, .status_text = kWaitsForZip},
        CallbookCase{.name = "NotFound",
                     .call = "F5ABC",
                     .callbook = {[] {
                         // Keeps the same entity and zip as the PostalCode row, so the cleared
                         // found flag is the one reason the answer is not used.
                         CallbookEntry e = entry("F5ABC", 227, "75001");
                         e.found = false;
                         return e;
                     }()},
                     .status = ContactStatus::needs_answer,
                     .status_text = kWaitsForZip},
        CallbookCase{.name = "PortableByItsHomeCall", .call = "F5ABC/P", .callbook = {entry("F5ABC", 227, "75001")},
                     .answer_from = "callbook",
                     .status_text = "placed: by its home call F5ABC, by the callbook's address for F5ABC (hamqth, "
                                    "2027-01-04)"},
        CallbookCase{.name = "Dok", .call = "DL1ABC", .callbook = {entry("DL1ABC", 230, "80331", "C01")},
                     .answer_from = "callbook",
                     .status_text = "placed: by the callbook's DOK for DL1ABC (hamqth, 2027-01-04)"},
        // A German postal code is no DOK.
        CallbookCase{.name = "DokQuestionWithoutDok", .call = "DL1ABC", .callbook = {entry("DL1ABC", 230, "80331")},
                     .status = ContactStatus::needs_answer,
                     .status_text = "needs_answer: dok: Insert the DOK letter (for Special DOKs insert Z):"},
        CallbookCase{.name = "ProvinceFromState", .call = "I1ABC", .callbook = {entry("I1ABC", 248, "", "", "TO")},
                     .answer_from = "callbook",
                     .status_text = "placed: by the callbook's address for I1ABC (hamqth, 2027-01-04)"},
        // Every other source first.
        // An Italian area-1 call with a Roman province decides nothing.
        CallbookCase{.name = "ProvinceOfAnotherArea", .call = "I1ABC", .callbook = {entry("I1ABC", 248, "", "", "RM")},
                     .status = ContactStatus::needs_answer,
                     .status_text = "needs_answer: province: Please insert the 2-letter code of the province:"},
        CallbookCase{.name = "RecordsOwnAnswerFirst", .call = "F5ABC", .callbook = {entry("F5ABC", 227, "75001")},
                     .own = "13", .answer_from = "APP_TARVEN_ANSWER"},
        CallbookCase{.name = "StateFirst", .call = "I1ABC", .callbook = {entry("I1ABC", 248, "", "", "GE")},
                     .state = "TO", .answer_from = "STATE"},
        CallbookCase{.name = "BookFirst", .call = "F5ABC", .callbook = {entry("F5ABC", 227, "75001")}, .book = "13",
                     .answer_from = "book", .status_text = "placed: by the answer given for F5ABC"},
        CallbookCase{.name = "TypedRowFirst", .call = "F5ABC", .callbook = {entry("F5ABC", 227, "75001")},
                     .sheet = "13\ttyped", .answer_from = "s.tsv"},
        // The sheet's row the program wrote from the callbook: the callbook
        // answers while the row is unchanged; an edited row is the user's.
        CallbookCase{.name = "SheetRowFromCallbookAsWritten", .call = "F5ABC",
                     .callbook = {entry("F5ABC", 227, "75001")}, .sheet = "75001\tcallbook", .answer_from = "callbook",
                     .status_text = "placed: by the callbook's address for F5ABC (hamqth, 2027-01-04)"},
        CallbookCase{.name = "SheetRowFromCallbookEdited", .call = "F5ABC", .callbook = {entry("F5ABC", 227, "75001")},
                     .sheet = "13\tcallbook", .answer_from = "s.tsv"}),
    [](const testing::TestParamInfo<CallbookCase>& info) { return std::string(info.param.name); });

// Judges the same fields twice, with the callbook entry present both times. Taking away the other
// contacts moves the source to the callbook, which proves the entry was usable all along and had
// merely been outranked.
TEST(CallbookSource, AnotherContactComesBeforeTheCallbook) {
    OtherContacts others;
    ContactFields carrying;
    carrying.call = "F5ABC";
    carrying.answer = "13";
    // The carrying contact is judged without settings, so the answer it passes on can come only
    // from its own field, 13.
    others.add(judge_contact(carrying));
    MapCallbook callbook;
    callbook.entries["F5ABC"] = entry("F5ABC", 227, "75001");
    JudgeSettings settings;
    settings.others = &others;
    settings.callbook = &callbook;
    ContactFields fields;
    fields.call = "F5ABC";
    EXPECT_EQ(judge_contact(fields, settings).answer_from, kOtherContactSource);
    settings.others = nullptr;
    EXPECT_EQ(judge_contact(fields, settings).answer_from, kCallbookSource);
}

TEST(CallbookEntriesFile, KeptBesideTheBookAndForgottenWithIt) {
    test::TempFolder home;
    const std::string path = (home.path() / "tarven" / "book.db").string();
    std::string error;
    CallbookEntry full = entry("DL1ABC", 230, "80331", "C01");
    // The escapes are the two UTF-8 bytes of ü, so the round trip also covers text outside ASCII.
    // The second escape ends before the n, which is no hex digit.
    full.city = "M\xC3\xBCnchen";
    full.grid = "JN58td";
    full.latitude = "48.14";
    full.longitude = "11.58";
    full.country = "Germany";
    CallbookEntry missing;
    missing.call = "F9ZZZ";
    missing.service = "qrz";
    missing.fetched = Date{2026, 12, 31};
    {
        // The inner scope destroys this book before the path is opened again, so the checks below
        // read what reached the file and not what one object still held in memory.
        BookFile book;
        ASSERT_TRUE(book.open(path, true, error)) << error;
        ASSERT_TRUE(book.put_callbook(full, error)) << error;  // the first entry makes the file
        ASSERT_TRUE(book.put_callbook(missing, error)) << error;
        book.remember("DL1ABC", "C", Date{2024, 1, 1});
        ASSERT_TRUE(book.commit(error)) << error;
    }
    BookFile book;
    ASSERT_TRUE(book.open(path, true, error)) << error;
    const auto found = book.find_callbook("DL1ABC");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->service, "hamqth");
    // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
    // commas inside the braces.
    EXPECT_EQ(found->fetched, (Date{2027, 1, 4}));
    EXPECT_TRUE(found->found);
    EXPECT_EQ(found->city, full.city);
    EXPECT_EQ(found->dok, "C01");
    EXPECT_EQ(found->longitude, "11.58");
    EXPECT_EQ(found->dxcc, 230);
    // A lookup that found no station is itself kept: the call returns an entry whose found flag is
    // false, which differs from nullopt, the result for a call never stored.
    const auto not_found = book.find_callbook("F9ZZZ");
    ASSERT_TRUE(not_found);
    EXPECT_FALSE(not_found->found);
    std::vector<CallbookEntry> entries;
    ASSERT_TRUE(book.list_callbook(entries, error));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].call, "DL1ABC");
    bool removed = false;
    // The lower-case call must reach the entries stored in upper case, and this one call has to
    // clear both the answer and the callbook entry.
    ASSERT_TRUE(book.forget("dl1abc", removed, error));
    EXPECT_TRUE(removed);
    EXPECT_FALSE(book.find("DL1ABC"));
    EXPECT_FALSE(book.find_callbook("DL1ABC"));
    // A station only the callbook knew is forgotten too.
    ASSERT_TRUE(book.forget("F9ZZZ", removed, error));
    EXPECT_TRUE(removed);
}

TEST(CallbookEntriesFile, AnOlderBookIsUpgradedOnlyWhenWritten) {
    test::TempFolder home;
    const std::string path = (home.path() / "book.db").string();
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // Builds a version 1 book by hand, with a station table and no place for callbook entries. The
    // version lives in SQLite's user_version, which the checks below follow from 1 to 2 and then
    // to 3.
    sqlite3_exec(db,
                 "CREATE TABLE station (call TEXT PRIMARY KEY NOT NULL, answer TEXT NOT NULL, dates TEXT NOT NULL "
                 "DEFAULT '') WITHOUT ROWID; INSERT INTO station VALUES ('G4ABC', '41', '2024-01-02');"
                 "PRAGMA user_version = 1;",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // Opens its own read-only connection each time, so it sees what is committed to the file and
    // cannot change it. A failed read gives -1, which matches no expected version. The statement
    // is finalized first because sqlite3_close refuses to close a connection that still has one.
    const auto version = [&] {
        sqlite3* v = nullptr;
        sqlite3_open_v2(path.c_str(), &v, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(v, "PRAGMA user_version", -1, &s, nullptr);
        const int n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
        sqlite3_finalize(s);
        sqlite3_close(v);
        return n;
    };
    std::string error;
    {
        BookFile book;
        // Opened with false, the old book must still answer and must report an empty callbook
        // without an error, though it has no entries to read. The version stays 1 afterwards.
        ASSERT_TRUE(book.open(path, false, error)) << error;
        EXPECT_TRUE(book.find("G4ABC"));
        EXPECT_FALSE(book.find_callbook("G4ABC"));  // none yet, and no fault
        std::vector<CallbookEntry> entries;
        EXPECT_TRUE(book.list_callbook(entries, error));
        EXPECT_TRUE(entries.empty());
    }
    EXPECT_EQ(version(), 1);
    {
        BookFile book;
        ASSERT_TRUE(book.open(path, true, error)) << error;
        // Checked before anything is put, and while the book is still open: opening with true must
        // itself have committed the upgrade for the second connection to see 2.
        EXPECT_EQ(version(), 2);
        ASSERT_TRUE(book.put_callbook(entry("G4ABC", 223, "PO33"), error)) << error;
        const auto answer = book.find("G4ABC");
        ASSERT_TRUE(answer);
        // The answer stored under version 1 has to come through the upgrade and the new callbook
        // entry for the same call unchanged.
        EXPECT_EQ(answer->answer, "41");
    }
    // A newer version than this program's is left alone.
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "PRAGMA user_version = 3", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    BookFile newer;
    // Version 3 is one above what the upgrade writes, so even an open with true must fail, and the
    // version read afterwards shows it was not set back to 2.
    EXPECT_FALSE(newer.open(path, true, error));
    EXPECT_NE(error.find("newer version"), std::string::npos);
    EXPECT_EQ(version(), 3);
}

}  // namespace
}  // namespace tarven
