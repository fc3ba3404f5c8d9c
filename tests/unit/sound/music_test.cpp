#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <numeric>
#include <string>
#include <vector>

#include "sound/sound.h"
#include "support/tune.h"

namespace tarven {
namespace {

constexpr ToneEvent tone(std::int64_t frames) { return {true, frames}; }
constexpr ToneEvent rest(std::int64_t frames) { return {false, frames}; }

std::vector<ToneEvent> parse(std::string_view text) {
    MusicState state;
    return parse_music(text, state);
}

std::int64_t total_frames(const std::vector<ToneEvent>& events) {
    return std::accumulate(events.begin(), events.end(), std::int64_t{0},
                           [](std::int64_t sum, const ToneEvent& e) { return sum + e.frames; });
}

struct ParseCase {
    std::string_view text;
    std::vector<ToneEvent> events;
};
void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class MusicParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(MusicParse, GivesTheTonesAndRests) {
    EXPECT_EQ(parse(GetParam().text), GetParam().events) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MusicParse,
    ::testing::Values(
        // Lengths at tempo 120; a note sounds 7/8 and is silent 1/8.
        ParseCase{"F", {tone(21000), rest(3000)}},
        ParseCase{"L8F", {tone(10500), rest(1500)}},
        ParseCase{"L16F", {tone(5250), rest(750)}},
        ParseCase{"L1F", {tone(84000), rest(12000)}},
        ParseCase{"L64F", {tone(1313), rest(187)}},
        ParseCase{"L3F", {tone(28000), rest(4000)}},
        ParseCase{"P4", {rest(24000)}},
        ParseCase{"P16", {rest(6000)}},
        ParseCase{"L16P8F", {rest(12000), tone(5250), rest(750)}},
        ParseCase{"", {}},
        // Either case, spaces anywhere.
        ParseCase{"l16f", {tone(5250), rest(750)}},
        ParseCase{" L 1 6  f P 1 6 ", {tone(5250), rest(750), rest(6000)}},
        // Unknown characters are skipped, digits after F too.
        ParseCase{"x!F\t9", {tone(21000), rest(3000)}},
        ParseCase{"F8", {tone(21000), rest(3000)}},
        // A length outside 1..64, or none, skips the whole command.
        ParseCase{"L0F", {tone(21000), rest(3000)}},
        ParseCase{"L65F", {tone(21000), rest(3000)}},
        ParseCase{"L99999999999999999999F", {tone(21000), rest(3000)}},
        ParseCase{"LF", {tone(21000), rest(3000)}},
        ParseCase{"P0P65PF", {tone(21000), rest(3000)}},
        ParseCase{"L16L", {}}));

TEST(MusicState, DefaultLengthCarriesOverToLaterStrings) {
    MusicState state;
    parse_music("L16", state);
    EXPECT_EQ(state.default_length, 16);
    EXPECT_EQ(parse_music("ff", state),
              (std::vector<ToneEvent>{tone(5250), rest(750), tone(5250), rest(750)}));
    // A rest or a bad length leaves it alone.
    parse_music("P4L0L65", state);
    EXPECT_EQ(state.default_length, 16);
}

// The farewell strings against Morse code: a dit is a sixteenth, a dah an
// eighth, characters of a word are joined by a sixteenth rest.
std::vector<ToneEvent> morse_word(std::string_view word) {
    static const std::map<char, std::string_view> kCode = {
        {'7', "--..."}, {'3', "...--"}, {'D', "-.."}, {'E', "."},  {'Q', "--.-"},
        {'L', ".-.."},  {'8', "---.."}, {'M', "--"},  {'T', "-"},
    };
    std::vector<ToneEvent> events;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (i > 0) events.push_back(rest(6000));
        for (char sign : kCode.at(word[i])) {
            if (sign == '.') {
                events.insert(events.end(), {tone(5250), rest(750)});
            } else {
                events.insert(events.end(), {tone(10500), rest(1500)});
            }
        }
    }
    return events;
}

TEST(FarewellTune, EachStringIsItsMorseCode) {
    const std::vector<std::vector<ToneEvent>> expected = {
        morse_word("73"), {rest(6000)}, morse_word("DE"), {rest(6000)},
        morse_word("QL8MT"), {rest(24000)},
    };
    MusicState state;  // one state through the whole tune, as it is played
    for (std::size_t i = 0; i < kFarewellTune.size(); ++i) {
        EXPECT_EQ(parse_music(kFarewellTune[i], state), expected[i]) << kFarewellTune[i];
    }
}

TEST(FarewellTune, LastsExactly7125Milliseconds) {
    const std::vector<ToneEvent> events = testing::farewell_events();
    EXPECT_EQ(total_frames(events), 342000);
    EXPECT_EQ(total_frames(events) * 1000 / kSampleRate, 7125);
    EXPECT_EQ(render_tones(events).size(), 342000u);
}

TEST(RenderTones, EveryEventGetsExactlyItsFrames) {
    const std::vector<ToneEvent> events = {tone(5250), rest(750), rest(6000), tone(10500),
                                           rest(1500), tone(1)};
    const auto samples = render_tones(events);
    ASSERT_EQ(samples.size(), 24001u);
    std::size_t at = 0;
    for (const auto& e : events) {
        for (std::int64_t k = 0; k < e.frames; ++k, ++at) {
            if (e.sounding) {
                ASSERT_EQ(std::abs(samples[at]), kToneAmplitude) << "frame " << at;
            } else {
                ASSERT_EQ(samples[at], 0) << "frame " << at;
            }
        }
    }
    // Each tone starts on the positive half wave.
    EXPECT_EQ(samples[0], kToneAmplitude);
    EXPECT_EQ(samples[12000], kToneAmplitude);
    EXPECT_EQ(samples[24000], kToneAmplitude);
}

// The tune is written a period at a time: cutting it into blocks, even
// inside a tone, must not restart the wave or lose a frame.
TEST(ToneStream, BlocksOfAnySizeGiveTheSameSamples) {
    const auto events = testing::farewell_events();
    const auto whole = render_tones(events);
    ASSERT_EQ(whole.size(), 342000u);
    for (std::size_t block : {1u, 7u, 960u, 5251u, 400000u}) {
        ToneStream stream(events);
        EXPECT_EQ(stream.total_frames(), 342000);
        std::vector<std::int16_t> got, buffer(block);
        while (const std::size_t n = stream.fill(buffer)) {
            got.insert(got.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
        }
        EXPECT_TRUE(got == whole) << "blocks of " << block << ": " << got.size() << " frames";
        EXPECT_EQ(stream.fill(buffer), 0u) << "blocks of " << block;
    }
}

TEST(ToneStream, EventsWithoutFramesGiveNone) {
    ToneStream stream({tone(0), rest(-5), tone(3), rest(0)});
    EXPECT_EQ(stream.total_frames(), 3);
    std::vector<std::int16_t> buffer(10, 99);
    ASSERT_EQ(stream.fill(buffer), 3u);
    EXPECT_EQ(buffer[0], kToneAmplitude);
    EXPECT_EQ(buffer[3], 99);  // nothing written past what was returned
}

TEST(RenderTones, SquareWaveIsTheNoteF4) {
    const auto samples = render_tones({tone(kSampleRate)});
    int changes = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) changes += (samples[i] > 0) != (samples[i - 1] > 0);
    EXPECT_NEAR(changes, 2 * 1397, 2);
    // Half waves alternate evenly: no run is longer than one half period, rounded up.
    int run = 1, longest = 1;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        run = samples[i] == samples[i - 1] ? run + 1 : 1;
        longest = std::max(longest, run);
    }
    EXPECT_LE(longest, 18);  // 48000 / 2794 = 17.18
}

}  // namespace
}  // namespace tarven
