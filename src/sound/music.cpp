#include "sound/sound.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace tarven {

namespace {

constexpr int kMinLength = 1;
constexpr int kMaxLength = 64;

// Frames of a note of length n (n = 4 a quarter), rounded to the nearest.
std::int64_t length_frames(int n, int tempo) {
    const std::int64_t whole = std::int64_t{kSampleRate} * 60 * 4;  // tempo 1
    const std::int64_t divisor = std::int64_t{std::max(tempo, 1)} * n;
    return (whole + divisor / 2) / divisor;
}

int valid_length(int n) { return n >= kMinLength && n <= kMaxLength ? n : 4; }

// Reads the digits at `pos` and returns the number they form, if it is a
// length; moves `pos` past the digits in any case.
std::optional<int> read_length(const std::string& text, std::size_t& pos) {
    int value = 0;
    bool any = false;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        // Saturate: long runs of digits only ever mean "out of range".
        value = std::min(value * 10 + (text[pos] - '0'), kMaxLength + 1);
        any = true;
        ++pos;
    }
    if (!any || value < kMinLength || value > kMaxLength) return std::nullopt;
    return value;
}

}  // namespace

std::vector<ToneEvent> parse_music(std::string_view text, MusicState& state) {
    std::string clean;
    for (char c : text) {
        if (c == ' ') continue;
        clean += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }

    std::vector<ToneEvent> events;
    auto add = [&events](bool sounding, std::int64_t frames) {
        if (frames > 0) events.push_back({sounding, frames});
    };

    std::size_t pos = 0;
    while (pos < clean.size()) {
        const char c = clean[pos++];
        if (c == 'L') {
            if (auto n = read_length(clean, pos)) state.default_length = *n;
        } else if (c == 'P') {
            if (auto n = read_length(clean, pos)) add(false, length_frames(*n, state.tempo));
        } else if (c == 'F') {
            const std::int64_t frames =
                length_frames(valid_length(state.default_length), state.tempo);
            const std::int64_t sounding = (frames * 7 + 4) / 8;  // normal articulation
            add(true, sounding);
            add(false, frames - sounding);
        }
        // Anything else is not part of the language and is skipped.
    }
    return events;
}

ToneStream::ToneStream(std::vector<ToneEvent> events) : events_(std::move(events)) {
    for (const auto& e : events_) total_ += std::max<std::int64_t>(e.frames, 0);
}

std::size_t ToneStream::fill(std::span<std::int16_t> out) {
    // Half periods of the wave before frame k of a tone:
    // floor(k * 2 * pitch / rate), in whole numbers so that every tone is the
    // same to the sample.
    constexpr auto kPitch = static_cast<std::int64_t>(kPitchF4);
    static_assert(kPitch == kPitchF4, "the pitch is a whole number of hertz");

    std::size_t written = 0;
    while (written < out.size() && event_ < events_.size()) {
        const ToneEvent& e = events_[event_];
        const std::int64_t left = e.frames - done_;
        if (left <= 0) {
            ++event_;
            done_ = 0;
            continue;
        }
        const auto count = static_cast<std::size_t>(
            std::min<std::int64_t>(left, static_cast<std::int64_t>(out.size() - written)));
        std::int16_t* to = out.data() + written;
        if (e.sounding) {
            for (std::size_t i = 0; i < count; ++i) {
                const std::int64_t k = done_ + static_cast<std::int64_t>(i);
                to[i] = (k * 2 * kPitch / kSampleRate) % 2 == 0 ? kToneAmplitude
                                                                 : static_cast<std::int16_t>(-kToneAmplitude);
            }
        } else {
            std::fill(to, to + count, std::int16_t{0});
        }
        written += count;
        done_ += static_cast<std::int64_t>(count);
    }
    return written;
}

std::vector<std::int16_t> render_tones(const std::vector<ToneEvent>& events) {
    ToneStream stream(events);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(stream.total_frames()));
    stream.fill(samples);
    return samples;
}

}  // namespace tarven
