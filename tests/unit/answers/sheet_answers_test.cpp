// The answers of the --answers files: found by call, a later file winning,
// and counted when no contact matched them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "answers/sheet_answers.h"

namespace tarven {
namespace {

TEST(SheetAnswers, FindsByCallAsLoggedAndSaysWhere) {
    SheetAnswers book;
    // An empty optional from load means success; a failure comes back as the error text.
    ASSERT_EQ(book.load("a.tsv", "call\tanswer\nG4ABC\t41\nG4ABC/P\t42\n"), std::nullopt);
    // The lookup is trimmed and upper-cased like the stored calls, so this reaches the G4ABC row.
    const auto found = book.find(" g4abc\t");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->answer, "41");
    EXPECT_EQ(found->file, "a.tsv");
    EXPECT_EQ(found->line, 2u);
    ASSERT_TRUE(book.find("G4ABC/P"));
    EXPECT_EQ(book.find("G4ABC/P")->answer, "42");
    // The whole call must match: a prefix finds nothing, and G4ABC/P above has a row of its own.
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
    // The result is dropped on purpose: the lookup itself marks the row as matched.
    book.find("g4abc");
    book.find("G4ABC");  // a second match counts once
    book.find("DL1XY");  // no such row
    EXPECT_EQ(book.unmatched(), 3u);
    // Lookups from several threads at once, as the batch's workers make them.
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&book] {
            // Odd i asks for DL1XYZ and even i for F5AAA, so all four threads mark the same two
            // rows.
            for (int i = 0; i < 1000; ++i) book.find(i % 2 ? "DL1XYZ" : "F5AAA");
        });
    }
    // Joining first makes the count below final; destroying a thread still joinable would end the
    // program.
    for (std::thread& t : threads) t.join();
    // Only EA1AA was never looked up.
    EXPECT_EQ(book.unmatched(), 1u);
    EXPECT_EQ(SheetAnswers().unmatched(), 0u);
}

TEST(SheetAnswers, ALargeFileLoadsEveryRow) {
    std::string sheet = "call\tanswer\tcountry\n";
    for (int i = 0; i < 100000; ++i) sheet += "K" + std::to_string(i) + "X\t" + std::to_string(i % 78 + 1) + "\tUnited Kingdom\n";
    SheetAnswers book;
    ASSERT_EQ(book.load("big.tsv", sheet), std::nullopt);
    EXPECT_EQ(book.size(), 100000u);
    // 99999 % 78 is 3, so the last row's answer is 4; its line is 99999 + 2, as row 0 follows the
    // header.
    EXPECT_EQ(book.find("k99999x")->answer, "4");
    EXPECT_EQ(book.find("K99999X")->line, 100001u);
}

}  // namespace
}  // namespace tarven
