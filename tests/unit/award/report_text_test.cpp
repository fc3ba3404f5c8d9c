// The report as text: every line within a terminal's width, the same with
// colour and without, confirmed bold and missing dim.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "answers/contact.h"
#include "award/report.h"

#include "unit/award/award_logs.h"

namespace tarven {
namespace {

using namespace test;

// Without its SGR sequences.
std::string without_sgr(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
            i = text.find('m', i);
            continue;
        }
        out += text[i];
    }
    return out;
}

std::size_t columns_of(std::string_view line) {
    return static_cast<std::size_t>(
        std::count_if(line.begin(), line.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Long questions and reasons, long and hostile calls, and big counts.
AwardReport crowded_report() {
    std::string log;
    for (const char* call : {"SP1ABC", "OK1ABC", "SV8ABC", "DL1ABC", "I1ABC", "SM7ABC"}) log += call_record(call);
    log += call_record("SV8ABC", "999");
    log += call_record(std::string(300, 'K'));                 // longer than a typed line
    log += call_record("F5\x1b[2J\x07XYZ");                    // a terminal's control characters
    log += call_record("F5ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJ");
    log += call_record("\"F5ABC");                            // cannot be read
    log += call_record("F\xE9\xE9" "5ABC");                    // not UTF-8
    log += call_record("GW3ABC", "", "19800101");
    for (int i = 0; i < 300; ++i) log += call_record("EA" + std::to_string(i) + "ABCDEFGH", "99");
    AwardReport report = report_of(log);
    // Seven-figure counts.
    ContactFields placed, waiting;
    placed.call = "OE1ABC";
    waiting.call = "SP1ABC";
    const Contact p = judge_contact(placed), w = judge_contact(waiting);
    for (int i = 0; i < 1'000'000; ++i) {
        report.add(p);
        report.add(w);
    }
    return report;
}

TEST(ReportText, EveryLineFitsEightyColumnsAndHoldsNoControlCharacter) {
    const AwardReport r = crowded_report();
    const std::string plain = render_text(r, false);
    const std::string colour = render_text(r, true);
    EXPECT_EQ(without_sgr(colour), plain);
    EXPECT_NE(plain.find("1000001 contacts, 1 call"), std::string::npos) << plain;
    std::size_t start = 0;
    for (std::size_t end; (end = plain.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string_view line(plain.data() + start, end - start);
        EXPECT_LE(columns_of(line), kReportWidth) << line;
        for (char c : line) EXPECT_GE(static_cast<unsigned char>(c), 0x20u) << line;
    }
    EXPECT_EQ(start, plain.size());
}

TEST(ReportText, ConfirmedBoldMissingDimAndTheLegendSaysIt) {
    const std::string log = f("CALL", "OE1ABC") + f("LOTW_QSL_RCVD", "Y") + "<EOR>\n" + call_record("DL1ABC", "C");
    const std::string colour = render_text(report_of(log), true);
    // The sequence that paints a text, just before it.
    auto sgr_before = [&colour](std::string_view text) {
        const std::size_t at = colour.find(text);
        if (at == std::string::npos) return std::string("(not found)");
        const std::size_t from = colour.rfind("\x1b[", at);
        return colour.substr(from, at - from);
    };
    // Region 160 is confirmed: bold, in its country's colour.
    EXPECT_EQ(sgr_before(" 160*").rfind("\x1b[1;", 0), 0u) << sgr_before(" 160*");
    // Region 59 is worked, not confirmed: the colour alone.
    const std::string worked = sgr_before("  59+");
    EXPECT_TRUE(worked.rfind("\x1b[3", 0) == 0 || worked.rfind("\x1b[9", 0) == 0) << worked;
    // Region 1 is missing: dim.
    EXPECT_EQ(sgr_before("   1 "), "\x1b[2m");
    EXPECT_NE(colour.find("   1 \x1b[0m"), std::string::npos);
    EXPECT_EQ(sgr_before("161 Salzburg"), "\x1b[2m");
    const std::string plain = render_text(report_of(log), false);
    const std::size_t legend = plain.find("* confirmed");
    ASSERT_NE(legend, std::string::npos);
    const std::string line = plain.substr(legend, plain.find('\n', legend) - legend);
    EXPECT_NE(line.find("bold"), std::string::npos) << line;
    EXPECT_NE(line.find("dim"), std::string::npos) << line;
}

}  // namespace
}  // namespace tarven
