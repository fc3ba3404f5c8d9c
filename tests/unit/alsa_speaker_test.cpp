// The ALSA speaker against ALSA's file plugin (over the "null" device, so no
// hardware is needed): what it writes is read back and checked frame by
// frame. Each test points HOME at its own .asoundrc.
#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "sound/sound.h"
#include "support/tune.h"

namespace tarven {
namespace {

namespace fs = std::filesystem;
using testing::farewell_events;

// Runs of tone (non-zero samples) and silence (zeros).
std::vector<ToneEvent> runs_of(const std::vector<std::int16_t>& samples) {
    std::vector<ToneEvent> runs;
    for (auto s : samples) {
        const bool sounding = s != 0;
        if (runs.empty() || runs.back().sounding != sounding) runs.push_back({sounding, 0});
        ++runs.back().frames;
    }
    return runs;
}

std::vector<ToneEvent> merged(const std::vector<ToneEvent>& events) {
    std::vector<ToneEvent> runs;
    for (const auto& e : events) {
        if (!runs.empty() && runs.back().sounding == e.sounding) {
            runs.back().frames += e.frames;
        } else {
            runs.push_back(e);
        }
    }
    return runs;
}

class AlsaSpeakerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tarven-alsa-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        home_ = pattern;
        raw_ = home_ / "tune.raw";
        if (const char* old = std::getenv("HOME")) old_home_ = old;
        ::setenv("HOME", home_.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home_ / ".config").c_str(), 1);
        ::unsetenv("ALSA_CONFIG_PATH");
    }
    void TearDown() override {
        if (old_home_) ::setenv("HOME", old_home_->c_str(), 1);
        snd_config_update_free_global();
        std::error_code ignored;
        fs::remove_all(home_, ignored);
    }

    // Writes the .asoundrc and makes ALSA read its configuration afresh.
    void use_config(const std::string& text) {
        std::ofstream(home_ / ".asoundrc") << text;
        snd_config_update_free_global();
    }
    void use_file_device() { use_config(testing::file_device_config(raw_)); }

    std::vector<std::int16_t> played() const { return testing::raw_samples(raw_); }

    fs::path home_, raw_;
    std::optional<std::string> old_home_;
};

TEST_F(AlsaSpeakerTest, PlaysTheWholeTuneFrameExact) {
    use_file_device();
    const auto events = farewell_events();
    auto speaker = make_alsa_speaker();
    int polls = 0;
    ASSERT_TRUE(speaker->play(events, [&] { return ++polls, false; }));
    EXPECT_GT(polls, 0);

    const auto samples = played();
    ASSERT_EQ(samples.size(), 342000u);
    const auto runs = runs_of(samples);
    EXPECT_EQ(runs, merged(events));
    int tones = 0;
    for (const auto& r : runs) {
        if (!r.sounding) continue;
        ++tones;
        EXPECT_TRUE(r.frames == 5250 || r.frames == 10500) << r.frames;
    }
    EXPECT_EQ(tones, 30);  // the signs of 7 3 D E Q L 8 M T
    EXPECT_EQ(samples, render_tones(events));

    // Sign changes over the first dah: 2 per period of 1397 Hz.
    int changes = 0;
    for (std::size_t i = 1; i < 10500; ++i) changes += (samples[i] > 0) != (samples[i - 1] > 0);
    EXPECT_NEAR(changes, 10500.0 * 2 * 1397 / kSampleRate, 2);

    // The device was closed after playing; the next tune opens it again.
    fs::remove(raw_);
    ASSERT_TRUE(speaker->play({{true, 6000}}, [] { return false; }));
    EXPECT_EQ(played().size(), 6000u);
}

TEST_F(AlsaSpeakerTest, InterruptionStopsThePlayAndReturnsFalse) {
    use_file_device();
    auto speaker = make_alsa_speaker();
    int polls = 0;
    EXPECT_FALSE(speaker->play(farewell_events(), [&] { return ++polls >= 3; }));
    EXPECT_EQ(polls, 3);  // not asked again once it said stop
    // At most the two chunks of 20 ms written before the stop got through.
    EXPECT_LE(played().size(), 2u * kSampleRate / 50);
}

TEST_F(AlsaSpeakerTest, DeviceThatCannotOpenIsSilentAndDoesNotWait) {
    const std::vector<std::string> configs = {
        "pcm.!default { type hw; card 99 }\n",
        "pcm.!default { type no_such_plugin }\n",
        "pcm.!default { type file; slave.pcm \"no_such_pcm\"; file \"/nonexistent/x.raw\" }\n",
        "pcm.!default { type \n",  // not even readable
    };
    for (const auto& config : configs) {
        use_config(config);
        auto speaker = make_alsa_speaker();
        int polls = 0;
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const bool finished = speaker->play(farewell_events(), [&] { return ++polls, false; });
        const std::string err = ::testing::internal::GetCapturedStderr();
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_TRUE(finished) << config;
        EXPECT_EQ(polls, 0) << config;  // nothing was played, nothing waited for
        EXPECT_EQ(err, "") << config;
        EXPECT_EQ(out, "") << config;
    }
}

}  // namespace
}  // namespace tarven
