// How far a region is along in the award: one word for the report's text,
// its TSV and JSON, and the page.
#pragma once

#include <cstdint>
#include <string_view>

namespace tarven {

enum class RegionState : std::uint8_t { missing, worked, confirmed };

// "missing", "worked" or "confirmed": also the page's tile class.
constexpr std::string_view region_state_name(RegionState state) {
    switch (state) {
    case RegionState::confirmed: return "confirmed";
    case RegionState::worked: return "worked";
    case RegionState::missing: break;
    }
    return "missing";
}

}  // namespace tarven
