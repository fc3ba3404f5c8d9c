// Each country rule's decision, without a screen: callsign parts and an
// answer in, the verdict out.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "rules/rules.h"

namespace tarven {
namespace {

using Kind = Verdict::Kind;

// What a verdict must be. `line` is its first line (empty: no lines).
struct Expected {
    Kind kind;
    // Compared for every kind, so a verdict that places nothing must leave its region at
    // kNoRegion.
    RegionNumber region = kNoRegion;
    std::string_view line = {};
    // Compared for refused verdicts only, as is the bell; the ending is compared for declined ones
    // only. For other kinds these defaults have no effect.
    Retry retry = Retry::prompt;
    Ending ending = Ending::another_search;
    bool bell = false;
};

// The line stays empty, and check_table compares it for every kind: a placed verdict that carries
// a text fails. The same goes for asks().
Expected placed(RegionNumber region) { return {Kind::placed, region}; }
Expected asks() { return {Kind::ask}; }
Expected refused(std::string_view line, Retry retry, bool bell = false) {
    return {Kind::refused, kNoRegion, line, retry, Ending::another_search, bell};
}
Expected declined(std::string_view line, Ending ending = Ending::another_search) {
    return {Kind::declined, kNoRegion, line, Retry::prompt, ending};
}

struct Case {
    const char* call;
    // An empty text is an answer and differs from none: Finland's "" row places the call, while
    // nullopt would stop at the question.
    std::optional<std::string_view> answer;  // typed; none: the callsign alone
    Expected expected;
};

// Decides `c` with `rule`: the callsign alone, then, when it asks and an
// answer is given, that answer read as its question reads it.
Verdict decide(const Rule& rule, const Case& c) {
    const CallsignParts parts = decompose(c.call);
    // A null answer means that nothing has been typed yet. The rule either settles the call from
    // its parts or returns the question to put.
    const Verdict first = rule.decide(parts, nullptr);
    if (!c.answer) return first;
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void. After a failure
    // the code goes on and still decides with the answer.
    EXPECT_EQ(first.kind, Kind::ask) << "an answer for a rule that does not ask";
    // The question's own kind selects how the text is read, so a row exercises the reading and the
    // rule together. An answer out of range, such as France's "96", must still read as ok here;
    // refusing it is the rule's task.
    const ReadAnswer read = read_answer(first.question.kind, *c.answer);
    EXPECT_TRUE(read.ok) << "the answer cannot be read";
    // The same parts go in again, now with the answer; the rule is const and gets all it needs
    // through these two arguments.
    return rule.decide(parts, &read.answer);
}

void check_table(RuleId id, const std::vector<Case>& cases) {
    const Rule& rule = rule_for(id);
    // Stops before any row when the lookup returns another country's rule, since each row would
    // then fail for a misleading reason.
    ASSERT_EQ(rule.id, id);
    for (const Case& c : cases) {
        // Adds the call and its answer to every failure in this pass of the loop, including those
        // raised inside decide.
        SCOPED_TRACE(std::string(c.call) + (c.answer ? " answered '" + std::string(*c.answer) + "'" : ""));
        const Verdict v = decide(rule, c);
        const Expected& e = c.expected;
        // A wrong kind makes the comparisons below meaningless, so this leaves check_table and
        // skips the remaining rows of this table. The calling test still goes on to its next
        // table.
        ASSERT_EQ(v.kind, e.kind);
        EXPECT_EQ(v.region, e.region);
        // Only the first line is compared, and a verdict without lines counts as the empty text,
        // which also avoids indexing an empty list. Changes to later lines go unnoticed here.
        EXPECT_EQ(v.lines.empty() ? std::string_view() : v.lines[0], e.line);
        if (v.kind == Kind::refused) {
            EXPECT_EQ(v.retry, e.retry);
            EXPECT_EQ(v.bell, e.bell);
        }
        if (v.kind == Kind::declined) {
            EXPECT_EQ(v.ending, e.ending);
        }
    }
}

// The question a rule asks for a call, by its prompt.
Question question_of(RuleId id, const char* call) {
    // Meant for calls that the rule asks about; the verdict's kind is not checked. The question is
    // returned by value because the verdict it sits in is a temporary.
    return rule_for(id).decide(decompose(call), nullptr).question;
}

TEST(RuleDecisions, Italy) {
    // The wording of a refusal depends on the prefix: I0, IK0, IK1 and IW1 each have their own
    // text. A /8 moves IK2ABC to call area 8, so PZ gives 13, but I2ABC/8 is placed in 4 without a
    // question. IW0RBC is settled by its letters, while the bare IW0 has to ask.
    check_table(RuleId::italy, {
        {"I0ABC", "rm", placed(19)},
        {"I0ABC", "CA", placed(18)},
        {"IK0ABC", "SS", refused("Wrong! Try again", Retry::prompt)},
        {"IK0ABC", "RI", placed(19)},
        {"I0ABC", "GE", refused("This code does not belong to call-area #0, try again", Retry::prompt)},
        {"IK1ABC", "AO", refused("Wrong ! Try again", Retry::prompt)},
        {"I1ABC", "AO", placed(2)},
        {"IW1ABC", "GE", refused("Wrong code, please try again", Retry::prompt)},
        {"IW1ABC", "TO", placed(1)},
        {"IQ3ABC", "bz", placed(6)},
        {"IK2ABC/8", "PZ", placed(13)},
        {"IK2ABC/8", "", refused("This province does not belong to call-area #8, try again", Retry::prompt)},
        {"I2ABC/8", std::nullopt, placed(4)},
        {"IA0ABC", std::nullopt, placed(180)},
        {"IW0RBC", std::nullopt, placed(20)},
        {"IW0", std::nullopt, asks()},
        {"IS1ABC", std::nullopt, declined("", Ending::bad_callsign)},
        {"I9A", std::nullopt, declined("Sorry cannot manage this call")},
    });
    // Compares prompt, answer kind and topic at once, so a change to any of the three fails.
    EXPECT_EQ(question_of(RuleId::italy, "I0ABC"),
              (Question{"Please insert the 2-letter code of the province: ", AnswerKind::text, Topic::province}));
}

TEST(RuleDecisions, France) {
    const Expected wrong = refused("Wrong Zip! Try again.", Retry::opening);
    // Departments 1 to 95 are accepted, with 0, 96 and -1 just outside or below. "01" shows that a
    // leading zero does no harm, and 75 and 95 share region 23.
    check_table(RuleId::france, {
        {"F5ABC", std::nullopt, asks()},
        {"F5ABC", "75", placed(23)},
        {"F5ABC", "01", placed(40)},
        {"F5ABC", "20", placed(43)},
        {"F5ABC", "95", placed(23)},
        {"F5ABC", "0", wrong},
        {"F5ABC", "96", wrong},
        {"F5ABC", "-1", wrong},
    });
}

TEST(RuleDecisions, Germany) {
    // A refusal without a text: the question is put again with no explanation.
    const Expected again = refused("", Retry::opening);
    // One letter in either case is wanted, so C01 is refused although C alone gives 59. J is
    // tested before the length: both "j" and "J12" get the hint to use Z, the one refusal here
    // that rings the bell.
    check_table(RuleId::germany, {
        {"DP0ABC", std::nullopt, placed(180)},
        {"DL1ABC", std::nullopt, asks()},
        {"DL1ABC", "c", placed(59)},
        {"DL1ABC", "Z", placed(81)},
        {"DL1ABC", "j", refused("This DOK is a Special DOK, please insert Z ", Retry::opening, true)},
        {"DL1ABC", "J12", refused("This DOK is a Special DOK, please insert Z ", Retry::opening, true)},
        {"DL1ABC", "", again},
        {"DL1ABC", "1", again},
        {"DL1ABC", "C01", again},
    });
    // The expected text breaks off in the middle of a sentence because it is only the verdict's
    // first line.
    check_table(RuleId::former_gdr, {
        {"Y21ABC", std::nullopt, declined("This call belonged to ex DDR. It can be valid only if the QSO was")},
    });
}

TEST(RuleDecisions, SpainAndPortugal) {
    const Expected mismatch =
        refused("Sorry the Zip code does not match with call-area, please check: ", Retry::prompt);
    // The code has to fit the call area: 28 is refused for EA1 and gives 97 for EA4. A /8
    // overrides the 1 in EA1ABC and settles the call without a question. Zero gets the same text
    // as a code from another area.
    check_table(RuleId::spain, {
        {"EA3ABC", std::nullopt, placed(95)},
        {"EA1ABC/8", std::nullopt, placed(103)},
        {"EA0ABC", std::nullopt, declined("This could be a special call. Sorry I can't manage it.")},
        {"EA1ABC", "28", mismatch},
        {"EA1ABC", "33", placed(88)},
        {"EA4ABC", "28", placed(97)},
        {"EAXABC", "26", placed(91)},  // a letter as call area asks from set 1
        {"EA5ABC", "0", mismatch},
    });
    const Expected error = refused("Error: please check the zip code", Retry::opening);
    // 1000 is the lowest code accepted, and there is no four-figure limit at the top: 32767, the
    // largest signed 16-bit number, still gives 111. Regions 110 and 111 are reached by prefix as
    // well as by code.
    check_table(RuleId::portugal, {
        {"CU2ABC", std::nullopt, placed(111)},
        {"CT3ABC", std::nullopt, placed(110)},
        {"CR9ABC", std::nullopt, placed(110)},
        {"CT1ABC", "999", error},
        {"CT1ABC", "1000", placed(107)},
        {"CT1ABC", "9499", placed(110)},
        {"CT1ABC", "32767", placed(111)},
    });
}

TEST(RuleDecisions, BelgiumAndTheNetherlands) {
    // 1000 and 9999 are the inclusive ends, each tested with its outer neighbour. 1000 and 1499
    // fall in different regions, so the first figure alone does not decide.
    check_table(RuleId::belgium, {
        {"ON4ABC", "1000", placed(50)},
        {"ON4ABC", "1499", placed(49)},
        {"ON4ABC", "9999", placed(48)},
        {"ON4ABC", "999", refused("Wrong ZIP, retry.", Retry::opening)},
        {"ON4ABC", "10000", refused("Wrong ZIP, retry.", Retry::opening)},
    });
    check_table(RuleId::netherlands, {
        {"PA1ABC", "42", placed(52)},
        {"PA1ABC", "78", placed(51)},
        {"PA1ABC", "64", placed(53)},
        {"PA1ABC", "9", refused("Wrong Zip, try again.", Retry::opening)},
    });
    // The figure after PJ decides and nothing is asked. A bare PJ has no figure and must be
    // declined like an unknown one.
    check_table(RuleId::netherlands_pj, {
        {"PJ2ABC", std::nullopt, placed(55)},
        {"PJ5ABC", std::nullopt, placed(54)},
        {"PJ0ABC", std::nullopt, declined("Sorry, I cannot manage this call.")},
        {"PJ", std::nullopt, declined("Sorry, I cannot manage this call.")},
    });
    // Here a letter follows the prefix, and the call is still placed at once.
    check_table(RuleId::netherlands_p4, {{"P4AABC", std::nullopt, placed(55)}});
}

TEST(RuleDecisions, CountyQuestions) {
    // Both ends of the range share one refusal that puts the prompt again. An empty answer is
    // refused here, unlike in Finland and Lithuania, where it places the call.
    check_table(RuleId::england, {
        {"G3ABC", std::nullopt, asks()},
        {"G3ABC", "41", placed(136)},
        {"G3ABC", "2.5", placed(136)},  // rounded to county 2 before the range test
        {"G3ABC", "79", refused("The number must be from 1 to 78", Retry::prompt)},
        {"G3ABC", "", refused("The number must be from 1 to 78", Retry::prompt)},
    });
    // The upper limit is each country's own: 22 here, 26 for Wales and Ireland. The Ireland table
    // covers the lower end with 0.
    check_table(RuleId::scotland, {
        {"GM4ABC", "17", placed(143)},
        {"GM4ABC", "23", refused("The number must be from 1 to 22", Retry::prompt)},
    });
    check_table(RuleId::wales, {
        {"GW4ABC", "26", placed(140)},
        {"GW4ABC", "27", refused("The number must be from 1 to 26", Retry::prompt)},
    });
    check_table(RuleId::ireland, {
        {"EI2ABC", "6", placed(158)},
        {"EI2ABC", "0", refused("The number must be from 1 to 26", Retry::prompt)},
    });
    // Compares the topic alone, so the wording of the prompt may change without failing this test.
    EXPECT_EQ(question_of(RuleId::ireland, "EI2ABC").topic, Topic::county);
}

TEST(RuleDecisions, DenmarkFinlandAndSweden) {
    // 36 and 37 lie on either side of a border between regions 82 and 83, which catches a
    // comparison that is off by one.
    check_table(RuleId::denmark, {
        {"OZ1ABC", "37", placed(83)},
        {"OZ1ABC", "36", placed(82)},
        {"OZ1ABC", "60", placed(84)},
        {"OZ1ABC", "9", refused("Wrong Zip, try again.", Retry::opening)},
    });
    // Region 130 is reached in three ways: by the prefix OH0, by /0 on another call, and by the
    // answer 22. Only the last needs a question.
    check_table(RuleId::finland, {
        {"OJ0ABC", std::nullopt, placed(131)},
        {"OH0ABC", std::nullopt, placed(130)},
        {"OH2ABC/0", std::nullopt, placed(130)},
        {"OH2ABC", "", placed(128)},  // an empty answer is 0: Uusimaa
        {"OH2ABC", "22", placed(130)},
        {"OH2ABC", "100", refused("Wrong Zip, try again", Retry::opening)},
    });
    // The figure settles SM0 and SK6, while area 7 is split between 118 and 119 and needs a
    // letter. /P replaces the area with something that is no figure, so even SM7 is declined
    // instead of asked.
    check_table(RuleId::sweden, {
        {"SM0ABC", std::nullopt, placed(120)},
        {"SK6ABC", std::nullopt, placed(117)},
        {"SM7ABC", "k", placed(118)},
        {"SM7ABC", "M", placed(119)},
        {"SM7ABC", "FG",
         refused(" The letter you inserted is not concerning the call-area #7, please check.", Retry::cleared_opening)},
        {"SM8ABC", std::nullopt, declined(" This call seems to be wrong, please check.")},
        {"SM7ABC/P", std::nullopt, declined(" This call seems to be wrong, please check.")},
    });
}

TEST(RuleDecisions, TheBalticStates) {
    // The figure after the stroke wins over the one in the call: ES1ABC/5 gives 183. /P is
    // declined, as it is in Sweden.
    check_table(RuleId::estonia, {
        {"ES0ABC", std::nullopt, placed(181)},
        {"ES1ABC/5", std::nullopt, placed(183)},
        {"ES9ABC", std::nullopt, declined("This is a special call. Sorry I cannot detect the ER")},
        {"ES1ABC/P", std::nullopt, declined(" This call seems to be wrong, please check.")},
    });
    // Latvia and Lithuania ask once and give up on a number they do not know.
    check_table(RuleId::latvia, {
        {"YL2ABC", "39", placed(184)},
        {"YL2ABC", "31", placed(185)},
        {"YL2ABC", "49", declined("Sorry I cannot manage this ZIP Code")},
    });
    // An empty answer places the call in 188, so pressing Enter alone is not treated as a mistake.
    check_table(RuleId::lithuania, {
        {"LY2ABC", "", placed(188)},
        {"LY2ABC", "76", placed(187)},
        {"LY2ABC", "43", declined("Sorry, cannot recognize this ZIP Code")},
    });
}

TEST(RuleDecisions, AustriaHungaryAndSlovenia) {
    // A letter where the call area should be is replaced by the character after it: OEM5ABC is
    // read as area 5 and gives 164. In OEMMABC that character is a letter too, so no area is
    // found.
    check_table(RuleId::austria, {
        {"OE1ABC", std::nullopt, placed(160)},
        {"OEM5ABC", std::nullopt, placed(164)},
        {"OEMMABC", std::nullopt, declined("Sorry, I cannot manage this call.")},  // replaced once only
        {"OE0ABC", std::nullopt, declined("Sorry, I cannot manage this call.")},
    });
    // HAM5ABC reaches the same 219 as HA5ABC by that replacement. HAAABC ends as not_eu with no
    // text, where Austria declines with a message.
    check_table(RuleId::hungary, {
        {"HA5ABC", std::nullopt, placed(219)},
        {"HAM5ABC", std::nullopt, placed(219)},
        {"HAAABC", std::nullopt, declined("", Ending::not_eu)},
    });
    // 6 is the highest figure accepted and 7 the first one refused.
    check_table(RuleId::slovenia, {
        {"S51ABC", "1", placed(225)},
        {"S51ABC", "6", placed(224)},
        {"S51ABC", "7", refused("This digit is wrong, please try again", Retry::opening)},
    });
}

TEST(RuleDecisions, GreeceCyprusMaltaRomaniaAndBulgaria) {
    const Expected shoes = refused("What is this, guy? Is it the number of your shoes?", Retry::opening);
    // The part after the stroke can open or close a question. SV1 is placed at once but SV1ABC/A
    // has to ask; SV8 asks but SV8ABC/3 is placed in 172. With SV2 the /A changes nothing about
    // region 171. For the codes, 52 is accepted and 51 is not.
    check_table(RuleId::greece, {
        {"SV1ABC", std::nullopt, placed(169)},
        {"SY2ABC", std::nullopt, placed(171)},
        {"SV2ABC/A", std::nullopt, placed(171)},
        {"SV1ABC/A", std::nullopt, asks()},
        {"SV8ABC/3", std::nullopt, placed(172)},
        {"SV8ABC", "52", placed(177)},
        {"SV8ABC", "113", placed(178)},
        {"SV8ABC", "51", shoes},
        {"SV0ABC", std::nullopt, declined("Sorry I cannot manage this call.")},
    });
    check_table(RuleId::cyprus, {{"5B4ABC", std::nullopt, placed(228)}});
    check_table(RuleId::malta, {{"9H1ABC", std::nullopt, placed(227)}});
    // The figure alone decides, under the prefix YO as well as YR; 1 is not a known area.
    check_table(RuleId::romania, {
        {"YO3ABC", std::nullopt, placed(230)},
        {"YR8ABC", std::nullopt, placed(235)},
        {"YO1ABC", std::nullopt, declined(" This call seems to be wrong, please check.")},
    });
    // 1000 and 9999 give the first and the last region of Bulgaria's block, 237 to 242.
    check_table(RuleId::bulgaria, {
        {"LZ1ABC", "1000", placed(237)},
        {"LZ1ABC", "9999", placed(242)},
        {"LZ1ABC", "999", refused("Wrong ZIP, retry.", Retry::opening)},
    });
}

TEST(RuleDecisions, PolandCzechiaAndSlovakia) {
    // The letter alone decides, in either case, and the prefix may be SP9 or 3Z0. Two letters are
    // refused even when the first is valid: K gives 206, KR does not.
    check_table(RuleId::poland, {
        {"SP9ABC", "z", placed(191)},
        {"3Z0ABC", "K", placed(206)},
        {"SP9ABC", "KR", refused("The code you entered is wrong, please try again", Retry::cleared_opening)},
    });
    // OL calls are placed by their figure where it is known, and OL8 falls back to the question.
    // OK calls ask even with a 1, for which OL1 gives 207 directly.
    check_table(RuleId::czech, {
        {"OL1ABC", std::nullopt, placed(207)},
        {"OL7ABC", std::nullopt, placed(213)},
        {"OL8ABC", std::nullopt, asks()},
        {"OK1ABC", "b", placed(207)},
        {"OK1ABC", "I", refused("The Code you entered is wrong plese try again", Retry::opening)},
    });
    // 972 is accepted and 973 refused, which fixes the upper end. The answer 010 has a leading
    // zero and must still be read.
    check_table(RuleId::slovakia, {
        {"OM3ABC", "010", placed(215)},
        {"OM3ABC", "972", placed(214)},
        {"OM3ABC", "973",
         refused("Sorry, you entered a wrong code, plese try again", Retry::cleared_opening)},
    });
}

// Every rule is found by its name and opens with its validity line(s).
TEST(RuleDecisions, EveryRuleOpensWithItsValidityLines) {
    for (int i = 0; i < kRuleCount; ++i) {
        const Rule& rule = rule_for(static_cast<RuleId>(i));
        SCOPED_TRACE(static_cast<int>(rule.id));
        // The ids have to run from 0 without a gap and match the order of the rules, or this loop
        // would miss a rule or meet the wrong one.
        EXPECT_EQ(static_cast<int>(rule.id), i);
        EXPECT_FALSE(rule.country.empty());
        EXPECT_GT(rule.valid_from.year, 1950);
        // A rule may have no validity lines, and indexing an empty list is undefined, hence the
        // guard.
        if (!rule.validity().empty()) {
            EXPECT_NE(rule.validity()[0].find("valid from"), std::string_view::npos);
        }
    }
}

TEST(TextPlaces, EqualForTheSameTextsAndNeverWhenGivenTooMany) {
    constexpr std::string_view a = "first", b = "second";
    // Two texts fit in a key of this size and three do not, so the 4 is not the number of texts it
    // holds.
    TextPlaces<4> one, same, other, longer;
    // Fills both keys with the same calls in the same order, so any difference between them comes
    // from the key itself.
    for (auto* key : {&one, &same}) {
        key->add(a);
        key->add(b);
    }
    other.add(a);
    other.add(a);
    longer.add(a);
    EXPECT_TRUE(one == same);
    // Equal keys must hash alike for a hash table to find them. Nothing is asked of the hashes of
    // unequal keys.
    EXPECT_EQ(one.hash(), same.hash());
    EXPECT_FALSE(one == other);
    // A key that is only the beginning of another must not equal it, so the comparison has to take
    // the amount added into account.
    EXPECT_FALSE(one == longer);
    // A key given more than it holds would leave texts out: it equals nothing.
    TextPlaces<4> full, full_too;
    for (auto* key : {&full, &full_too}) {
        key->add(a);
        key->add(b);
        // The third text is the one too many.
        key->add(a);
    }
    // Both keys got the same three texts and still differ, since the part left out cannot be
    // compared. A lookup with such a key finds nothing instead of a wrong entry.
    EXPECT_FALSE(full == full_too);
    // The first two texts agree with those in one, so this fails if the overflow is dropped
    // silently.
    EXPECT_FALSE(full == one);
}

}  // namespace
}  // namespace tarven
