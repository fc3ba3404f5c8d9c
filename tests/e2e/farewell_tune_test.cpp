// The built program's farewell tune, caught by ALSA's file plugin and read
// back frame by frame; the same for the short tune of the program the
// timing tests run; and a farewell whose sound device cannot be opened.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "sound/sound.h"
#include "support/pty_harness.h"
#include "support/tune.h"

namespace tarven {
namespace {

namespace fs = std::filesystem;
using test::PtyOptions;
using test::PtySession;

class FarewellTuneEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tarven-tune-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        home_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(home_, ignored);
    }

    // Runs `program` with `asoundrc`, ends it through the menu and returns
    // its exit code.
    int run_farewell(const std::string& asoundrc, const std::string& program = TARVEN_BINARY) {
        std::ofstream(home_ / ".asoundrc") << asoundrc;
        PtyOptions options;
        options.program = program;
        options.home = home_.string();
        options.env = {{"XDG_CONFIG_HOME", (home_ / ".config").string()}};
        PtySession session(options);
        EXPECT_TRUE(session.wait_for_text("Choose an option:")) << session.screen_text();
        session.type("3\r");
        EXPECT_TRUE(session.wait_for_text("Local time:")) << session.screen_text();
        const auto status = session.wait_exit(std::chrono::seconds(20));
        EXPECT_EQ(session.screen_text().find("ALSA"), std::string::npos) << session.screen_text();
        EXPECT_TRUE(status.exited) << session.screen_text();
        // What the terminal showed, for a run that did not end well.
        if (status.code != 0) std::cerr << "exit status " << status.code << "; the screen:\n" << session.screen_text();
        return status.code;
    }

    fs::path home_;
};

TEST_F(FarewellTuneEndToEnd, PlaysTheMorseGreetingFrameExact) {
    const fs::path raw = home_ / "tune.raw";
    ASSERT_EQ(run_farewell(testing::file_device_config(raw)), 0);

    const auto samples = testing::raw_samples(raw);
    ASSERT_EQ(samples.size(), 342000u);  // 7125 ms

    // Runs of tone and silence: 30 signs, each a dit or a dah sounding 7/8.
    struct Run { bool sounding; std::int64_t frames; };
    std::vector<Run> runs;
    for (auto s : samples) {
        if (runs.empty() || runs.back().sounding != (s != 0)) runs.push_back({s != 0, 0});
        ++runs.back().frames;
    }
    int tones = 0;
    for (const auto& r : runs) {
        if (r.sounding) {
            ++tones;
            EXPECT_TRUE(r.frames == 5250 || r.frames == 10500) << r.frames;
        }
    }
    EXPECT_EQ(tones, 30);

    EXPECT_EQ(samples, render_tones(testing::farewell_events()));
}

// The timing tests' program differs from the installed one by its tune
// alone: it plays the short tune to the frame.
TEST_F(FarewellTuneEndToEnd, TheTimingTestsProgramPlaysTheShortTune) {
    const fs::path raw = home_ / "tune.raw";
    ASSERT_EQ(run_farewell(testing::file_device_config(raw), TARVEN_SHORT_TUNE_BINARY), 0);
    const auto samples = testing::raw_samples(raw);
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(testing::kShortTuneFrames));
    EXPECT_EQ(testing::kShortTuneFrames * 1000 / kSampleRate, testing::kShortTuneLength.count());
    EXPECT_EQ(samples, render_tones(testing::short_tune_events()));
}

TEST_F(FarewellTuneEndToEnd, EndsNormallyWithoutASoundDevice) {
    EXPECT_EQ(run_farewell("pcm.!default { type no_such_plugin }\n"), 0);
}

}  // namespace
}  // namespace tarven
