// Answers as people write them given from the shell: `tarven CALL ANSWER`
// and --batch put a whole postal code, a whole DOK or a county's name into
// the question's form, and read portable calls as the screens do.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "e2e/run_command.h"

namespace tarven::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

struct Written {
    const char* call;
    const char* written;  // as a person writes it
    const char* form;     // the same in the question's form
};

constexpr Written kWritten[] = {
    {"F5ABC", "75001", "75"},   {"F5ABC", "F-13001", "13"}, {"PA3ABC", "1234 AB", "12"},
    {"OZ1ABC", "3700", "37"},   {"DL1ABC", "C01", "C"},     {"DL1ABC", "DA0HQ", "Z"},
    {"CT1ABC", "8000-001", "8000"},
};

TEST(WrittenAnswers, OneCallFromTheShellIsPlacedAsInTheQuestionsForm) {
    for (const Written& w : kWritten) {
        SCOPED_TRACE(std::string(w.call) + " " + w.written);
        const CommandResult as_written = run_tarven({"-f", "json", w.call, w.written});
        const CommandResult in_form = run_tarven({"-f", "json", w.call, w.form});
        ASSERT_EQ(in_form.status, 0) << in_form.out;
        EXPECT_EQ(as_written.status, in_form.status);
        Json a = Json::parse(as_written.out), b = Json::parse(in_form.out);
        EXPECT_EQ(a["answer"], w.written);  // the answer as given is shown
        a.erase("answer");
        b.erase("answer");
        EXPECT_EQ(a, b);
    }
}

TEST(WrittenAnswers, BatchLinesArePlacedAsInTheQuestionsForm) {
    std::string written, in_form;
    for (const Written& w : kWritten) {
        written += std::string(w.call) + " " + w.written + "\n";
        in_form += std::string(w.call) + " " + w.form + "\n";
    }
    const CommandResult a = run_tarven({"-b", "-f", "tsv"}, written);
    const CommandResult b = run_tarven({"-b", "-f", "tsv"}, in_form);
    ASSERT_EQ(a.status, b.status);
    // Row by row the same but for the answer column.
    auto without_answers = [](const std::string& text) {
        std::string out;
        std::size_t start = 0;
        for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
            const std::string line = text.substr(start, nl - start);
            const std::size_t first = line.find('\t'), second = line.find('\t', first + 1);
            out += line.substr(0, first) + line.substr(second) + "\n";
        }
        return out;
    };
    EXPECT_EQ(without_answers(a.out), without_answers(b.out));
    EXPECT_NE(a.out.find("75001\tplaced\t23\t"), std::string::npos) << a.out;
}

TEST(WrittenAnswers, AnAnswerNotInAnyFormIsJudgedAsGiven) {
    const CommandResult r = run_tarven({"F5ABC", "750"});
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.out.find("Insert the first two figures of the Zip Code: 750\n"), std::string::npos) << r.out;
}

TEST(WrittenAnswers, PortableCallsKeepTheScreensReadingFromTheShell) {
    // Only the logbook judges a portable call by its home call.
    for (const char* call : {"DL1ABC/MM", "OE1ABC/P", "OE1ABC/QRP"}) {
        SCOPED_TRACE(call);
        const CommandResult r = run_tarven({"-f", "json", call, "C"});
        const Json j = Json::parse(r.out);
        EXPECT_EQ(j["call"], call);
        EXPECT_EQ(r.out.find("home call"), std::string::npos);
        EXPECT_NE(j["status"], "at_sea_or_air");
    }
}

}  // namespace
}  // namespace tarven::test
