// Positions to units: the locator and coordinate forms, real places, and
// the compact table held to the polygons it was made from.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "geo/geo.h"

namespace tarven::testing {
namespace {

// The 8-character locator of a point, as a logging program writes it.
std::string locator_of(double lat, double lon) {
    double x = lon + 180, y = lat + 90;
    std::string s;
    s += static_cast<char>('A' + static_cast<int>(x / 20));
    s += static_cast<char>('A' + static_cast<int>(y / 10));
    x = std::fmod(x, 20);
    y = std::fmod(y, 10);
    s += static_cast<char>('0' + static_cast<int>(x / 2));
    s += static_cast<char>('0' + static_cast<int>(y));
    x = std::fmod(x, 2) * 12;
    y = std::fmod(y, 1) * 24;
    s += static_cast<char>('A' + static_cast<int>(x));
    s += static_cast<char>('A' + static_cast<int>(y));
    s += static_cast<char>('0' + static_cast<int>(std::fmod(x, 1) * 10));
    s += static_cast<char>('0' + static_cast<int>(std::fmod(y, 1) * 10));
    return s;
}

bool holds(const GeoUnits& units, std::string_view unit) {
    for (std::string_view u : units)
        if (u == unit) return true;
    return false;
}

std::string joined(const GeoUnits& units) {
    std::string s;
    for (std::string_view u : units) s += (s.empty() ? "" : "|") + std::string(u);
    return s;
}

TEST(GeoLocator, ReadsFourSixAndEightCharacters) {
    struct Case {
        const char* text;
        std::optional<double> lat, lon, height;
    };
    const Case cases[] = {
        {"JN45", 45, 8, 1},
        {"jn45ol", 45 + 11 / 24.0, 8 + 14 / 12.0, 1 / 24.0},
        {" JN45OL ", 45 + 11 / 24.0, 8 + 14 / 12.0, 1 / 24.0},
        {"JN45OL37", 45 + 11 / 24.0 + 7 / 240.0, 8 + 14 / 12.0 + 3 / 120.0, 1 / 240.0},
        {"JN4", {}, {}, {}},
        {"JN45O", {}, {}, {}},
        {"JS45", {}, {}, {}},      // fields run A to R
        {"JN45OY", {}, {}, {}},    // subsquares A to X
        {"JN45OLA7", {}, {}, {}},  // the extended square is figures
        {"", {}, {}, {}},
    };
    for (const Case& c : cases) {
        const auto area = read_locator(c.text);
        ASSERT_EQ(area.has_value(), c.lat.has_value()) << c.text;
        if (!area) continue;
        EXPECT_NEAR(area->south_west.lat, *c.lat, 1e-9) << c.text;
        EXPECT_NEAR(area->south_west.lon, *c.lon, 1e-9) << c.text;
        EXPECT_NEAR(area->height, *c.height, 1e-12) << c.text;
        EXPECT_NEAR(area->width, 2 * *c.height, 1e-12) << c.text;
    }
}

TEST(GeoCoordinate, ReadsAdifLatitudeAndLongitude) {
    struct Case {
        const char* text;
        bool latitude;
        std::optional<double> degrees;
    };
    const Case cases[] = {
        {"N045 04.218", true, 45 + 4.218 / 60},
        {"S033 52.000", true, -(33 + 52 / 60.0)},
        {"E007 41.214", false, 7 + 41.214 / 60},
        {"W015 25.800", false, -(15 + 25.8 / 60)},
        {"w015 25.800", false, -(15 + 25.8 / 60)},
        {"E007 41.214", true, {}},   // a longitude's letter for a latitude
        {"N045 04.218", false, {}},
        {"N091 00.000", true, {}},
        {"N045 60.000", true, {}},   // minutes below 60
        {"N45 04.218", true, {}},    // three figures of degrees
        {"45.0703", true, {}},
        {"", true, {}},
    };
    for (const Case& c : cases) {
        const auto d = read_adif_coordinate(c.text, c.latitude);
        ASSERT_EQ(d.has_value(), c.degrees.has_value()) << c.text;
        if (d) {
            EXPECT_NEAR(*d, *c.degrees, 1e-9) << c.text;
        }
    }
}

// Real places: a city, a village near a border, an island, a coastal cell.
TEST(GeoUnits, RealPlacesLieInTheirUnits) {
    struct Case {
        const char* place;
        double lat, lon;
        const char* unit;
    };
    const Case cases[] = {
        {"Torino", 45.0703, 7.6869, "IT-TO"},
        {"Lampedusa", 35.5090, 12.5990, "IT-AG"},
        {"Paris", 48.8566, 2.3522, "FR-75"},
        {"Bastia", 42.6970, 9.4500, "FR-2B"},
        {"Ajaccio", 41.9270, 8.7369, "FR-2A"},
        {"Madrid", 40.4168, -3.7038, "ES-M"},
        {"Las Palmas", 28.1235, -15.4363, "ES-GC"},
        {"Palma", 39.5696, 2.6502, "ES-PM"},
        {"Funchal", 32.6669, -16.9241, "PT-30"},
        {"Ponta Delgada", 37.7412, -25.6756, "PT-20"},
        {"Faro", 37.0194, -7.9322, "PT-08"},
        {"Warszawa", 52.2297, 21.0122, "PL-MZ"},
        {"Stockholm", 59.3293, 18.0686, "SE-AB"},
        {"Visby", 57.6348, 18.2948, "SE-I"},
        {"Malmö", 55.6050, 13.0038, "SE-M"},
        {"Amsterdam", 52.3676, 4.9041, "NL-NH"},
        {"Vlissingen", 51.4536, 3.5714, "NL-ZE"},
        {"Gent", 51.0543, 3.7174, "BE-VOV"},
        {"Liège", 50.6326, 5.5797, "BE-WLG"},
        {"Odense", 55.4038, 10.4024, "DK-83"},
        {"Rønne", 55.1009, 14.7066, "DK-84"},
        {"Mariehamn", 60.0973, 19.9348, "AX"},
        {"Helsinki", 60.1699, 24.9384, "FI-18"},
        {"Cork", 51.8985, -8.4756, "IE-CO"},
        {"Galway", 53.2707, -9.0568, "IE-G"},
        {"München", 48.1351, 11.5820, "DE"},
        {"Bern", 46.9480, 7.4474, "CH"},
    };
    for (const Case& c : cases) {
        const GeoUnits at = units_at({c.lat, c.lon});
        EXPECT_TRUE(at.decided()) << c.place << ": " << joined(at);
        EXPECT_TRUE(holds(at, c.unit)) << c.place << ": " << joined(at);
        const GeoUnits by_locator = units_of_locator(locator_of(c.lat, c.lon));
        EXPECT_TRUE(holds(by_locator, c.unit)) << c.place << ": " << joined(by_locator);
    }
}

TEST(GeoUnits, BoundariesAndTheSeaGiveCandidatesOrNothing) {
    // Como's town on the Swiss border: Chiasso is a few hundred metres off.
    const GeoUnits como = units_at({45.8335, 9.0300});
    EXPECT_FALSE(como.decided());
    EXPECT_TRUE(holds(como, "IT-CO") && holds(como, "CH")) << joined(como);
    // The open sea, and a point outside the table.
    EXPECT_TRUE(units_at({43.0, 5.5}).empty());
    EXPECT_TRUE(units_at({-33.9, 151.2}).empty());
    // A whole square in one unit decides; one across a border does not.
    EXPECT_FALSE(units_of_locator("JN45").decided());
    EXPECT_TRUE(units_of_locator("JN45OL").decided());
    EXPECT_EQ(joined(units_of_locator("JN45OL")), "IT-MI");
    EXPECT_TRUE(units_of_locator("JN4").empty());
}

// The differential check: every point of the fixture lies, by the polygons
// themselves, in a unit that its subsquare names; a subsquare that names
// one unit names that one.
TEST(GeoUnits, TableAgreesWithThePolygons) {
    struct Point {
        double lat, lon;
        const char* unit;
    };
    static constexpr Point kPoints[] = {
#include "tests/unit/geo/geodata_points.inc"
    };
    std::size_t decided = 0;
    for (const Point& p : kPoints) {
        const std::string locator = locator_of(p.lat, p.lon);
        const GeoUnits subsquare = units_of_locator(locator.substr(0, 6));
        ASSERT_TRUE(holds(subsquare, p.unit)) << p.lat << "," << p.lon << " " << locator << ": " << p.unit
                                              << " not in " << joined(subsquare);
        const GeoUnits at = units_at({p.lat, p.lon});
        ASSERT_TRUE(holds(at, p.unit)) << p.lat << "," << p.lon << ": " << joined(at);
        if (at.decided()) ++decided;
    }
    // Most land lies away from a boundary.
    EXPECT_GT(decided, std::size(kPoints) * 3 / 4);
}

// units_at's shortcuts (a point far from its subsquare's edges, a point
// whose subsquare's neighbours all hold its value) against looking at
// every subsquare within the distance: random points over both boxes and
// past their edges, and points on the subsquares' own edges and corners,
// where a wrong margin or a wrong neighbour shows first.
TEST(GeoUnits, ShortcutAgreesWithEverySubsquare) {
    std::mt19937 random(20270105);
    std::uniform_real_distribution<double> lat(26.5, 72.5), lon(-33, 36), step(0, 1);
    std::size_t differ = 0;
    auto check = [&differ](GeoPoint p) {
        const GeoUnits fast = units_at(p), plain = units_at_every_subsquare(p);
        if (joined(fast) != joined(plain) || fast.more() != plain.more()) {
            if (++differ <= 5)
                ADD_FAILURE() << p.lat << "," << p.lon << ": " << joined(fast) << " against " << joined(plain);
        }
    };
    for (int i = 0; i < 300000; ++i) check({lat(random), lon(random)});
    // On an edge or a corner of a subsquare, or just inside it.
    for (int i = 0; i < 100000; ++i) {
        const double row = std::floor(lat(random) * 24), col = std::floor(lon(random) * 12);
        const double in = step(random) < 0.5 ? 0 : 1e-7;
        check({row / 24 + in, col / 12 + in});
        check({(row + 1) / 24 - in, (col + 1) / 12 - in});
    }
    EXPECT_EQ(differ, 0u);
}

}  // namespace
}  // namespace tarven::testing
