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

TEST(ViewBands, EveryBandIsFoundByItsNameAndItsEdges) {
    const auto bands = adif_bands();
    for (std::size_t i = 0; i < bands.size(); ++i) {
        EXPECT_EQ(band_named(upper_case(bands[i].name)), i) << bands[i].name;
        EXPECT_LT(bands[i].low, bands[i].high);
        if (i > 0) {
            EXPECT_LT(bands[i - 1].high, bands[i].low) << bands[i].name;
        }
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
