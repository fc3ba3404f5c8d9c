// The position lookup alone: units_at over random points of the EU's box
// and units_of_locator over their 6-character locators, in nanoseconds a
// lookup, after the table's decoding (timed apart).
//   geo_lookup [COUNT]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "geo/geo.h"

namespace {

// Fields are 20 by 10 degrees, squares 2 by 1, and each square splits into 24 by 24. For lat 48.2,
// lon 16.4 the shifted x is 196.4 and y 138.2, which gives JN88EE. Needs lat below 90 and lon
// below 180, or the first letters run past R.
std::string locator_of(double lat, double lon) {
    double x = lon + 180, y = lat + 90;
    std::string s;
    s += static_cast<char>('A' + static_cast<int>(x / 20));
    s += static_cast<char>('A' + static_cast<int>(y / 10));
    s += static_cast<char>('0' + static_cast<int>(std::fmod(x, 20) / 2));
    s += static_cast<char>('0' + static_cast<int>(std::fmod(y, 10)));
    s += static_cast<char>('A' + static_cast<int>(std::fmod(x, 2) * 12));
    s += static_cast<char>('A' + static_cast<int>(std::fmod(y, 1) * 24));
    return s;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1000000;
    // The fixed seed repeats the same points on each run with the same standard library; the
    // distributions' algorithm may differ between libraries.
    std::mt19937 random(20270105);
    std::uniform_real_distribution<double> lat(36, 70), lon(-10, 30);
    std::vector<tarven::GeoPoint> points(count);
    std::vector<std::string> locators(count);
    for (std::size_t i = 0; i < count; ++i) {
        points[i] = {lat(random), lon(random)};
        // Built before any clock starts, so making the strings is not charged to the lookups.
        locators[i] = locator_of(points[i].lat, points[i].lon);
    }
    auto start = std::chrono::steady_clock::now();
    // This first lookup takes the one-off decoding cost, keeping it out of the loop below. Its
    // result starts the tally.
    std::size_t decided = tarven::units_at(points[0]).decided() ? 1 : 0;
    std::printf("decoding the table: %.2f ms\n", seconds_since(start) * 1e3);
    start = std::chrono::steady_clock::now();
    for (const tarven::GeoPoint& p : points) decided += tarven::units_at(p).decided() ? 1 : 0;
    const double at = seconds_since(start);
    start = std::chrono::steady_clock::now();
    std::size_t by_locator = 0;
    for (const std::string& l : locators) by_locator += tarven::units_of_locator(l).decided() ? 1 : 0;
    const double of = seconds_since(start);
    // points[0] was looked up twice, hence count + 1; 0.05 s over 1000000 points prints as 50 ns.
    std::printf("units_at: %.0f ns a point (%zu of %zu decided)\n", at / count * 1e9, decided, count + 1);
    std::printf("units_of_locator: %.0f ns a locator (%zu decided)\n", of / count * 1e9, by_locator);
    return 0;
}
