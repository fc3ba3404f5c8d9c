// tarven CALL and --batch with --log: what the logs say of the region, in
// every format; without --log the results stay as they were.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "e2e/run_command.h"
#include "support/temp_folder.h"

namespace tarven::test {
namespace {

namespace fs = std::filesystem;
// The counts expected below rest on this log: ER 59 has one confirmed contact on 20m and one
// unconfirmed on 40m, ER 160 has the two the other way round, and ER 161 has none. Adding a
// contact for one of them changes the expected texts.
const fs::path kLog = fs::path(TARVEN_SOURCE_DIR) / "tests" / "fixtures" / "claim" / "station.adi";

// The arguments come by value because the program's own path is put in front of them, so callers
// list only what follows it.
CommandResult tarven(std::vector<std::string> args, const std::string& stdin_path = {}) {
    args.insert(args.begin(), TARVEN_BINARY);
    CommandOptions o;
    o.stdin_path = stdin_path;
    return run_command(args, o);
}

TEST(StationNeeded, ACallSaysWhatTheLogsHoldAfterItsRegion) {
    // Without --band the contacts of both bands count, 2 in all, and one confirmed contact is
    // enough for "confirmed". With --band only that band decides the state. The same log given
    // twice is not merged: 2 + 2 makes 4.
    struct Case {
        std::vector<std::string> args;
        const char* last_line;
    } cases[] = {
        {{"--log", kLog.string(), "dl1abc", "c"}, "Logs: confirmed (2 contacts)"},
        {{"--log", kLog.string(), "--band", "40m", "dl1abc", "c"}, "Logs: worked, not confirmed (1 contact on 40m)"},
        {{"--log", kLog.string(), "--band", "80m", "dl1abc", "c"}, "Logs: new on 80m (2 contacts on other bands)"},
        {{"--log", kLog.string(), "--log", kLog.string(), "oe1abc"}, "Logs: confirmed (4 contacts)"},
        {{"--log", kLog.string(), "oe2abc"}, "Logs: new region"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last_line);
        const CommandResult r = tarven(c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        // The search starts at size - 2 to step over the closing newline. For "a\nb\n" it starts
        // at 2, finds the newline at 1 and leaves "b\n". With a single line rfind gives npos, and
        // npos + 1 wraps to 0, so the whole output is taken.
        const std::string last = r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1);
        EXPECT_EQ(last, std::string(c.last_line) + "\n");
    }
    // Not placed: nothing of the logs.
    const CommandResult w = tarven({"--log", kLog.string(), "w1aw"});
    EXPECT_EQ(w.status, 1);
    EXPECT_EQ(w.out, tarven({"w1aw"}).out);
}

TEST(StationNeeded, JsonAddsNeededAtTheEndAndMovesNoKey) {
    const CommandResult before = tarven({"-f", "json", "dl1abc", "c"});
    // The run without the log has no --band either, since --band alone is refused with status 2.
    const CommandResult after = tarven({"--log", kLog.string(), "-f", "json", "--band", "20m", "dl1abc", "c"});
    ASSERT_EQ(after.status, 0) << after.err;
    // ordered_json keeps keys in the order printed, where plain json would sort them. Comparing
    // the dumps therefore checks the order as well as the values, and "needed", added last to the
    // older output, must come last here too.
    const auto a = nlohmann::ordered_json::parse(after.out);
    auto b = nlohmann::ordered_json::parse(before.out);
    b["needed"] = {{"state", "confirmed"}, {"band", "20m"}, {"contacts", 1}, {"text", "confirmed (1 contact on 20m)"}};
    EXPECT_EQ(a.dump(), b.dump());
    const auto w = nlohmann::json::parse(tarven({"--log", kLog.string(), "-f", "json", "w1aw"}).out);
    // The key is there even for a call that is not placed: at() throws if it is missing, so null
    // differs from absent.
    EXPECT_TRUE(w.at("needed").is_null());
}

TEST(StationNeeded, ABatchOfClusterSpotsTakesTheBandFromTheFrequency) {
    TempFolder dir;
    // 14025.0 and 14074.0 give 20m and 7010 gives 40m. The last two lines have no frequency, so no
    // band is named for them.
    const fs::path spots = dir.write("spots", "14025.0 DL1ABC c\n7010 oe1abc\n"
                                              "DX de SP5XYZ:    14074.0  OE1XYZ       FT8 -12 dB    1234Z\n"
                                              "oe2abc\nW1AW\n");
    const CommandResult r = tarven({"--batch", "--log", kLog.string()}, spots.string());
    // A call that cannot be placed does not fail the batch, though W1AW given alone ends with
    // status 1.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "DL1ABC c: ER 59 Sued Bayern; confirmed (1 contact on 20m)\n"
              "OE1ABC: ER 160 Wien; confirmed (1 contact on 40m)\n"
              "OE1XYZ: ER 160 Wien; worked, not confirmed (1 contact on 20m)\n"
              "OE2ABC: ER 161 Salzburg; new region\n"
              "W1AW: not_eu: Sorry, the call you entered does not belong to the European Union\n");
    const CommandResult tsv = tarven({"--batch", "-f", "tsv", "--log", kLog.string()}, spots.string());
    EXPECT_EQ(tsv.out.substr(0, tsv.out.find('\n')),
              "call\tanswer\tstatus\tregion\tname\tcountry\tquestion\tmessage\tneeded");
    // The tab before and the newline after show that the text fills the last column of its row.
    EXPECT_NE(tsv.out.find("\tworked, not confirmed (1 contact on 20m)\n"), std::string::npos);
    // Without --log a spot is no call, as before.
    const CommandResult plain = tarven({"--batch"}, spots.string());
    EXPECT_TRUE(plain.out.starts_with("14025.0 DL1ABC c: not_eu: ")) << plain.out;
}

TEST(StationNeeded, WrongUsesAreRefused) {
    struct Case {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"--log", kLog.string()}, 2},                                    // no CALL
        {{"--log", kLog.string(), "--report"}, 2},                        // not with --report
        {{"--log", kLog.string(), "--band", "20m,40m", "dl1abc"}, 2},     // one band
        {{"--log", kLog.string(), "--mode", "cw", "dl1abc"}, 2},          // no other view option
        {{"--band", "20m", "dl1abc"}, 2},                                 // --band without --log, as before
        {{"--batch", "--log", "-"}, 2},                                   // standard input holds the calls
        {{"--log", "/nonexistent/log.adi", "dl1abc", "c"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const CommandResult r = tarven(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        // This holds for the missing log too: its call could be placed, yet no answer is printed
        // before the log fails to open.
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
}  // namespace tarven::test

namespace tarven::test {
namespace {

TEST(RegionByHand, EveryFrontEndTakesErAndANumber) {
    const CommandResult call = tarven({"gb1abc", "ER", "136"});
    EXPECT_EQ(call.status, 0) << call.err;
    EXPECT_NE(call.out.find("placed: by hand\n"), std::string::npos) << call.out;
    EXPECT_TRUE(call.out.ends_with("ER 136 London & The Home Counties\n")) << call.out;
    // The region may come as two arguments or as one quoted argument.
    EXPECT_EQ(tarven({"gb1abc", "ER 136"}).out, call.out);

    TempFolder dir;
    const fs::path lines = dir.write("calls", "TO5X er 200\n");
    EXPECT_EQ(tarven({"--batch"}, lines.string()).out, "TO5X er 200: ER 200 Lodzkie (placed: by hand)\n");

    // The number in each tag is the length of its value, as "ER 136" is 6 characters, so changing
    // a value means changing its number.
    const fs::path log = dir.write("log.adi", "<EOH>\n<CALL:6>GB2XYZ <QSO_DATE:8>20240312 "
                                              "<APP_TARVEN_ANSWER:6>ER 136 <QSL_RCVD:1>Y <EOR>\n");
    const CommandResult annotated = tarven({"--annotate", log.string()});
    EXPECT_NE(annotated.out.find("<APP_TARVEN_ER:3>136 <APP_TARVEN_ER_NAME:26>London & The Home Counties "
                                 "<APP_TARVEN_STATUS:15>placed: by hand <EOR>"),
              std::string::npos)
        << annotated.out;
    const CommandResult report = tarven({"--report", log.string()});
    // The newline in front pins the text to the start of a line.
    EXPECT_NE(report.out.find("\nPlaced by hand: 1 contact (an answer ER NUMBER)\n"), std::string::npos);
    const auto json = nlohmann::ordered_json::parse(tarven({"--report", "-f", "json", log.string()}).out);
    EXPECT_EQ(json.at("placed_by_hand"), 1);
    EXPECT_EQ(json.back(), 1);  // the last key
}

}  // namespace
}  // namespace tarven::test
