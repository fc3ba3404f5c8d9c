// The spots of a DX cluster, read for the band they name.
#include <gtest/gtest.h>

#include "app/station_logs.h"

namespace tarven {
namespace {

TEST(Spot, TheFrequencyInKhzNamesTheBandAndTheCallFollows) {
    struct Case {
        const char* line;
        bool spot;
        const char* band;  // nullptr: in no band
        const char* rest;
    } cases[] = {
        {"14025.0 DL1ABC", true, "20m", "DL1ABC"},
        {"  7010 oe1abc 3", true, "40m", "oe1abc 3"},
        {"DX de SP5XYZ:    14074.0  OE1XYZ       FT8 -12 dB     1234Z", true, "20m", "OE1XYZ"},
        {"DX de SP5XYZ-#: 144300.0 G4ABC  tnx", true, "2m", "G4ABC"},
        {"12345.0 DL1ABC", true, nullptr, "DL1ABC"},  // between bands
        {"DL1ABC c", false, nullptr, ""},
        {"14025.0", false, nullptr, ""},  // a number alone is no spot
        {"14025. DL1ABC", false, nullptr, ""},
        {"1.2.3 DL1ABC", false, nullptr, ""},
        {"DX DL1ABC", false, nullptr, ""},
        {"", false, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::optional<Spot> spot = take_spot(c.line);
        ASSERT_EQ(spot.has_value(), c.spot);
        if (!spot) continue;
        EXPECT_EQ(spot->line, c.rest);
        if (c.band) {
            ASSERT_TRUE(spot->band);
            EXPECT_EQ(band_name(*spot->band), c.band);
        } else {
            EXPECT_FALSE(spot->band);
        }
    }
}

}  // namespace
}  // namespace tarven
