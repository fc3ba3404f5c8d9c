// What a run tells of the answers refused: how many from the files and from
// the book (each answer once, however many contacts it was refused for),
// and the first five with their places.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/book_run.h"

namespace tarven {
namespace {

std::string told(RunBook& run) {
    std::FILE* err = std::tmpfile();
    run.finish(err);
    std::rewind(err);
    std::string text;
    for (int c; (c = std::fgetc(err)) != EOF;) text += static_cast<char>(c);
    std::fclose(err);
    return text;
}

Contact refused(const char* call, const char* answer, std::string_view from, std::size_t line) {
    Contact c;
    c.status = ContactStatus::refused;
    c.call = call;
    c.answer = answer;
    c.answer_from = from;
    c.answer_line = line;
    if (from == kBookSource) c.answer_call = call;
    c.resolution.messages.push_back("Wrong Zip! Try again.");
    return c;
}

TEST(RunBook, TellsEachRefusedAnswerOnceAndTheFirstFive) {
    Options options;
    options.no_book = true;  // the refusals are told without the book too
    RunBook run(options, true, stderr);
    run.judged(refused("F5ABC", "999", "sheet.tsv", 3));
    run.judged(refused("F5ABC", "999", "sheet.tsv", 3));  // the same row, another contact
    run.judged(refused("F6ABC", "998", kBookSource, 0));
    run.judged(refused("F7ABC", "9", kAnswerField, 0));  // a record's own: told in its status only
    for (int i = 0; i < 5; ++i) run.judged(refused("F8ABC", "1", "other.tsv", 10 + i));
    EXPECT_EQ(told(run),
              "tarven: 7 refused answers: 6 from the answers files, 1 from the book\n"
              "tarven: sheet.tsv:3: F5ABC '999': Wrong Zip! Try again.\n"
              "tarven: book: F6ABC '998': Wrong Zip! Try again.\n"
              "tarven: other.tsv:10: F8ABC '1': Wrong Zip! Try again.\n"
              "tarven: other.tsv:11: F8ABC '1': Wrong Zip! Try again.\n"
              "tarven: other.tsv:12: F8ABC '1': Wrong Zip! Try again.\n"
              "tarven: 2 more not shown\n");
}

TEST(RunBook, NothingRefusedNothingTold) {
    Options options;
    options.no_book = true;
    RunBook run(options, true, stderr);
    Contact placed;
    placed.status = ContactStatus::placed;
    run.judged(placed);
    EXPECT_EQ(told(run), "");
}

}  // namespace
}  // namespace tarven
