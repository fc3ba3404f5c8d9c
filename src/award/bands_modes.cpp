// The ADIF bands and modes, and a contact's band and mode from its fields.
#include "award/bands_modes.h"

#include <initializer_list>
#include <iterator>
#include <unordered_map>

#include "text/text.h"

namespace tarven {

namespace {

// The ADIF bands; their edges in Hz, which every edge is a whole number of.
constexpr BandRange kBands[] = {
    {"2190m", 135'700, 137'800},
    {"630m", 472'000, 479'000},
    {"560m", 501'000, 504'000},
    {"160m", 1'800'000, 2'000'000},
    {"80m", 3'500'000, 4'000'000},
    {"60m", 5'060'000, 5'450'000},
    {"40m", 7'000'000, 7'300'000},
    {"30m", 10'100'000, 10'150'000},
    {"20m", 14'000'000, 14'350'000},
    {"17m", 18'068'000, 18'168'000},
    {"15m", 21'000'000, 21'450'000},
    {"12m", 24'890'000, 24'990'000},
    {"10m", 28'000'000, 29'700'000},
    {"8m", 40'000'000, 45'000'000},
    {"6m", 50'000'000, 54'000'000},
    {"5m", 54'000'001, 69'900'000},
    {"4m", 70'000'000, 71'000'000},
    {"2m", 144'000'000, 148'000'000},
    {"1.25m", 222'000'000, 225'000'000},
    {"70cm", 420'000'000, 450'000'000},
    {"33cm", 902'000'000, 928'000'000},
    {"23cm", 1'240'000'000, 1'300'000'000},
    {"13cm", 2'300'000'000, 2'450'000'000},
    {"9cm", 3'300'000'000, 3'500'000'000},
    {"6cm", 5'650'000'000, 5'925'000'000},
    {"3cm", 10'000'000'000, 10'500'000'000},
    {"1.25cm", 24'000'000'000, 24'250'000'000},
    {"6mm", 47'000'000'000, 47'200'000'000},
    {"4mm", 75'500'000'000, 81'000'000'000},
    {"2.5mm", 119'980'000'000, 123'000'000'000},
    {"2mm", 134'000'000'000, 149'000'000'000},
    {"1mm", 241'000'000'000, 250'000'000'000},
    {"submm", 300'000'000'000, 7'500'000'000'000},
};
// BandIndex is eight bits wide, so the casts in band_named and band_of_decimal keep the position
// only while the table stays this short.
static_assert(std::size(kBands) < 255, "a band fits its index");

// The ADIF modes and, after each, its submodes.
struct ModeEntry {
    std::string_view mode;
    std::initializer_list<std::string_view> submodes;
};
// Names here must be in capitals and at most 32 characters long: a lookup capitalises the text it
// is given into a buffer of that size and then compares exactly.
const ModeEntry kModes[] = {
    {"AM", {}},
    {"ARDOP", {}},
    {"ATV", {}},
    {"CHIP", {"CHIP64", "CHIP128"}},
    {"CLO", {}},
    {"CONTESTI", {}},
    {"CW", {"PCW"}},
    {"DIGITALVOICE", {"C4FM", "DMR", "DSTAR", "FREEDV", "M17"}},
    {"DOMINO", {"DOM-M", "DOM4", "DOM5", "DOM8", "DOM11", "DOM16", "DOM22", "DOM44", "DOM88", "DOMINOEX",
                "DOMINOF"}},
    {"DYNAMIC", {"VARA HF", "VARA SATELLITE", "VARA FM 1200", "VARA FM 9600"}},
    {"FAX", {}},
    {"FM", {}},
    {"FSK441", {}},
    {"FT8", {}},
    {"HELL", {"FMHELL", "FSKHELL", "HELL80", "HELLX5", "HELLX9", "HFSK", "PSKHELL", "SLOWHELL"}},
    {"ISCAT", {"ISCAT-A", "ISCAT-B"}},
    {"JT4", {"JT4A", "JT4B", "JT4C", "JT4D", "JT4E", "JT4F", "JT4G"}},
    {"JT6M", {}},
    {"JT9", {"JT9-1", "JT9-2", "JT9-5", "JT9-10", "JT9-30", "JT9A", "JT9B", "JT9C", "JT9D", "JT9E", "JT9E FAST",
             "JT9F", "JT9F FAST", "JT9G", "JT9G FAST", "JT9H", "JT9H FAST"}},
    {"JT44", {}},
    {"JT65", {"JT65A", "JT65B", "JT65B2", "JT65C", "JT65C2"}},
    {"MFSK", {"FSQCALL", "FST4", "FST4W", "FT4", "JS8", "JTMS", "MFSK4", "MFSK8", "MFSK11", "MFSK16", "MFSK22",
              "MFSK31", "MFSK32", "MFSK64", "MFSK64L", "MFSK128", "MFSK128L", "Q65"}},
    {"MSK144", {}},
    {"MT63", {}},
    {"OLIVIA", {"OLIVIA 4/125", "OLIVIA 4/250", "OLIVIA 8/250", "OLIVIA 8/500", "OLIVIA 16/500",
                "OLIVIA 16/1000", "OLIVIA 32/1000"}},
    {"OPERA", {"OPERA-BEACON", "OPERA-QSO"}},
    {"PAC", {"PAC2", "PAC3", "PAC4"}},
    {"PAX", {"PAX2"}},
    {"PKT", {}},
    {"PSK", {"8PSK125", "8PSK125F", "8PSK125FL", "8PSK250", "8PSK250F", "8PSK250FL", "8PSK500", "8PSK500F",
             "8PSK1000", "8PSK1000F", "8PSK1200F", "FSK31", "PSK10", "PSK31", "PSK63", "PSK63F", "PSK63RC4",
             "PSK63RC5", "PSK63RC10", "PSK63RC20", "PSK63RC32", "PSK125", "PSK125C12", "PSK125R", "PSK125RC10",
             "PSK125RC12", "PSK125RC16", "PSK125RC4", "PSK125RC5", "PSK250", "PSK250C6", "PSK250R", "PSK250RC2",
             "PSK250RC3", "PSK250RC5", "PSK250RC6", "PSK250RC7", "PSK500", "PSK500C2", "PSK500C4", "PSK500R",
             "PSK500RC2", "PSK500RC3", "PSK500RC4", "PSK800C2", "PSK800RC2", "PSK1000", "PSK1000C2", "PSK1000R",
             "PSK1000RC2", "PSKAM10", "PSKAM31", "PSKAM50", "PSKFEC31", "QPSK31", "QPSK63", "QPSK125",
             "QPSK250", "QPSK500", "SIM31"}},
    {"PSK2K", {}},
    {"Q15", {}},
    {"QRA64", {"QRA64A", "QRA64B", "QRA64C", "QRA64D", "QRA64E"}},
    {"ROS", {"ROS-EME", "ROS-HF", "ROS-MF"}},
    {"RTTY", {"ASCI"}},
    {"RTTYM", {}},
    {"SSB", {"LSB", "USB"}},
    {"SSTV", {}},
    {"T10", {}},
    {"THOR", {"THOR-M", "THOR4", "THOR5", "THOR8", "THOR11", "THOR16", "THOR22", "THOR25X4", "THOR50X1",
              "THOR50X2", "THOR100"}},
    {"THRB", {"THRBX", "THRBX1", "THRBX2", "THRBX4", "THROB1", "THROB2", "THROB4"}},
    {"TOR", {"AMTORFEC", "GTOR", "NAVTEX", "SITORB"}},
    {"V4", {}},
    {"VOI", {}},
    {"WINMOR", {}},
    {"WSPR", {}},
};

// What a name leads to: for a submode, `mode` is the mode it belongs to, not the submode's own
// name. CHIP64 gives CHIP with `submode` true.
struct ModeName {
    std::string_view mode;
    bool submode;
};

// Every mode and submode by its name in capitals. The modes older logs
// hold that are submodes now (PSK31, DSTAR) read as their mode.
const std::unordered_map<std::string_view, ModeName>& mode_names() {
    // Built once, on the first call, and not changed afterwards, so pointers to its values and
    // views of its keys stay good while the program runs.
    static const std::unordered_map<std::string_view, ModeName> names = [] {
        std::unordered_map<std::string_view, ModeName> m;
        // The modes go in first. The try_emplace below does not overwrite, so a name that is both
        // a mode and a submode would stay a mode.
        for (const ModeEntry& e : kModes) m[e.mode] = {e.mode, false};
        for (const ModeEntry& e : kModes)
            for (std::string_view sub : e.submodes) m.try_emplace(sub, ModeName{e.mode, true});
        return m;
    }();
    return names;
}

// `text` in capitals into `buffer`; empty when it does not fit.
std::string_view capitals(std::string_view text, char (&buffer)[32]) {
    // Trimming comes before the size check, so blanks around a name do not use up the buffer.
    text = trim_space(text);
    if (text.size() > sizeof buffer) return {};
    for (std::size_t i = 0; i < text.size(); ++i) buffer[i] = upper(text[i]);
    // The view carries its length, so no terminator is needed and 32 characters just fit. It
    // points into the caller's buffer and must not outlive it.
    return {buffer, text.size()};
}

// The result points into the static map, not into the local buffer, so callers may keep it.
const ModeName* find_mode(std::string_view text) {
    char buffer[32];
    const std::string_view key = capitals(text, buffer);
    // An empty key stands for a blank text as well as for one too long to be a name.
    if (key.empty()) return nullptr;
    const auto& names = mode_names();
    const auto found = names.find(key);
    return found == names.end() ? nullptr : &found->second;
}

}  // namespace

// ---- Bands -----------------------------------------------------------------

std::span<const BandRange> adif_bands() { return kBands; }

// An index past the table gives an empty name instead of reading beyond the end.
std::string_view band_name(BandIndex band) { return band < std::size(kBands) ? kBands[band].name : ""; }

std::optional<BandIndex> band_named(std::string_view text) {
    text = trim_space(text);
    for (std::size_t i = 0; i < std::size(kBands); ++i)
        if (same_letters(text, kBands[i].name)) return static_cast<BandIndex>(i);
    return std::nullopt;
}

namespace {

// The band of a decimal number of units of `unit_hz` (digits, at most one
// point, a digit at least), read exactly: its whole Hz, and whether
// anything is left below a Hz. Compared in whole numbers, an edge such as
// 0.1357 MHz is where it is written, not where a binary fraction puts it.
std::optional<BandIndex> band_of_decimal(std::string_view text, std::uint64_t unit_hz) {
    text = trim_space(text);
    // The bound relies on the highest band being last in the table. For MHz it is 7'500'001, for
    // kHz 7'500'000'001; either keeps the products below far inside 64 bits, however long the
    // text.
    const std::uint64_t max_whole = kBands[std::size(kBands) - 1].high_hz / unit_hz + 1;
    std::uint64_t whole = 0;
    std::uint64_t fraction = 0;  // the digits above a Hz, as Hz
    // The worth in Hz of the first digit after the point: 100'000 for MHz, 100 for kHz. It drops
    // to 0 after six or three digits, where the digits pass below a Hz.
    std::uint64_t scale = unit_hz / 10;
    bool below_hz = false, digits = false, point = false;
    for (char c : text) {
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        // A second point ends up here too, and is refused like a sign, a comma or an exponent.
        if (!is_digit(c)) return std::nullopt;
        digits = true;
        const auto d = static_cast<std::uint64_t>(c - '0');
        if (!point) {
            whole = whole * 10 + d;
            if (whole > max_whole) return std::nullopt;  // past the last band
        } else if (scale > 0) {
            // For "14.0745" in MHz the digits add 0, 70'000, 4'000 and 500, which with the whole
            // 14 makes 14'074'500 Hz, in 20m.
            fraction += d * scale;
            scale /= 10;
        } else if (d != 0) {
            below_hz = true;
        }
    }
    // Refuses an empty text and a lone point; "14." and ".1357" both have a digit and pass.
    if (!digits) return std::nullopt;
    const std::uint64_t hz = whole * unit_hz + fraction;
    // A remainder below a Hz matters only at an upper edge, since above a lower edge it is still
    // inside. "54.0000005" comes to 54'000'000 Hz with a remainder: past 6m and short of 5m, so it
    // has no band.
    for (std::size_t i = 0; i < std::size(kBands); ++i)
        if (hz >= kBands[i].low_hz && (hz < kBands[i].high_hz || (hz == kBands[i].high_hz && !below_hz)))
            return static_cast<BandIndex>(i);
    return std::nullopt;
}

}  // namespace

std::optional<BandIndex> band_of_frequency(std::string_view mhz) { return band_of_decimal(mhz, 1'000'000); }

// "14074.5" becomes 14'074'000 + 500 Hz, the same number as 14.0745 in MHz.
std::optional<BandIndex> band_of_frequency_khz(std::string_view khz) { return band_of_decimal(khz, 1'000); }

// A BAND that names a band wins without a look at FREQ, even if the two disagree; an unknown BAND
// is passed over.
std::optional<BandIndex> band_of(const ContactFields& fields) {
    if (const auto band = given_value(fields.band))
        if (const auto named = band_named(*band)) return named;
    if (const auto freq = given_value(fields.freq)) return band_of_frequency(*freq);
    return std::nullopt;
}

// ---- Modes -----------------------------------------------------------------

std::string_view mode_group_name(ModeGroup group) {
    switch (group) {
    case ModeGroup::cw: return "cw";
    case ModeGroup::phone: return "phone";
    case ModeGroup::digital: break;
    }
    // Outside the switch, so that a value beyond the enumerators also gets a name.
    return "digital";
}

// Compares exactly, so it needs the mode as the table writes it. A submode such as USB must first
// be turned into SSB, or it would count as digital.
ModeGroup group_of_mode(std::string_view mode) {
    if (mode == "CW") return ModeGroup::cw;
    if (mode == "SSB" || mode == "AM" || mode == "FM" || mode == "DIGITALVOICE") return ModeGroup::phone;
    return ModeGroup::digital;
}

std::optional<std::string_view> adif_mode_named(std::string_view text) {
    const ModeName* m = find_mode(text);
    if (m == nullptr) return std::nullopt;
    // A view of the table's own text, independent of how long `text` lives.
    return m->mode;
}

bool is_adif_submode(std::string_view text) {
    const ModeName* m = find_mode(text);
    return m != nullptr && m->submode;
}

// Searches the map itself rather than through find_mode, whose result holds the parent mode but
// not the submode's name.
std::optional<std::string_view> adif_submode_named(std::string_view text) {
    char buffer[32];
    const std::string_view key = capitals(text, buffer);
    if (key.empty()) return std::nullopt;
    const auto& names = mode_names();
    const auto found = names.find(key);
    if (found == names.end() || !found->second.submode) return std::nullopt;
    // The map's key, not the local `key`, which points into a buffer that ends with this call.
    return found->first;
}

std::optional<std::string_view> submode_of(const ContactFields& fields) {
    if (const auto sub = given_value(fields.submode)) return adif_submode_named(*sub);
    if (const auto mode = given_value(fields.mode)) return adif_submode_named(*mode);
    return std::nullopt;
}

std::optional<ModeOf> mode_of(const ContactFields& fields) {
    const auto mode = given_value(fields.mode);
    if (mode) {
        // The group is taken from the mode found, not from the text: a MODE of USB gives SSB and
        // phone.
        if (const ModeName* m = find_mode(*mode)) return ModeOf{m->mode, group_of_mode(m->mode)};
    }
    if (const auto sub = given_value(fields.submode)) {
        if (const ModeName* m = find_mode(*sub)) return ModeOf{m->mode, group_of_mode(m->mode)};
    }
    // An unknown MODE is kept only after SUBMODE has had its turn: MODE "DATA" with SUBMODE "FT4"
    // gives MFSK, but "DATA" alone stays "DATA" and counts as digital.
    if (mode) return ModeOf{*mode, ModeGroup::digital};
    return std::nullopt;
}

}  // namespace tarven
