// Poland by province letter and Slovakia by postal figures, both retrying on
// a cleared screen; the Czech Republic by OL call area or region letter,
// retrying below.
#include <gtest/gtest.h>

#include "rules/rules.h"
#include "support/scenario.h"

namespace tarven::testing {
namespace {

constexpr const char* kPoland = "Poland: contacts are valid from 1st May 2004";
constexpr const char* kPolishPrompt =
    "Insert the one letter code of the Province (B, C, D, F, G, J, K, L, M, O, P, R, S, U, W, Z): ";
constexpr const char* kCzech = "Czech Republic: Contacts are valid from 1st May 2004";
constexpr const char* kCzechPrompt = "Please insert the one letter code of the Czech Region (from A to H) ";
constexpr const char* kSlovakia = "Slovakia: contacts are valid from 1st May 2004";
constexpr const char* kSlovakPrompt = "Please insert the first 3 figures of the zip code: ";

// The prompt and the answer as they stand on the screen: the Polish prompt
// is longer than a row and wraps at column 80.
std::string typed_after(const char* prompt, std::string_view answer) {
    const std::string text = std::string(prompt) + std::string(answer);
    std::string rows;
    for (std::size_t at = 0; at < text.size(); at += kColumns) {
        std::string row = text.substr(at, kColumns);
        row.erase(row.find_last_not_of(' ') + 1);
        rows += (at == 0 ? "" : "\n") + row;
    }
    return rows;
}

struct LetterCase {
    const char* typed;
    RegionNumber region;  // kUntouched: refused
};

constexpr LetterCase kPolishLetters[] = {
    {"B", 196}, {"C", 200}, {"D", 201}, {"F", 192}, {"G", 203}, {"J", 193}, {"K", 206}, {"L", 195},
    {"M", 205}, {"O", 194}, {"P", 198}, {"R", 199}, {"S", 204}, {"U", 202}, {"W", 197}, {"Z", 191},
    {"z", 191}, {"k", 206}, {"w", 197},
    {"A", kUntouched}, {"E", kUntouched}, {"H", kUntouched}, {"I", kUntouched}, {"N", kUntouched},
    {"Q", kUntouched}, {"T", kUntouched}, {"V", kUntouched}, {"X", kUntouched}, {"Y", kUntouched},
    {"KR", kUntouched}, {"BB", kUntouched}, {"1", kUntouched}, {"", kUntouched},
};

TEST(PolishRule, PlacesByProvinceLetterOrAsksAgain) {
    for (const LetterCase& c : kPolishLetters) {
        SCOPED_TRACE(c.typed);
        // A refused answer is followed by "b", so the run still ends.
        const RuleOutcome out =
            rule_outcome(rule_poland, "SP9ABC", std::string(c.typed) + (c.region == kUntouched ? "\nb\n" : "\n"));
        EXPECT_EQ(out.status, 0);
        EXPECT_EQ(out.region, c.region == kUntouched ? 196 : c.region);
        if (c.region != kUntouched) {
            EXPECT_EQ(rows_of(out.end, 1, 7), std::string(kPoland) + "\n\n" +
                                                  typed_after(kPolishPrompt, c.typed) + "\n" +
                                                  result_and_question(c.region));
        } else {
            EXPECT_EQ(row_of(out.end, 1), "The code you entered is wrong, please try again");
        }
    }
}

TEST(PolishRule, RefusedLetterClearsTheScreenAndAsksAgain) {
    Scenario s;
    s.type("1\nsp9abc\n")
        .mark("first")
        .type("kr\n")
        .mark("retry")
        .type("a\n")
        .mark("again")
        .type("K\n")
        .mark("end");
    s.type("n\n");
    EXPECT_EQ(s.run(), 0);
    EXPECT_EQ(rows_of(s.at("first"), 1, 6),
              "Callsign: SP9ABC\n\n" + std::string(kPoland) + "\n\n" + typed_after(kPolishPrompt, ""));
    for (const char* mark : {"retry", "again"}) {
        SCOPED_TRACE(mark);
        const ScreenModel& screen = s.at(mark);
        EXPECT_EQ(row_of(screen, 1), "The code you entered is wrong, please try again");
        EXPECT_EQ(row_of(screen, 2), "");
        EXPECT_EQ(row_of(screen, 3), kPoland);
        EXPECT_EQ(row_of(screen, 4), "");
        EXPECT_EQ(rows_of(screen, 5, 6), typed_after(kPolishPrompt, ""));
        for (int r = 7; r <= kRows; ++r) EXPECT_EQ(row_of(screen, r), "") << "row " << r;
        EXPECT_EQ(screen.row, 6);
        EXPECT_EQ(screen.column, 14);  // after the prompt's trailing blank
        for (int r = 1; r <= 6; ++r)
            EXPECT_EQ(colours_of(screen, r).find_first_not_of("E."), std::string::npos);
    }
    EXPECT_EQ(rows_of(s.at("end"), 5, 9),
              typed_after(kPolishPrompt, "K") + "\n" + result_and_question(206));
    EXPECT_EQ(s.session.region, 206);
}

TEST(PolishRule, EveryPolishPrefixReachesTheQuestion) {
    for (const char* call : {"sn1a", "so2abc", "sp9abc", "sq5abc", "sr0x", "3z0abc"}) {
        SCOPED_TRACE(call);
        Scenario s;
        s.type("1\n").type(call).type("\nz\n").mark("end").type("n\n");
        EXPECT_EQ(s.run(), 0);
        EXPECT_EQ(row_of(s.at("end"), 3), kPoland);
        EXPECT_EQ(s.session.region, 191);
    }
}

struct OlCall {
    const char* call;
    RegionNumber region;
};
constexpr OlCall kOlCalls[] = {
    {"OL1ABC", 207}, {"OL2ABC", 208}, {"OL3ABC", 209}, {"OL4ABC", 210},
    {"OL5ABC", 211}, {"OL6ABC", 212}, {"OL7ABC", 213}, {"OL9ABC/1", 207},
};

TEST(CzechRule, PlacesOlCallsByCallAreaWithoutAQuestion) {
    for (const OlCall& c : kOlCalls) {
        SCOPED_TRACE(c.call);
        const RuleOutcome out = rule_outcome(rule_czech, c.call, "");
        EXPECT_EQ(out.status, 0);
        EXPECT_EQ(out.region, c.region);
        EXPECT_EQ(rows_of(out.end, 1, 5),
                  std::string(kCzech) + "\n\n" + result_and_question(c.region));
    }
}

TEST(CzechRule, OtherCzechCallsGetTheLetterQuestion) {
    for (const char* call :
         {"OL0ABC", "OL8ABC", "OL9ABC", "OLAABC", "OL1ABC/P", "OL", "OK1ABC", "OK7ABC", "OK5ABC/3"}) {
        SCOPED_TRACE(call);
        const RuleOutcome out = rule_outcome(rule_czech, call, "");
        EXPECT_EQ(rows_of(out.end, 1, 3), std::string(kCzech) + "\n\n" + typed_after(kCzechPrompt, ""));
        EXPECT_EQ(out.end.column, 69);  // after the prompt's trailing blank
    }
}

constexpr LetterCase kCzechLetters[] = {
    {"A", 207}, {"B", 207}, {"C", 208}, {"D", 209}, {"E", 210}, {"F", 211}, {"G", 212}, {"H", 213},
    {"a", 207}, {"b", 207}, {"h", 213},
    {"I", kUntouched}, {"Z", kUntouched}, {"AB", kUntouched}, {"1", kUntouched}, {"", kUntouched},
};

TEST(CzechRule, PlacesByRegionLetterOrAsksAgainBelow) {
    for (const LetterCase& c : kCzechLetters) {
        SCOPED_TRACE(c.typed);
        // A refused answer is followed by "c", so the run still ends.
        const RuleOutcome out =
            rule_outcome(rule_czech, "OK1ABC", std::string(c.typed) + (c.region == kUntouched ? "\nc\n" : "\n"));
        EXPECT_EQ(out.status, 0);
        EXPECT_EQ(out.region, c.region == kUntouched ? 208 : c.region);
        EXPECT_EQ(row_of(out.end, 3), typed_after(kCzechPrompt, c.typed));
        EXPECT_EQ(row_of(out.end, 4), c.region == kUntouched ? "The Code you entered is wrong plese try again"
                                                              : result_line(c.region));
    }
}

TEST(CzechRule, RefusedLetterRepeatsTheOpeningBelowWithoutClearing) {
    Scenario s;
    s.type("1\nok1abc\ni\n").mark("retry").type("h\n").mark("end").type("n\n");
    EXPECT_EQ(s.run(), 0);
    EXPECT_EQ(rows_of(s.at("retry"), 1, 9), "Callsign: OK1ABC\n\n" + std::string(kCzech) + "\n\n" +
                                                typed_after(kCzechPrompt, "i") +
                                                "\nThe Code you entered is wrong plese try again\n" + kCzech +
                                                "\n\n" + typed_after(kCzechPrompt, ""));
    EXPECT_EQ(rows_of(s.at("end"), 9, 12),
              typed_after(kCzechPrompt, "h") + "\n" + result_and_question(213));
    EXPECT_EQ(s.session.region, 213);
}

struct FiguresCase {
    const char* typed;
    RegionNumber region;  // kUntouched: refused
};
constexpr FiguresCase kSlovakFigures[] = {
    {"10", 215}, {"010", 215}, {"14", 215},
    {"17", 214}, {"20", 214},
    {"22", 215}, {"38", 215},
    {"40", 216}, {"93", 216},
    {"811", 215}, {"851", 215},
    {"900", 214}, {"958", 214},
    {"971", 214}, {"972", 214},
    {"974", 215}, {"990", 215},
    {"9", kUntouched}, {"15", kUntouched}, {"16", kUntouched}, {"21", kUntouched}, {"39", kUntouched},
    {"94", kUntouched}, {"810", kUntouched}, {"852", kUntouched}, {"899", kUntouched},
    {"959", kUntouched}, {"970", kUntouched}, {"973", kUntouched}, {"991", kUntouched},
    {"0", kUntouched}, {"", kUntouched}, {"-10", kUntouched}, {"32767", kUntouched},
};

TEST(SlovakRule, PlacesByPostalFiguresOrAsksAgain) {
    for (const FiguresCase& c : kSlovakFigures) {
        SCOPED_TRACE(c.typed);
        // A refused answer is followed by 40, so the run still ends.
        const RuleOutcome out = rule_outcome(rule_slovakia, "OM3ABC",
                                     std::string(c.typed) + (c.region == kUntouched ? "\n40\n" : "\n"));
        EXPECT_EQ(out.status, 0);
        EXPECT_EQ(out.region, c.region == kUntouched ? 216 : c.region);
        if (c.region != kUntouched) {
            EXPECT_EQ(rows_of(out.end, 1, 6), std::string(kSlovakia) + "\n\n" +
                                                  typed_after(kSlovakPrompt, c.typed) + "\n" +
                                                  result_and_question(c.region));
        } else {
            EXPECT_EQ(row_of(out.end, 1), "Sorry, you entered a wrong code, plese try again");
        }
    }
}

TEST(SlovakRule, RefusedFiguresClearTheScreenAndAskAgain) {
    Scenario s;
    s.type("1\nom3abc\n15\n").mark("retry").type("\n").mark("again").type("972\n").mark("end").type("n\n");
    EXPECT_EQ(s.run(), 0);
    for (const char* mark : {"retry", "again"}) {
        SCOPED_TRACE(mark);
        const ScreenModel& screen = s.at(mark);
        EXPECT_EQ(row_of(screen, 1), "Sorry, you entered a wrong code, plese try again");
        EXPECT_EQ(row_of(screen, 2), kSlovakia);
        EXPECT_EQ(row_of(screen, 3), "");
        EXPECT_EQ(row_of(screen, 4), typed_after(kSlovakPrompt, ""));
        for (int r = 5; r <= kRows; ++r) EXPECT_EQ(row_of(screen, r), "") << "row " << r;
        EXPECT_EQ(screen.row, 4);
        EXPECT_EQ(screen.column, 52);  // after the prompt's trailing blank
        for (int r = 1; r <= 4; ++r)
            EXPECT_EQ(colours_of(screen, r).find_first_not_of("E."), std::string::npos);
    }
    EXPECT_EQ(rows_of(s.at("end"), 4, 7),
              typed_after(kSlovakPrompt, "972") + "\n" + result_and_question(214));
    EXPECT_EQ(s.session.region, 214);
}

}  // namespace
}  // namespace tarven::testing
