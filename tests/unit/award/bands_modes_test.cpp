// A contact's band (BAND, else FREQ) and mode (MODE, else SUBMODE) from
// its fields; every ADIF band by its name and edges.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "award/bands_modes.h"
#include "text/text.h"

#include "unit/award/award_logs.h"

namespace tarven {
namespace {

using namespace test;

TEST(ViewBands, FromBandInAnyCaseElseFromFreqWithBothEdgesIn) {
    struct Case {
        std::initializer_list<std::string_view> fields;
        const char* band;
    };
    const Case cases[] = {
        {{"BAND", "20m"}, "20m"},
        {{"BAND", "20M"}, "20m"},
        {{"band", " 70CM "}, "70cm"},
        {{"BAND", "1.25m"}, "1.25m"},
        {{"BAND", "SUBMM"}, "submm"},
        {{"FREQ", "14.000"}, "20m"},  // the lower edge
        {{"FREQ", "14.35"}, "20m"},   // the upper edge
        {{"FREQ", "14.3501"}, "none"},
        {{"FREQ", "13.9999"}, "none"},
        {{"FREQ", "1.8"}, "160m"},
        {{"FREQ", "7.3"}, "40m"},
        {{"FREQ", "54"}, "6m"},
        {{"FREQ", "54.000001"}, "5m"},
        {{"FREQ", "432.2"}, "70cm"},
        {{"FREQ", "0.1357"}, "2190m"},
        {{"FREQ", "abc"}, "none"},
        {{"FREQ", "14.074x"}, "none"},
        // BAND decides; a BAND that is no band leaves it to FREQ.
        {{"BAND", "40m", "FREQ", "14.074"}, "40m"},
        {{"BAND", "20 metres", "FREQ", "7.074"}, "40m"},
        {{"BAND", ""}, "none"},
        {{"CALL", "OE1ABC"}, "none"},
    };
    for (const Case& c : cases) {
        std::initializer_list<std::string_view> fields = c.fields;
        std::vector<std::string_view> all = {"CALL", "OE1ABC"};
        all.insert(all.end(), fields.begin(), fields.end());
        std::string log;
        for (std::size_t i = 0; i < all.size(); i += 2) log += f(all[i], all[i + 1]);
        each_contact(log + "<EOR>\n",
                     [&](const ContactFields& r, const Contact&) { EXPECT_EQ(band_text(band_of(r)), c.band) << log; });
    }
}

// A number of Hz as MHz with its six decimals ("14.350000").
std::string as_mhz(std::uint64_t hz) {
    std::string fraction = std::to_string(hz % 1'000'000);
    return std::to_string(hz / 1'000'000) + "." + std::string(6 - fraction.size(), '0') + fraction;
}

TEST(ViewBands, EveryBandIsFoundByItsNameAndItsEdges) {
    const auto bands = adif_bands();
    for (std::size_t i = 0; i < bands.size(); ++i) {
        SCOPED_TRACE(bands[i].name);
        EXPECT_EQ(band_named(upper_case(bands[i].name)), i);
        EXPECT_LT(bands[i].low_hz, bands[i].high_hz);
        if (i > 0) {
            EXPECT_LT(bands[i - 1].high_hz, bands[i].low_hz);
        }
        // Both edges are in, a Hz beyond either is out.
        EXPECT_EQ(band_of_frequency(as_mhz(bands[i].low_hz)), i);
        EXPECT_EQ(band_of_frequency(as_mhz(bands[i].high_hz)), i);
        EXPECT_NE(band_of_frequency(as_mhz(bands[i].low_hz - 1)), i);
        EXPECT_NE(band_of_frequency(as_mhz(bands[i].high_hz + 1)), i);
    }
}

// FREQ is read as the decimal it is written as: digits on and past a Hz
// count exactly at an edge, and a text that is no plain decimal is no band.
TEST(ViewBands, AFrequencyIsReadExactlyAtTheEdges) {
    const struct {
        const char* mhz;
        const char* khz;
        const char* band;
    } cases[] = {
        {"0.1357", "135.7", "2190m"},
        {"0.13569999999999999", "135.69999999999999", "none"},  // rounds to the edge as a double
        {"14.35", "14350", "20m"},
        {"14.350000000000", "14350.000000000", "20m"},
        {"14.3500000001", "14350.0000001", "none"},
        {"14.35000000000000001", "14350.00000000000001", "none"},
        {"54.0000005", "54000.0005", "none"},  // past 6m, short of 5m
        {"54.000001", "54000.001", "5m"},
        {"014.074", "014074", "20m"},
        {"7.", "7000.", "40m"},
        {".472", "472", "630m"},
        {" 7.074 ", " 7074 ", "40m"},
        {"7500000", "7500000000", "submm"},
        {"7500000.000001", "7500000000.001", "none"},
        {"99999999999999999999999", "99999999999999999999999", "none"},
        {"-14.074", "-14074", "none"},
        {"+14.074", "+14074", "none"},
        {"1.4074e1", "1.4074e4", "none"},
        {"14.0.1", "14000.0.1", "none"},
        {"inf", "inf", "none"},
        {".", ".", "none"},
        {"", "", "none"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(band_text(band_of_frequency(c.mhz)), c.band) << c.mhz;
        EXPECT_EQ(band_text(band_of_frequency_khz(c.khz)), c.band) << c.khz;
    }
}

// ---- Modes -------------------------------------------------------------------

TEST(ViewModes, ASubmodeReadsAsItsModeAndEachModeHasItsGroup) {
    struct Case {
        std::initializer_list<std::string_view> fields;
        const char* mode;  // "" for none
        ModeGroup group;
    };
    using G = ModeGroup;
    const Case cases[] = {
        {{"MODE", "CW"}, "CW", G::cw},
        {{"MODE", "cw"}, "CW", G::cw},
        {{"MODE", "SSB", "SUBMODE", "USB"}, "SSB", G::phone},
        {{"MODE", "USB"}, "SSB", G::phone},  // a submode written as the mode
        {{"MODE", "lsb"}, "SSB", G::phone},
        {{"MODE", "AM"}, "AM", G::phone},
        {{"MODE", "FM"}, "FM", G::phone},
        {{"MODE", "DIGITALVOICE", "SUBMODE", "DMR"}, "DIGITALVOICE", G::phone},
        {{"MODE", "C4FM"}, "DIGITALVOICE", G::phone},  // modes of older logs, submodes now
        {{"MODE", "DSTAR"}, "DIGITALVOICE", G::phone},
        {{"MODE", "FT8"}, "FT8", G::digital},
        {{"MODE", "FT4"}, "MFSK", G::digital},
        {{"MODE", "MFSK", "SUBMODE", "FT4"}, "MFSK", G::digital},
        {{"SUBMODE", "PSK31"}, "PSK", G::digital},  // no MODE: its submode's
        {{"MODE", "PSK31"}, "PSK", G::digital},
        {{"MODE", "RTTY"}, "RTTY", G::digital},
        {{"MODE", "SSTV"}, "SSTV", G::digital},
        {{"MODE", "NEWMODE"}, "NEWMODE", G::digital},  // every other mode is digital
        {{"MODE", "NEWMODE", "SUBMODE", "USB"}, "SSB", G::phone},
        {{"CALL", "OE1ABC"}, "", G::digital},
    };
    for (const Case& c : cases) {
        std::string log = f("CALL", "OE1ABC");
        for (auto it = c.fields.begin(); it != c.fields.end(); it += 2) log += f(*it, *(it + 1));
        each_contact(log + "<EOR>\n", [&](const ContactFields& r, const Contact&) {
            const auto mode = mode_of(r);
            EXPECT_EQ(mode ? std::string(mode->mode) : "", c.mode) << log;
            if (mode) {
                EXPECT_EQ(mode->group, c.group) << log;
            }
        });
    }
}

}  // namespace
}  // namespace tarven
