// The farewell tune as the tests check it: parsed as the program plays it,
// and caught from ALSA's file plugin.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "sound/sound.h"

namespace tarven::testing {

// The whole farewell tune as tone events, its strings parsed in turn with one state.
std::vector<ToneEvent> farewell_events();

// An .asoundrc whose default device writes what it plays to `raw`, as raw
// 16-bit little-endian samples over the "null" device.
std::string file_device_config(const std::filesystem::path& raw);

// The samples of such a raw file.
std::vector<std::int16_t> raw_samples(const std::filesystem::path& raw);

}  // namespace tarven::testing
