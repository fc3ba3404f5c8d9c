// The ADIF bands and modes, and a contact's band and mode from its fields.
#include "award/bands_modes.h"

#include <charconv>
#include <initializer_list>
#include <iterator>
#include <unordered_map>

#include "text/text.h"

namespace tarven {

namespace {

// The ADIF bands, in MHz.
constexpr BandRange kBands[] = {
    {"2190m", 0.1357, 0.1378},     {"630m", 0.472, 0.479},     {"560m", 0.501, 0.504},
    {"160m", 1.8, 2.0},            {"80m", 3.5, 4.0},          {"60m", 5.06, 5.45},
    {"40m", 7.0, 7.3},             {"30m", 10.1, 10.15},       {"20m", 14.0, 14.35},
    {"17m", 18.068, 18.168},       {"15m", 21.0, 21.45},       {"12m", 24.890, 24.99},
    {"10m", 28.0, 29.7},           {"8m", 40.0, 45.0},         {"6m", 50.0, 54.0},
    {"5m", 54.000001, 69.9},       {"4m", 70.0, 71.0},         {"2m", 144.0, 148.0},
    {"1.25m", 222.0, 225.0},       {"70cm", 420.0, 450.0},     {"33cm", 902.0, 928.0},
    {"23cm", 1240.0, 1300.0},      {"13cm", 2300.0, 2450.0},   {"9cm", 3300.0, 3500.0},
    {"6cm", 5650.0, 5925.0},       {"3cm", 10000.0, 10500.0},  {"1.25cm", 24000.0, 24250.0},
    {"6mm", 47000.0, 47200.0},     {"4mm", 75500.0, 81000.0},  {"2.5mm", 119980.0, 123000.0},
    {"2mm", 134000.0, 149000.0},   {"1mm", 241000.0, 250000.0}, {"submm", 300000.0, 7500000.0},
};
static_assert(std::size(kBands) < 255, "a band fits its index");

// The ADIF modes and, after each, its submodes.
struct ModeEntry {
    std::string_view mode;
    std::initializer_list<std::string_view> submodes;
};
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

struct ModeName {
    std::string_view mode;
    bool submode;
};

// Every mode and submode by its name in capitals. The modes older logs
// hold that are submodes now (PSK31, DSTAR) read as their mode.
const std::unordered_map<std::string_view, ModeName>& mode_names() {
    static const std::unordered_map<std::string_view, ModeName> names = [] {
        std::unordered_map<std::string_view, ModeName> m;
        for (const ModeEntry& e : kModes) m[e.mode] = {e.mode, false};
        for (const ModeEntry& e : kModes)
            for (std::string_view sub : e.submodes) m.try_emplace(sub, ModeName{e.mode, true});
        return m;
    }();
    return names;
}

// `text` in capitals into `buffer`; empty when it does not fit.
std::string_view capitals(std::string_view text, char (&buffer)[32]) {
    text = trim_space(text);
    if (text.size() > sizeof buffer) return {};
    for (std::size_t i = 0; i < text.size(); ++i) buffer[i] = upper(text[i]);
    return {buffer, text.size()};
}

const ModeName* find_mode(std::string_view text) {
    char buffer[32];
    const std::string_view key = capitals(text, buffer);
    if (key.empty()) return nullptr;
    const auto& names = mode_names();
    const auto found = names.find(key);
    return found == names.end() ? nullptr : &found->second;
}

}  // namespace

// ---- Bands -----------------------------------------------------------------

std::span<const BandRange> adif_bands() { return kBands; }

std::string_view band_name(BandIndex band) { return band < std::size(kBands) ? kBands[band].name : ""; }

std::optional<BandIndex> band_named(std::string_view text) {
    text = trim_space(text);
    for (std::size_t i = 0; i < std::size(kBands); ++i)
        if (same_letters(text, kBands[i].name)) return static_cast<BandIndex>(i);
    return std::nullopt;
}

std::optional<BandIndex> band_of_frequency(std::string_view mhz) {
    mhz = trim_space(mhz);
    double f = 0;
    const auto [end, error] = std::from_chars(mhz.data(), mhz.data() + mhz.size(), f, std::chars_format::fixed);
    if (error != std::errc() || end != mhz.data() + mhz.size()) return std::nullopt;
    for (std::size_t i = 0; i < std::size(kBands); ++i)
        if (f >= kBands[i].low && f <= kBands[i].high) return static_cast<BandIndex>(i);
    return std::nullopt;
}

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
    return "digital";
}

ModeGroup group_of_mode(std::string_view mode) {
    if (mode == "CW") return ModeGroup::cw;
    if (mode == "SSB" || mode == "AM" || mode == "FM" || mode == "DIGITALVOICE") return ModeGroup::phone;
    return ModeGroup::digital;
}

std::optional<std::string_view> adif_mode_named(std::string_view text) {
    const ModeName* m = find_mode(text);
    if (m == nullptr) return std::nullopt;
    return m->mode;
}

bool is_adif_submode(std::string_view text) {
    const ModeName* m = find_mode(text);
    return m != nullptr && m->submode;
}

std::optional<std::string_view> adif_submode_named(std::string_view text) {
    char buffer[32];
    const std::string_view key = capitals(text, buffer);
    if (key.empty()) return std::nullopt;
    const auto& names = mode_names();
    const auto found = names.find(key);
    if (found == names.end() || !found->second.submode) return std::nullopt;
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
        if (const ModeName* m = find_mode(*mode)) return ModeOf{m->mode, group_of_mode(m->mode)};
    }
    if (const auto sub = given_value(fields.submode)) {
        if (const ModeName* m = find_mode(*sub)) return ModeOf{m->mode, group_of_mode(m->mode)};
    }
    if (mode) return ModeOf{*mode, ModeGroup::digital};
    return std::nullopt;
}

}  // namespace tarven
