// The built program answering calls from the shell, without a terminal:
// tarven CALL [ANSWER] and tarven --batch, as text, JSON and TSV.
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

// Runs the built program once per check through run_tarven and compares its exit status, standard
// output and standard error with literal text. For a single call the status is 0 when a region is
// found, 1 when none can be given, 2 when the call cannot be read and 3 when an answer is missing
// or refused; a batch ends with 0 unless a line was bad input. Each run gets a fresh data
// directory from run_command, so the order of the runs does not matter. The batch and list tests
// cut the output with lines_of, then assert the line count or use at() before reading a line.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Empty lines in the middle are kept: "a\n\nb" gives "a", "" and "b".
    for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(text.substr(start, nl - start));
    // A last line without a line end still counts. When the text ends in one, start equals the
    // size here and no empty line is added, so the counts asserted below are counts of real lines.
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

constexpr const char* kGermany =
    "Germany: contacts are valid from 1st January 1958 (West Germany)\n"
    "and from 3rd October 1990 (former East Germany)\n";

// One run: args go after the program's name, which run_tarven puts in front.
struct TextCase {
    std::vector<std::string> args;
    int status;
    // The whole of standard output, line ends included; empty means the loop leaves the output
    // unchecked.
    std::string out;
};

// Calls typed in lower case come back in upper case, while a refused answer is repeated as typed.
// Status 3 covers both a question left open and an answer refused.
TEST(Resolver, AnswersOneCallAsTheScreensWordIt) {
    const TextCase cases[] = {
        {{"dl1abc", "c"}, 0, std::string("Callsign: DL1ABC\n") + kGermany + "ER 59 Sued Bayern\n"},
        {{"dl1abc"}, 3,
         std::string("Callsign: DL1ABC\n") + kGermany + "Insert the DOK letter (for Special DOKs insert Z):\n" +
             "Give the answer after the call: tarven DL1ABC ANSWER\n"},
        {{"DL1ABC", "j"}, 3,
         std::string("Callsign: DL1ABC\n") + kGermany + "Insert the DOK letter (for Special DOKs insert Z): j\n" +
             "This DOK is a Special DOK, please insert Z\n"},
        // Silently refused on the screen: the answer is asked again.
        {{"DL1ABC", "C-1"}, 3,
         std::string("Callsign: DL1ABC\n") + kGermany + "Insert the DOK letter (for Special DOKs insert Z): C-1\n" +
             "The answer is not accepted.\n"},
        // A whole DOK, as people write it, gives its letter.
        {{"DL1ABC", "C01"}, 0, std::string("Callsign: DL1ABC\n") + kGermany + "ER 59 Sued Bayern\n"},
        // The answer read by the number rules: "Redo from start", "Overflow".
        {{"EI2ABC", "six"}, 3, ""},
        {{"--", "F5ABC", "-40000"}, 3, ""},
        {{"cu2abc"}, 0, "Callsign: CU2ABC\nPortugal: contacts are valid from 1st January 1986\nER 111 A\xC3\xA7ores\n"},
        {{"FG5ABC"}, 0, "Callsign: FG5ABC\nER 44 French North America\n"},
        {{"HW1ABC", "75"}, 0,
         "Callsign: HW1ABC\nThis call could be France or french territories. In case it is France:\n"
         "France: contacts are valid from 1st January 1958\nER 23 Ile-de-France\n"},
        {{"I1A^"}, 3,
         "Callsign: I1A^\nThis call seems to be wrong\nItaly: contacts are valid from 1st January 1958\n"
         "Please insert the 2-letter code of the province:\nGive the answer after the call: tarven 'I1A^' ANSWER\n"},
        {{"w1aw"}, 1, "Callsign: W1AW\nSorry, the call you entered does not belong to the European Union\n"},
        {{"GB2ABC"}, 1, "Callsign: GB2ABC\nSorry this call could be from everywhere in UK, can't help you.\n"},
        {{"IB1ABC"}, 1,
         "Callsign: IB1ABC\nItaly: contacts are valid from 1st January 1958\n"
         "This callsign seems to be incorrect. Please Check\n"},
        {{"Y21ABC"}, 1,
         "Callsign: Y21ABC\nThis call belonged to ex DDR. It can be valid only if the QSO was\n"
         "on or after October 3rd 1990, before this station got a new call.\nBut I cannot manage this call, sorry!\n"},
        {{"HAAABC"}, 1,
         "Callsign: HAAABC\nHungary: contacts are valid from 1st May 2004\n"
         "Sorry, the call you entered does not belong to the European Union\n"},
        {{"YL2ABC", "49"}, 3,
         "Callsign: YL2ABC\nLatvia: contacts are valid from 1st May 2004\n"
         "Insert first 2 digits of the ZIP Code: 49\nSorry I cannot manage this ZIP Code\n"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.args.back());
        const CommandResult r = run_tarven(c.args);
        // Without a started program the status stays -1 and both texts are empty, so the checks
        // after this would only mislead.
        ASSERT_TRUE(r.started);
        EXPECT_EQ(r.status, c.status) << r.out << r.err;
        // Refusals and calls without a region are results, not errors: their text belongs on
        // standard output.
        EXPECT_EQ(r.err, "");
        // Two cases leave out empty, the ones whose answer is read as a number; the end of their
        // output is checked after the loop.
        if (!c.out.empty()) {
            EXPECT_EQ(r.out, c.out);
        }
    }
    // Searched for rather than compared whole, because the list of counties comes before the
    // question.
    EXPECT_NE(run_tarven({"EI2ABC", "six"}).out.find("Please insert the number of the County: six\nRedo from start\n"),
              std::string::npos);
    // The "--" ends the options, so -40000 arrives as an answer despite its minus sign. The text
    // searched for starts at the colon, which leaves the question's wording open.
    EXPECT_NE(run_tarven({"--", "F5ABC", "-40000"}).out.find(": -40000\nOverflow\nRedo from start\n"), std::string::npos);
}

TEST(Resolver, ACountyQuestionShowsItsList) {
    const std::vector<std::string> lines = lines_of(run_tarven({"EI2ABC"}).out);
    // Must stop the test on a wrong count, as lines[7] would otherwise read past the end.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[2], "1-Carlow, 2-Cavan, 3-Clare, 4-Cork, 5-Donegal, 6-Dublin,");
    EXPECT_EQ(lines[7], "Please insert the number of the County:");
}

TEST(Resolver, JsonHoldsEveryField) {
    const CommandResult placed = run_tarven({"--format=json", "cu2abc"});
    EXPECT_EQ(placed.status, 0);
    const Json j = Json::parse(placed.out);
    EXPECT_EQ(j["call"], "CU2ABC");
    // No answer on the command line is null, not an empty string.
    EXPECT_TRUE(j["answer"].is_null());
    EXPECT_EQ(j["status"], "placed");
    EXPECT_EQ(j["region"], 111);
    EXPECT_EQ(j["name"], "A\xC3\xA7ores");
    EXPECT_EQ(j["country"], "Portugal");
    EXPECT_EQ(j["validity"], Json::array({"Portugal: contacts are valid from 1st January 1986"}));
    EXPECT_TRUE(j["question"].is_null());
    // With nothing to say, messages is an empty array rather than null.
    EXPECT_EQ(j["messages"], Json::array());

    // The three spellings --format=json, -f json and -fjson are each used in this test and must
    // mean the same.
    const Json asked = Json::parse(run_tarven({"-f", "json", "sm7abc"}).out);
    EXPECT_EQ(asked["status"], "needs_answer");
    EXPECT_TRUE(asked["region"].is_null());
    EXPECT_TRUE(asked["name"].is_null());
    // JSON keeps the blank after the colon; the text and TSV forms of this question end at the
    // colon.
    EXPECT_EQ(asked["question"], "Please insert the 1 letter code (F, G, H, K, L, M): ");

    const Json refused = Json::parse(run_tarven({"-fjson", "SM7ABC", "x"}).out);
    EXPECT_EQ(refused["answer"], "x");
    EXPECT_EQ(refused["status"], "refused");
    // Without the blank that lines the message up on the screen, as the
    // other formats write it.
    EXPECT_EQ(refused["messages"],
              Json::array({"The letter you inserted is not concerning the call-area #7, please check."}));

    // Three ways to end without a region, in the order the indexes below use: W1AW, IB1ABC,
    // TO5ABC.
    const Json statuses[] = {Json::parse(run_tarven({"-fjson", "W1AW"}).out), Json::parse(run_tarven({"-fjson", "IB1ABC"}).out),
                             Json::parse(run_tarven({"-fjson", "TO5ABC"}).out)};
    EXPECT_EQ(statuses[0]["status"], "not_eu");
    EXPECT_TRUE(statuses[0]["country"].is_null());
    EXPECT_EQ(statuses[1]["status"], "bad_callsign");
    EXPECT_EQ(statuses[2]["status"], "cannot_place");
}

TEST(Resolver, TsvHasAHeaderAndOneRow) {
    const CommandResult r = run_tarven({"--format", "tsv", "G3ABC", "41"});
    EXPECT_EQ(r.status, 0);
    // The question stays in its column although 41 answered it, and the row ends in a tab because
    // the last column, message, is empty.
    EXPECT_EQ(r.out,
              "call\tanswer\tstatus\tregion\tname\tcountry\tquestion\tmessage\n"
              "G3ABC\t41\tplaced\t136\tLondon & The Home Counties\tUnited Kingdom\t"
              "Please insert the number of the County:\t\n");
}

// The error goes to standard error alone and shows the call as typed, not in upper case.
TEST(Resolver, ACallTheSearchCannotReadIsAUsageError) {
    const CommandResult r = run_tarven({"dl1,abc"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tarven: cannot read the call 'dl1,abc' (Redo from start)\n");
}

TEST(Resolver, AnOutputThatCannotBeWrittenFails) {
    CommandOptions options;
    // On Linux every write to /dev/full fails as if the disk were full.
    options.stdout_path = "/dev/full";
    // Called directly because run_tarven takes no options.
    const CommandResult r = run_command({TARVEN_BINARY, "dl1abc", "c"}, options);
    EXPECT_EQ(r.status, 1);
    // rfind with position 0 tests for a prefix; whatever follows it is left open.
    EXPECT_EQ(r.err.rfind("tarven: write error", 0), 0u) << r.err;
}

TEST(Batch, OneResultALineSkippingBlanksAndComments) {
    // Eight input lines give five results. The double blank and the carriage return in the G3ABC
    // line must not reach the answer, which comes out as "41".
    const CommandResult r = run_tarven({"--batch"}, "dl1abc c\n# a comment\n\n   \nG3ABC  41\r\nsm7abc\nW1AW\nLY2ABC 43\n");
    // Open questions, refusals and calls outside the EU do not make a batch fail.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "DL1ABC c: ER 59 Sued Bayern\n"
              "G3ABC 41: ER 136 London & The Home Counties\n"
              "SM7ABC: needs_answer: Please insert the 1 letter code (F, G, H, K, L, M):\n"
              "W1AW: not_eu: Sorry, the call you entered does not belong to the European Union\n"
              "LY2ABC 43: refused: Sorry, cannot recognize this ZIP Code\n");
}

TEST(Batch, LinesItCannotUseAreReportedAndTheRunGoesOn) {
    const std::string long_call(300, 'D');
    const std::string long_line(5000, 'x');
    // The literal is split after \x01 because a hex escape takes in every hex digit that follows,
    // and A, B and C are hex digits.
    const std::string input = "a,b\n" + long_call + "\n" + long_line + "\nDL1\x01" "ABC c\nCU2ABC";  // no line end
    const CommandResult r = run_tarven({"-b"}, input);
    // One unusable line is enough for status 1, even though the last call is placed.
    EXPECT_EQ(r.status, 1);
    const std::vector<std::string> lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 5u) << r.out;
    EXPECT_EQ(lines[0], "a,b: bad_input: line 1: the call cannot be read (Redo from start)");
    EXPECT_EQ(lines[1], long_call + ": bad_input: line 2: a call or an answer is longer than 255 characters");
    // A line that is too long or holds a control character is not echoed: "-" stands in place of
    // the call.
    EXPECT_EQ(lines[2], "-: bad_input: line 3: the line is longer than 4096 bytes");
    EXPECT_EQ(lines[3], "-: bad_input: line 4: the line holds a control character");
    EXPECT_EQ(lines[4], "CU2ABC: ER 111 A\xC3\xA7ores");
}

TEST(Batch, AMessageIsItsLinesWithoutTheirOuterBlanks) {
    // The rule's line starts with a blank; the message does not.
    const std::string kWrongArea = "The letter you inserted is not concerning the call-area #7, please check.";
    EXPECT_EQ(run_tarven({"--batch"}, "SM7ABC x\n").out, "SM7ABC x: refused: " + kWrongArea + "\n");
    EXPECT_EQ(lines_of(run_tarven({"--batch", "--format=tsv"}, "SM7ABC x\n").out).at(1),
              "SM7ABC\tx\trefused\t\t\tSweden\tPlease insert the 1 letter code (F, G, H, K, L, M):\t" + kWrongArea);
    // The same row must come from a single call as from a batch.
    EXPECT_EQ(lines_of(run_tarven({"--format=tsv", "SM7ABC", "x"}).out).at(1),
              "SM7ABC\tx\trefused\t\t\tSweden\tPlease insert the 1 letter code (F, G, H, K, L, M):\t" + kWrongArea);
}

TEST(Batch, JsonLinesAndTsv) {
    const std::string input = "dl1abc c\nx,y\nOZ2ABC 5\n";
    const std::vector<std::string> json = lines_of(run_tarven({"-b", "--format=json"}, input).out);
    // JSON has no header line: one object for each input line, the unusable one included.
    ASSERT_EQ(json.size(), 3u);
    EXPECT_EQ(Json::parse(json[0])["region"], 59);
    EXPECT_EQ(Json::parse(json[1])["status"], "bad_input");
    EXPECT_EQ(Json::parse(json[2])["messages"], Json::array({"Wrong Zip, try again."}));

    // In -bf the two short options share one argument, and f takes the next one as its value.
    const std::vector<std::string> tsv = lines_of(run_tarven({"-bf", "tsv"}, input).out);
    // The header and three rows.
    ASSERT_EQ(tsv.size(), 4u);
    EXPECT_EQ(tsv[0], "call\tanswer\tstatus\tregion\tname\tcountry\tquestion\tmessage");
    // 15 is the length of the expected start: 3 for the call, 2 tabs around the empty answer, 9
    // for the status and 1 tab. The message after it is not checked here.
    EXPECT_EQ(tsv[2].substr(0, 15), "x,y\t\tbad_input\t");
}

TEST(Batch, JsonKeepsCallsAndAnswersOfAnyBytes) {
    // Quotes, backslashes, UTF-8 and a byte that is not UTF-8 (replaced).
    const std::string input = "ab\\cd x\"y\ndl1\xC3\xA4 \xC3\xA9\nF5ABC \xE9\n";
    const std::vector<std::string> json = lines_of(run_tarven({"-b", "--format=json"}, input).out);
    ASSERT_EQ(json.size(), 3u);
    // Only ASCII letters are raised: the two bytes of the a-umlaut come back unchanged. The lone
    // byte E9 becomes EF BF BD, the UTF-8 form of the replacement character U+FFFD.
    const std::pair<std::string, std::string> expected[] = {
        {"AB\\CD", "x\"y"}, {"DL1\xC3\xA4", "\xC3\xA9"}, {"F5ABC", "\xEF\xBF\xBD"}};
    for (std::size_t i = 0; i < json.size(); ++i) {
        const Json line = Json::parse(json[i]);
        EXPECT_EQ(line["call"], expected[i].first) << json[i];
        EXPECT_EQ(line["answer"], expected[i].second) << json[i];
    }
}

TEST(Batch, ALongInputStreamsThrough) {
    // More than the pipe and the program's blocks hold at once.
    std::string input;
    // Even numbers give the 9-byte line and odd ones the 7-byte line, 800,000 bytes in all. The
    // first line is therefore F5ABC 75 and the last, number 99999, is SV1ABC.
    for (int i = 0; i < 100000; ++i) input += i % 2 ? "SV1ABC\n" : "F5ABC 75\n";
    const CommandResult r = run_tarven({"--batch"}, input);
    // A run that hangs is killed after run_command's 60 seconds and shows here as 137, which is
    // 128 plus SIGKILL's 9.
    EXPECT_EQ(r.status, 0);
    const std::vector<std::string> lines = lines_of(r.out);
    // One result for each line, so nothing was dropped between the first and last lines checked
    // below.
    ASSERT_EQ(lines.size(), 100000u);
    EXPECT_EQ(lines.front(), "F5ABC 75: ER 23 Ile-de-France");
    EXPECT_EQ(lines.back(), "SV1ABC: ER 169 Sterea Ellas-Evvoia");
}

}  // namespace
}  // namespace tarven::test
