// The band and the mode of a contact, as the award's views read them: the
// ADIF bands with their edges, the ADIF modes with their submodes, and the
// mode groups (cw, phone, digital).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "adif/contact_fields.h"

namespace tarven {

// ---- Bands -----------------------------------------------------------------

// An ADIF band: its name as ADIF writes it and its edges in Hz, both in it.
struct BandRange {
    std::string_view name;
    std::uint64_t low_hz, high_hz;
};
using BandIndex = std::uint8_t;
// Every ADIF band, from the longest wave to the shortest.
std::span<const BandRange> adif_bands();
std::string_view band_name(BandIndex band);
// The band a BAND value names (any case, blanks around).
std::optional<BandIndex> band_named(std::string_view text);
// The band a FREQ value (MHz, a decimal number without sign or exponent)
// lies in.
std::optional<BandIndex> band_of_frequency(std::string_view mhz);
// The same for a number of kHz, as a cluster's spot gives it.
std::optional<BandIndex> band_of_frequency_khz(std::string_view khz);
// A contact's band: its BAND when that names one, else from its FREQ.
std::optional<BandIndex> band_of(const ContactFields& fields);

// ---- Modes -----------------------------------------------------------------

enum class ModeGroup : std::uint8_t { cw, phone, digital };
inline constexpr std::size_t kModeGroups = 3;
std::string_view mode_group_name(ModeGroup group);  // "cw", "phone", "digital"
// CW is cw; SSB, AM, FM and digital voice are phone; every other mode is
// digital.
ModeGroup group_of_mode(std::string_view adif_mode);

// The ADIF mode a text names: a mode as itself, a submode (USB, FT4) as its
// mode; any case. None for a text that is neither.
std::optional<std::string_view> adif_mode_named(std::string_view text);
// True when `text` is an ADIF submode (not also a mode).
bool is_adif_submode(std::string_view text);
// The submode a text names (FT4, USB), in capitals; none for a mode (FT8)
// or a text that is neither.
std::optional<std::string_view> adif_submode_named(std::string_view text);

struct ModeOf {
    std::string_view mode;  // the ADIF mode; a MODE that is none, as written
    ModeGroup group = ModeGroup::digital;
};
// A contact's mode: MODE read as its mode, else the mode of its SUBMODE.
// None without either.
std::optional<ModeOf> mode_of(const ContactFields& fields);
// A contact's submode: its SUBMODE, else a MODE that names a submode (as
// older logs write FT4), in capitals; none when neither is one.
std::optional<std::string_view> submode_of(const ContactFields& fields);

}  // namespace tarven
