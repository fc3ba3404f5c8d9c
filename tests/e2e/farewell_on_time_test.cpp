// The built program's farewell over sound devices that misbehave: it ends
// by the tune's length plus half a second whatever the device does, a
// Ctrl+C ends it at once, the terminal is left as it was found, and a
// terminal that goes away during the tune ends the program.
//
// The program is mostly tarven_short_tune: the installed program's sources
// with a half-second tune linked in, so that a device given up at the tune's
// end is waited for half a second rather than the whole greeting's seven.
// Faults that the farewell gives up by a limit of their own (a second
// without progress, the memory budget) play the installed program's whole
// tune, so that their own limit, not the tune's end, is what ends them.
//
// The misbehaving devices are the stand-in libasound of tests/fixtures
// (put first in the program's LD_LIBRARY_PATH) and, for the real library,
// a configuration that never ends and a file device on a FIFO nobody reads.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/pty_harness.h"
#include "support/tune.h"

namespace tarven::test {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr milliseconds kWholeTuneLength{7125};
// The program's promises: the farewell outlasts its tune by half a second at
// most, and a Ctrl+C ends it within a tenth of a second.
constexpr milliseconds kMostLate{500};
constexpr milliseconds kMostAfterCtrlC{100};
// What the pseudo-terminal, the process's exit and a loaded machine may add
// to a measurement from outside the program. Well below any of the hangs
// these tests are about (30 s, or for ever).
constexpr milliseconds kHarnessSlack{150};

double ms(steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// True once the process has ended (a zombie not yet reaped, or gone).
bool has_ended(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    if (!stat) return true;
    const std::string text{std::istreambuf_iterator<char>(stat), {}};
    const auto close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() || text[close + 2] == 'Z';
}

// Lines of the stand-in library's call log that start with `word`.
int calls(const fs::path& log, const std::string& word) {
    std::ifstream in(log);
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.rfind(word, 0) == 0;
    return n;
}

// The call a "hang_..." behaviour of the stand-in hangs in, as its log
// names it ("open hangs"); empty when it hangs in none.
std::string hanging_call(const std::string& behaviours) {
    const auto at = behaviours.find("hang_");
    if (at == std::string::npos) return "";
    const auto end = behaviours.find(',', at);
    return behaviours.substr(at + 5, end == std::string::npos ? std::string::npos : end - at - 5) + " hangs";
}

enum class Device { stub, config_never_ends, fifo_nobody_reads };

struct Fault {
    const char* name;
    Device device;
    const char* behaviours = "";  // the stand-in's STUB_ALSA
    // When the Ctrl+C is typed after the tune starts, inside the step that
    // misbehaves and before the farewell gives the device up by itself
    // (with a call that hangs: once it hangs).
    milliseconds ctrl_c_after{300};
    // Played with the installed program's whole tune; otherwise the short one.
    bool whole_tune = false;
    // When the farewell gives the device up by itself before the tune's
    // end: how long after the tune starts, at most.
    std::optional<milliseconds> given_up_by{};

    const char* program() const { return whole_tune ? TARVEN_BINARY : TARVEN_SHORT_TUNE_BINARY; }
    milliseconds tune_length() const { return whole_tune ? kWholeTuneLength : testing::kShortTuneLength; }
};
void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

class FarewellOnTime : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tarven-faults-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        home_ = pattern;
        log_ = home_ / "alsa.log";
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(home_, ignored);
    }

    // The program, with its sound device set up to show `fault`.
    PtyOptions options_for(const Fault& fault, bool ignore_sighup = false) {
        PtyOptions options;
        options.program = fault.program();
        options.home = home_.string();
        options.ignore_sighup = ignore_sighup;
        options.env = {{"XDG_CONFIG_HOME", (home_ / ".config").string()}};
        switch (fault.device) {
            case Device::stub:
                std::ofstream(home_ / ".asoundrc") << "pcm.!default { type null }\n";
                options.env.push_back({"LD_LIBRARY_PATH", TARVEN_STUB_ALSA_DIR});
                options.env.push_back({"STUB_ALSA", fault.behaviours});
                options.env.push_back({"STUB_ALSA_LOG", log_.string()});
                break;
            case Device::config_never_ends:
                options.env.push_back({"ALSA_CONFIG_PATH", "/dev/zero"});
                break;
            case Device::fifo_nobody_reads: {
                const fs::path fifo = home_ / "device.fifo";
                EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
                std::ofstream(home_ / ".asoundrc") << testing::file_device_config(fifo);
                break;
            }
        }
        return options;
    }

    // Takes the session to the farewell; returns when its text shows (the
    // tune starts right after).
    static steady_clock::time_point reach_farewell(PtySession& s) {
        EXPECT_TRUE(s.wait_for_text("Choose an option:")) << s.screen_text();
        s.type("3\r");
        EXPECT_TRUE(s.wait_for_text("Local time:")) << s.screen_text();
        return steady_clock::now();
    }

    // Waits (at most `limit`) for the program to end; returns when it did.
    static steady_clock::time_point wait_end(PtySession& s, milliseconds limit) {
        s.wait_until([&] { return has_ended(s.pid()); }, limit);
        return steady_clock::now();
    }

    fs::path home_, log_;
};

// The stand-in's faults and those of the real library, each ending on time
// by itself and at once for a Ctrl+C.
const Fault kFaults[] = {
    // A card that takes the tune at its own pace: the ordinary case.
    {"CardPlaysNormally", Device::stub, "card"},
    // A sound server that accepts the connection and never answers.
    {"OpenNeverReturns", Device::stub, "hang_open"},
    // A sound server stopped mid-tune: the write after a quarter of a second
    // of sound hangs.
    {"WriteBlocksMidTune", Device::stub, "card,hang_write"},
    // The last steps hang: the drain (from about 0.4 s) or the close (from
    // about 0.5 s), while the farewell still waits for the tune's end.
    {"DrainNeverReturns", Device::stub, "card,hang_drain"},
    {"CloseNeverReturns", Device::stub, "card,hang_close"},
    // Dropping the stream after a Ctrl+C blocks in the plugin.
    {"DropNeverReturns", Device::stub, "card,hang_drop", milliseconds(250)},
    // Writes that never take anything (given up after a second).
    {"WritesSayTryAgainForEver", Device::stub, "eagain", milliseconds(300), true, milliseconds(1100)},
    {"WritesTakeNothingForEver", Device::stub, "zero", milliseconds(300), true, milliseconds(1100)},
    // Everything the library says goes somewhere the terminal never shows.
    {"LibraryPrintsOnEveryCall", Device::stub, "card,noisy"},
    // Parsed until the library has grown too much (about half a second).
    {"ConfigurationNeverEnds", Device::config_never_ends, "", milliseconds(150), true},
    {"FileDeviceOnAFifoNobodyReads", Device::fifo_nobody_reads, "", milliseconds(600)},
};

class FarewellFaults : public FarewellOnTime, public ::testing::WithParamInterface<Fault> {};

TEST_P(FarewellFaults, EndsByTheTunesLengthAndLeavesTheTerminalAsFound) {
    const milliseconds tune = GetParam().tune_length();
    PtySession s(options_for(GetParam()));
    const auto start = reach_farewell(s);
    if (HasFailure()) return;
    const auto end = wait_end(s, milliseconds(20000));
    const ExitStatus status = s.wait_exit();
    ASSERT_TRUE(status.exited) << "signal " << status.signal << "\n" << s.screen_text();
    EXPECT_EQ(status.code, 0);
    EXPECT_LE(ms(end - start), ms(tune + kMostLate + kHarnessSlack));
    if (GetParam().given_up_by) {
        EXPECT_LE(ms(end - start), ms(*GetParam().given_up_by + kHarnessSlack));
    }
    const std::string hang = hanging_call(GetParam().behaviours);
    if (!hang.empty() && hang != "drop hangs") {
        EXPECT_EQ(calls(log_, hang), 1) << "the device did not hang";
    }
    if (std::string(GetParam().behaviours).find("card") != std::string::npos) {
        // A device that plays is heard to the end: the farewell did not give up early.
        EXPECT_GE(ms(end - start), ms(tune) - 200);
    }
    EXPECT_TRUE(same_modes(s.modes_before(), s.modes_now())) << "terminal line settings not restored";
    EXPECT_EQ(s.emulator_modes(), EmulatorModes{});
    const std::string screen = s.screen_text();
    EXPECT_NE(screen.find("Thanks for using TARVEN Tool"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("NOISE"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("ALSA"), std::string::npos) << screen;
}

TEST_P(FarewellFaults, CtrlCEndsItAtOnce) {
    const milliseconds tune = GetParam().tune_length();
    PtySession s(options_for(GetParam()));
    const auto start = reach_farewell(s);
    if (HasFailure()) return;
    const std::string hang = hanging_call(GetParam().behaviours);
    if (!hang.empty() && hang != "drop hangs") {
        // Typed while that call hangs.
        s.wait_until([&] { return calls(log_, hang) > 0 || has_ended(s.pid()); }, tune + kMostLate);
        ASSERT_EQ(calls(log_, hang), 1) << "the device never hung";
        std::this_thread::sleep_for(milliseconds(50));
    } else {
        std::this_thread::sleep_until(start + GetParam().ctrl_c_after);
    }
    ASSERT_FALSE(has_ended(s.pid())) << "the farewell ended before the Ctrl+C";
    const auto typed = steady_clock::now();
    s.press(KeyName::ctrl_c);
    const auto end = wait_end(s, milliseconds(20000));
    const ExitStatus status = s.wait_exit();
    ASSERT_TRUE(status.exited) << "signal " << status.signal << "\n" << s.screen_text();
    EXPECT_EQ(status.code, 130);
    EXPECT_LE(ms(end - typed), ms(kMostAfterCtrlC + kHarnessSlack));
    EXPECT_NE(s.screen_text().find("*Break*"), std::string::npos) << s.screen_text();
    if (!hang.empty()) {
        EXPECT_EQ(calls(log_, hang), 1);
    }
    EXPECT_TRUE(same_modes(s.modes_before(), s.modes_now())) << "terminal line settings not restored";
    EXPECT_EQ(s.emulator_modes(), EmulatorModes{});
}

INSTANTIATE_TEST_SUITE_P(E2E, FarewellFaults, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// A device whose writes never take anything is retried at a walking pace,
// not in a loop that burns the processor until it is given up.
TEST_F(FarewellOnTime, WritesThatTakeNothingAreNotABusyLoop) {
    for (const char* behaviour : {"eagain", "zero"}) {
        SCOPED_TRACE(behaviour);
        fs::remove(log_);
        PtySession s(options_for({behaviour, Device::stub, behaviour}));
        reach_farewell(s);
        EXPECT_EQ(s.wait_exit(milliseconds(20000)).code, 0);
        const int writes = calls(log_, "write");
        EXPECT_GT(writes, 0);
        // About a hundred tries a second until the device is given up.
        EXPECT_LT(writes, 1000);
    }
}

// A configuration that never ends grows the program while it is parsed: it
// is given up before the program has grown without bound.
TEST_F(FarewellOnTime, ConfigurationThatNeverEndsDoesNotEatTheMemory) {
    auto peak_of = [&](const Fault& fault) {
        const fs::path report = home_ / "peak.txt";
        PtyOptions options = options_for(fault);
        options.args = {report.string(), options.program};
        options.program = TARVEN_PEAK_MEMORY;
        PtySession s(options);
        reach_farewell(s);
        EXPECT_EQ(s.wait_exit(milliseconds(20000)).code, 0) << s.screen_text();
        std::ifstream in(report);
        std::string line;
        std::getline(in, line);
        EXPECT_EQ(line.rfind("maxrss_kib=", 0), 0u) << line;
        return line.size() > 11 ? std::stol(line.substr(11)) : 0L;
    };
    const long ordinary = peak_of({"card", Device::stub, "", milliseconds(300), true});
    const long never_ends = peak_of({"zero", Device::config_never_ends, "", milliseconds(300), true});
    // The sound library may grow the program by 64 MiB, checked every 10 ms.
    EXPECT_LT(never_ends - ordinary, 96L * 1024) << ordinary << " KiB, then " << never_ends << " KiB";
}

// The terminal going away during the tune stops the tune and ends the
// program, whether the hang-up reaches it or is ignored (as under nohup).
TEST_F(FarewellOnTime, TerminalGoneDuringTheTuneEndsTheProgram) {
    struct Case {
        const char* name;
        Fault fault;
        bool ignore_sighup;
    };
    const Case cases[] = {
        {"playing, hang-up", {"card", Device::stub, "card"}, false},
        {"playing, hang-up ignored", {"card", Device::stub, "card"}, true},
        {"write blocked, hang-up", {"fifo", Device::fifo_nobody_reads}, false},
        {"write blocked, hang-up ignored", {"fifo", Device::fifo_nobody_reads}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(log_);
        fs::remove(home_ / "device.fifo");
        PtySession s(options_for(c.fault, c.ignore_sighup));
        const auto start = reach_farewell(s);
        if (HasFailure()) return;
        std::this_thread::sleep_until(start + c.fault.tune_length() / 2);
        const auto gone = steady_clock::now();
        s.close_pty();
        const auto end = wait_end(s, milliseconds(20000));
        const ExitStatus status = s.wait_exit();
        ASSERT_FALSE(status.timed_out) << "the program kept running on a dead terminal";
        EXPECT_LE(ms(end - gone), ms(kMostAfterCtrlC + kHarnessSlack));
        if (c.ignore_sighup) {
            ASSERT_TRUE(status.exited) << "signal " << status.signal;
            EXPECT_NE(status.code, 0);
        } else {
            EXPECT_FALSE(status.exited) << "exit code " << status.code;
            EXPECT_EQ(status.signal, SIGHUP);
        }
        if (c.fault.device == Device::stub && c.ignore_sighup) {
            // The tune was stopped, not played on to its end.
            EXPECT_EQ(calls(log_, "drain"), 0);
            EXPECT_EQ(calls(log_, "drop"), 1);
        }
    }
}

}  // namespace
}  // namespace tarven::test
