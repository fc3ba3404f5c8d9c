/*
 * Builds the tone events expected of a tune, and the ALSA setup and sample reader that catch what
 * was really played.
 */
#include "support/tune.h"

#include <fstream>
#include <iterator>

namespace tarven::testing {

std::vector<ToneEvent> tune_events(std::span<const std::string_view> tune) {
    // Kept outside the loop, so each string starts from the state the last one left.
    MusicState state;
    std::vector<ToneEvent> events;
    for (auto text : tune) {
        auto part = parse_music(text, state);
        events.insert(events.end(), part.begin(), part.end());
    }
    return events;
}

std::vector<ToneEvent> farewell_events() { return tune_events(kFarewellTune); }

std::vector<ToneEvent> short_tune_events() { return tune_events(kShortTune); }

std::string file_device_config(const std::filesystem::path& raw) {
    // The path is quoted but not escaped, so it must hold no double quote.
    return "pcm.!default { type file; slave.pcm \"null\"; file \"" + raw.string() + "\"; format \"raw\" }\n";
}

std::vector<std::int16_t> raw_samples(const std::filesystem::path& raw) {
    std::ifstream in(raw, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    // An odd last byte is dropped: 5 bytes give 2 samples. An unreadable file gives none.
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Unsigned, or a byte from 0x80 up would sign-extend over the high byte.
        const auto lo = static_cast<unsigned char>(bytes[2 * i]);
        const auto hi = static_cast<unsigned char>(bytes[2 * i + 1]);
        // Bytes 34 FF make 0xFF34, which is -204.
        samples[i] = static_cast<std::int16_t>(lo | (hi << 8));  // S16_LE
    }
    return samples;
}

}  // namespace tarven::testing
