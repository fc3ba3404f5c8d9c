// Portable and mobile markers taken off a logged call, and special-event calls.
#include <gtest/gtest.h>

#include "answers/portable_call.h"
#include "rules/rules.h"

namespace tarven {
namespace {

using Marker = HomeCall::Marker;

TEST(HomeCall, StripsOperatingMarkersButNotAreasOrPrefixes) {
    struct Case {
        const char* call;
        const char* home;
        Marker marker;
    };
    const Case cases[] = {
        {"DL1ABC/P", "DL1ABC", Marker::portable},
        {"SM7ABC/M", "SM7ABC", Marker::portable},
        {"SV1ABC/A", "SV1ABC", Marker::portable},
        {"G4ABC/QRP", "G4ABC", Marker::portable},
        {"G4ABC/QRPP", "G4ABC", Marker::portable},
        {"F5ABC/LH", "F5ABC", Marker::portable},
        {"EA1ABC/P/QRP", "EA1ABC", Marker::portable},
        {"ON4ABC/MM", "ON4ABC", Marker::at_sea_or_air},
        {"OE1ABC/AM", "OE1ABC", Marker::at_sea_or_air},
        {"DL1ABC/MM/P", "DL1ABC", Marker::at_sea_or_air},
        {"DL1ABC/P/MM", "DL1ABC", Marker::at_sea_or_air},
        // Part of the call: a call area, a prefix, an ordinary letter.
        {"EA1ABC/8", "EA1ABC/8", Marker::none},
        {"IK2ABC/8", "IK2ABC/8", Marker::none},
        {"DL1ABC/EA8", "DL1ABC/EA8", Marker::none},
        {"EA8/DL1ABC", "EA8/DL1ABC", Marker::none},
        {"DL1ABCP", "DL1ABCP", Marker::none},
        {"DL1AMM", "DL1AMM", Marker::none},
        {"DL1ABC/QRPX", "DL1ABC/QRPX", Marker::none},
        // Mount Athos: the Greek rule reads the /A of an area-2 call.
        {"SV2ABC/A", "SV2ABC/A", Marker::none},
        {"SV2ABC/A/P", "SV2ABC/A", Marker::portable},
        // A marker alone is no call.
        {"/P", "/P", Marker::none},
        {"/MM", "/MM", Marker::none},
        {"", "", Marker::none},
    };
    for (const Case& c : cases) {
        const HomeCall h = home_call(c.call);
        EXPECT_EQ(h.call, c.home) << c.call;
        EXPECT_EQ(h.marker, c.marker) << c.call;
        EXPECT_EQ(std::string(h.call) + std::string(h.stripped), c.call) << c.call;
    }
}

// Stripped, a portable call is judged as at home, where with its marker the
// marker's letter would be read as its call area.
TEST(HomeCall, PortableCallIsPlacedAsTheHomeCall) {
    for (const char* call : {"SM5ABC/P", "OE3ABC/M", "SV1ABC/A", "EA3ABC/QRP", "S51ABC/P"}) {
        const Resolution home = resolve(std::string(home_call(call).call));
        EXPECT_EQ(resolve(home_call(call).call).status, home.status) << call;
        EXPECT_NE(home.status, Status::cannot_place) << call;
    }
    EXPECT_EQ(resolve(home_call("SV2ABC/A").call).region, 171);  // Mount Athos kept
}

TEST(SpecialEvent, TwoOrMoreDigitsAfterThePrefix) {
    struct Case {
        const char* call;
        bool special;
    };
    const Case cases[] = {
        {"AO75IC", true}, {"HF24WODA", true}, {"DP75HSC", true}, {"OE70VIE", true}, {"SK100KTH", true},
        {"S500ABC", true}, {"9A10ABC", true},
        {"S51ABC", false}, {"DL1ABC", false}, {"9A1A", false}, {"F5ABC", false}, {"EA8/DL1ABC", false},
        {"DL1", false}, {"D", false}, {"", false}, {"OE7", false},
        // Poland's HF calls but its Antarctic station's.
        {"HF9D", true}, {"HF1ABC", true}, {"HF0POL", false}, {"HF0", false}, {"HG9D", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_special_event(decompose(c.call)), c.special) << c.call;
}

}  // namespace
}  // namespace tarven
