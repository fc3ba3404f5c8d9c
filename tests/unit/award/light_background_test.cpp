// The text report on a light background: every member state's colour in a
// darker shade that reads at 3:1 or more (WCAG's contrast ratio) against
// xterm's default white and light grey, and the marks that tell confirmed,
// worked and missing apart whatever the colours.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "award/report.h"
#include "award/text_layout.h"

#include "unit/award/award_logs.h"

namespace tarven {
namespace {

using namespace test;

struct Rgb {
    int r, g, b;
};

// xterm's default 256 colours: its 16, the 6x6x6 cube, the greys.
Rgb xterm_colour(int n) {
    static constexpr std::array<Rgb, 16> kBase = {{{0, 0, 0},       {205, 0, 0},     {0, 205, 0},   {205, 205, 0},
                                                   {0, 0, 238},     {205, 0, 205},   {0, 205, 205}, {229, 229, 229},
                                                   {127, 127, 127}, {255, 0, 0},     {0, 255, 0},   {255, 255, 0},
                                                   {92, 92, 255},   {255, 0, 255},   {0, 255, 255}, {255, 255, 255}}};
    if (n < 16) return kBase[static_cast<std::size_t>(n)];
    if (n < 232) {
        static constexpr int kLevel[6] = {0, 95, 135, 175, 215, 255};
        const int i = n - 16;
        return {kLevel[i / 36], kLevel[i / 6 % 6], kLevel[i % 6]};
    }
    const int grey = 8 + 10 * (n - 232);
    return {grey, grey, grey};
}

double luminance(Rgb c) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double contrast(Rgb a, Rgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(LightBackground, EveryMemberStatesShadeReadsOnXtermsWhiteAndLightGrey) {
    // As the issue found them: the bright colours vanish on white.
    EXPECT_LT(contrast(xterm_colour(11), xterm_colour(15)), 1.5);  // yellow
    for (const CountryBlock& block : country_blocks()) {
        SCOPED_TRACE(std::string(block.name));
        const int shade = light_background_shade(block.colour);
        ASSERT_GE(shade, 0);
        EXPECT_GE(contrast(xterm_colour(shade), xterm_colour(15)), 3.0) << shade;
        EXPECT_GE(contrast(xterm_colour(shade), xterm_colour(7)), 3.0) << shade;
    }
    // Colours that differ on a dark background differ on a light one too.
    for (int a = 0; a < 16; ++a)
        for (int b = a + 1; b < 16; ++b) EXPECT_NE(light_background_shade(a), light_background_shade(b)) << a << " " << b;
}

TEST(LightBackground, TheReportPaintsTheShadesAndKeepsItsMarks) {
    const std::string log = call_record("OE1ABC") + fields_record({"CALL", "LX1ABC", "QSL_RCVD", "Y"});
    const AwardReport report = report_of(log);
    const std::string dark = render_text(report, true);
    const std::string light = render_text(report, true, true);
    const std::string plain = render_text(report, false);
    // Dark: the colours as they were, the 16 of the terminal.
    EXPECT_EQ(dark.find("38;5;"), std::string::npos);
    EXPECT_EQ(render_text(report, true, false), dark);
    // Light: Luxembourg's light cyan (11) darker, confirmed in bold; Wien's
    // white (15) the darkest grey.
    const std::string lx = "\x1b[1;38;5;" + std::to_string(light_background_shade(block_colour(56))) + "m  56*";
    EXPECT_NE(light.find(lx), std::string::npos) << light;
    const std::string wien = "\x1b[38;5;" + std::to_string(light_background_shade(block_colour(160))) + "m 160+";
    EXPECT_NE(light.find(wien), std::string::npos) << light;
    // Without colour both read the same: the marks alone tell the states.
    EXPECT_EQ(plain, render_text(report, false, true));
    EXPECT_NE(plain.find(" 160+"), std::string::npos);
    EXPECT_NE(plain.find("  56*"), std::string::npos);
}

}  // namespace
}  // namespace tarven
