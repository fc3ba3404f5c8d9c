// The farewell tune as the tests check it: parsed as the program plays it,
// and caught from ALSA's file plugin; and the short tune of the program the
// timing tests run.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "sound/sound.h"

namespace tarven::testing {

// A tune's strings parsed in turn with one state, as the farewell parses them.
std::vector<ToneEvent> tune_events(std::span<const std::string_view> tune);

// The whole farewell tune as tone events.
std::vector<ToneEvent> farewell_events();

// The farewell tune of tarven_short_tune, the program the farewell's timing
// tests run (the installed program's sources with this tune linked in): the
// D of the greeting, a dah and two dits, half a second where the whole
// greeting takes seven. Its tones have both lengths of the greeting's.
inline constexpr std::array<std::string_view, 1> kShortTune = {"L8fL16ff"};
inline constexpr std::chrono::milliseconds kShortTuneLength{500};
inline constexpr std::int64_t kShortTuneFrames = 24000;

// The short tune as tone events.
std::vector<ToneEvent> short_tune_events();

// An .asoundrc whose default device writes what it plays to `raw`, as raw
// 16-bit little-endian samples over the "null" device.
std::string file_device_config(const std::filesystem::path& raw);

// The samples of such a raw file.
std::vector<std::int16_t> raw_samples(const std::filesystem::path& raw);

}  // namespace tarven::testing
