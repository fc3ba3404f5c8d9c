// The music language of the farewell (L n, P n, F) and the speaker that
// plays it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace tarven {

// Every length is a whole number of frames at this rate: a sixteenth note at
// tempo 120 is 6000 frames, its sounding 7/8 is 5250.
inline constexpr int kSampleRate = 48000;
// The note F of octave 4, the only pitch the program plays.
inline constexpr double kPitchF4 = 1397.0;

struct ToneEvent {
    bool sounding = false;     // a square wave of kPitchF4, or silence
    std::int64_t frames = 0;
    bool operator==(const ToneEvent&) const = default;
};

// What carries over from one music string to the next.
struct MusicState {
    int tempo = 120;          // quarter notes per minute
    int octave = 4;
    int default_length = 4;   // 4 = a quarter note
};

// Turns one music string into tones and rests, updating the state.
// Letters may be in either case; spaces are ignored.
// A note gives a tone of 7/8 of its length and a silence of the rest; a rest
// gives one silence. Unknown characters are skipped; an L or P whose number
// is missing or outside 1..64 is skipped as a whole.
std::vector<ToneEvent> parse_music(std::string_view text, MusicState& state);

// The farewell greeting "73 DE QL8MT" in Morse code, played in this order
// with one MusicState.
inline constexpr std::array<std::string_view, 6> kFarewellTune = {
    "L8ffL16fffP16L16fffL8ff",
    "P16",
    "L8fL16ffP16L16f",
    "P16",
    "L8ffL16fL8fP16L16fL8fL16ffP16L8fffL16ffP16L8ffP16L8f",
    "P4",
};

// The tune the farewell plays: kFarewellTune. It is defined alone in its own
// file, farewell_tune.cpp, so that a program built for the tests can link a
// shorter tune in its place; the installed program always plays this one.
std::span<const std::string_view> farewell_tune();

// Peak of the square wave, well below full scale.
inline constexpr std::int16_t kToneAmplitude = 8000;

// The samples of tone events, rendered a block at a time so that a tune is
// never held whole in memory: mono at kSampleRate, each tone a square wave
// of kPitchF4 starting at +kToneAmplitude, each silence zeros, every event
// exactly its frames (an event of no frames or fewer gives none). The
// samples do not depend on the sizes of the blocks asked for.
class ToneStream {
public:
    explicit ToneStream(std::vector<ToneEvent> events);
    // Writes the next samples into `out`, as many as fit; returns how many
    // were written, 0 once every event has been rendered.
    std::size_t fill(std::span<std::int16_t> out);
    // Every frame of the events, rendered or not.
    std::int64_t total_frames() const { return total_; }

private:
    std::vector<ToneEvent> events_;
    std::size_t event_ = 0;   // the event being rendered
    std::int64_t done_ = 0;   // its frames already rendered
    std::int64_t total_ = 0;
};

// All samples of the events at once (what a ToneStream gives in blocks).
std::vector<std::int16_t> render_tones(const std::vector<ToneEvent>& events);

// Plays tones.
class Speaker {
public:
    virtual ~Speaker() = default;
    // Plays the events in order and returns true once they have sounded, or,
    // when the sound device will not let them sound, silently and on time
    // all the same. `interrupted` is polled while playing; when it returns
    // true the sound stops and play returns false.
    virtual bool play(const std::vector<ToneEvent>& events,
                      const std::function<bool()>& interrupted) = 0;
};

// Plays nothing and returns at once.
class SilentSpeaker final : public Speaker {
public:
    bool play(const std::vector<ToneEvent>&, const std::function<bool()>&) override {
        return true;
    }
};

// The sound device through ALSA's "default" PCM, played on a thread of its
// own so that no sound device or server can hold the program up:
// - play returns by the tune's length plus half a second at the latest,
//   whatever the device does (a device that cannot be opened or takes
//   nothing ends the tune at once, silent);
// - it returns within a tenth of a second of `interrupted` saying so, at
//   every step: opening the device, writing, draining, closing;
// - nothing ALSA or its plugins print reaches the terminal.
// A device call that never returns is left behind: the program still ends
// on time, without waiting for it (see speaker_busy).
std::unique_ptr<Speaker> make_alsa_speaker();

// True while a tune given up on by an earlier play is still inside the
// sound library. Another play meanwhile stays silent and returns at once.
bool speaker_busy();

}  // namespace tarven
