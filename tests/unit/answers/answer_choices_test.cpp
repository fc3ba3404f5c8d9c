// What each question accepts, as the sheet's choices column gives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "answers/answer_choices.h"
#include "rules/rules.h"
#include "text/text.h"

namespace tarven {
namespace {

TEST(AnswerChoices, CompactFormOfEachKindOfQuestion) {
    struct Case {
        std::string_view call;
        RuleId rule;
        std::string_view choices;
    };
    // Number lists join a run of three or more and leave a run of two apart: 32-34 but 36, 37. The
    // words before the colon tell how many figures are asked for and are no part of the choices.
    const Case cases[] = {
        {"DL1ABC", RuleId::germany, "A-I, K-Z"},
        // The letters with their names.
        {"SM7ABC", RuleId::sweden,
         "F Jönköpings län; G Kronobergs län; H Kalmar län; K Blekinge län; L Kristianstads län; M Malmöhus län"},
        {"OK1ABC", RuleId::czech,
         "A Praha; B Středočeský; C Jihočeský; D Západočeský; E Severočeský; F Východočeský; G Jihomoravský; "
         "H Severomoravský"},
        {"SP1ABC", RuleId::poland,
         "B Lubuskie; C Łódzkie; D Dolnośląskie; F Pomorskie; G Śląskie; J Warmińsko-Mazurskie; K Podkarpackie; "
         "L Lubelskie; M Małopolskie; O Podlaskie; P Kujawsko-Pomorskie; R Mazowieckie; S Świętokrzyskie; "
         "U Opolskie; W Wielkopolskie; Z Zachodniopomorskie"},
        {"F5ABC", RuleId::france, "2 figures: 1-95"},
        {"OZ1ABC", RuleId::denmark, "2 figures: 10-99"},
        {"S51ABC", RuleId::slovenia, "1 figure: 1-6, 8, 9"},
        {"OM1ABC", RuleId::slovakia, "3 figures: 10-14, 17-20, 22-38, 40-93, 811-851, 900-958, 971, 972, 974-990"},
        {"EA1ABC", RuleId::spain, "2 figures: 5, 9, 15, 24, 26, 27, 32-34, 36, 37, 39, 40, 42, 47, 49"},
        {"SV8ABC", RuleId::greece, "49, 52, 67, 72, 75, 113"},
        {"I1ABC", RuleId::italy,
         "AL Alessandria; AO Aosta; AT Asti; BI Biella; CN Cuneo; GE Genova; IM Imperia; NO Novara; SP La Spezia; "
         "SV Savona; TO Torino; VB Verbano-Cusio-Ossola; VC Vercelli"},
        // Aosta is refused to IK1 calls before the table is looked at.
        {"IK1ABC", RuleId::italy,
         "AL Alessandria; AT Asti; BI Biella; CN Cuneo; GE Genova; IM Imperia; NO Novara; SP La Spezia; "
         "SV Savona; TO Torino; VB Verbano-Cusio-Ossola; VC Vercelli"},
        {"GW4ABC", RuleId::wales,
         "1 Anglesey; 2 Blaenau Gwent; 3 Bridgend; 4 Caerphilly; 5 Cardiff; 6 Cardiganshire; 7 Carmarthenshire; "
         "8 Clwyd; 9 Conwy; 10 Denbighshire; 11 Dyfed; 12 Flintshire; 13 Glamorgan; 14 Gwent; 15 Gwynedd; "
         "16 Merthyr Tydfil; 17 Monmouthshire; 18 Neath; 19 Newport; 20 Pembrokeshire; 21 Powys; "
         "22 Rhondda Cynon Taff; 23 Swansea; 24 Torfaen; 25 Vale of Glamorgan; 26 Wrexham"},
    };
    for (const Case& c : cases) {
        const Resolution r = resolve(c.call);
        // Stops at once on another status, for then there is no question whose choices could be
        // compared.
        ASSERT_EQ(r.status, Status::needs_answer) << c.call;
        EXPECT_EQ(r.rule, c.rule) << c.call;
        // The call goes in beside the resolution because the rule alone does not settle the
        // choices: I1ABC and IK1ABC both fall under RuleId::italy, but AO is listed for I1ABC
        // alone.
        EXPECT_EQ(answer_choices(r, c.call), c.choices) << c.call;
    }
    EXPECT_EQ(answer_choices(resolve("OE1ABC"), "OE1ABC"), "");  // placed: no question
}

// The choices read back as the answers they stand for.
std::vector<std::string> expand(std::string_view choices) {
    std::vector<std::string> out;
    // Drops a lead such as "2 figures: ", which leaves 1-95. A list without one is kept whole.
    if (const std::size_t colon = choices.find(": "); colon != std::string_view::npos) choices.remove_prefix(colon + 2);
    const bool counties = choices.find("; ") != std::string_view::npos;
    std::stringstream items{std::string(choices)};
    std::string item;
    // getline splits at a single character, so the space after the semicolon or comma stays on the
    // next item until it is trimmed.
    while (std::getline(items, item, counties ? ';' : ',')) {
        item = std::string(trim_space(item));
        // Settled before the search for a dash, since a name can hold one: VB Verbano-Cusio-Ossola
        // gives VB and must not be read as a range.
        if (counties) {
            out.push_back(item.substr(0, item.find(' ')));
        } else if (const std::size_t dash = item.find('-'); dash != std::string::npos) {
            const std::string from = item.substr(0, dash), to = item.substr(dash + 1);
            if (is_digit(from[0])) {
                // Both ends count, and the numbers are written without leading zeros: 974-990
                // gives 17 answers, and 1-95 begins with 1, not 01.
                for (int n = std::stoi(from); n <= std::stoi(to); ++n) out.push_back(std::to_string(n));
            } else {
                for (char c = from[0]; c <= to[0]; ++c) out.emplace_back(1, c);
            }
        } else {
            out.push_back(item);
        }
    }
    return out;
}

TEST(AnswerChoices, EveryChoiceIsPlacedAndNothingElseIs) {
    const std::string_view calls[] = {"G4ABC",  "GM4ABC", "GW4ABC", "EI4ABC", "DL1ABC", "SM7ABC", "OK1ABC",
                                      "SP1ABC", "F5ABC",  "OZ1ABC", "OH1ABC", "S51ABC", "OM1ABC", "EA1ABC",
                                      "EA2ABC", "EA4ABC", "EA5ABC", "CT1ABC", "SV8ABC", "I1ABC",  "IK1ABC",
                                      "I0ABC",  "IK0ABC", "IQ3ABC", "I6ABC",  "I7ABC",  "I8ABC",  "ON4ABC",
                                      "PA3ABC", "YL2ABC", "LY2ABC", "LZ1ABC"};
    for (std::string_view call : calls) {
        const Resolution alone = resolve(call);
        ASSERT_EQ(alone.status, Status::needs_answer) << call;
        const std::vector<std::string> listed = expand(answer_choices(alone, call));
        // An empty list would let the loop below pass without a single check.
        EXPECT_FALSE(listed.empty()) << call;
        for (const std::string& answer : listed) {
            EXPECT_EQ(resolve(call, answer).status, Status::placed) << call << " " << answer;
        }
        // A sample of what is not listed is not placed.
        const bool text = alone.question->kind == AnswerKind::text;
        // 172 samples from 0 to 1197, past 990, the highest number listed in the test above. For a
        // question answered in letters, an even n gives one letter and an odd n two: 7 gives HA,
        // 14 gives O and 35 gives JB.
        for (int n = 0; n < 1200; n += 7) {
            std::string answer = text ? std::string{static_cast<char>('A' + n % 26)} : std::to_string(n);
            if (text && n % 2) answer += static_cast<char>('A' + n / 26 % 26);
            // A sample may hit a listed answer, which the loop before has already checked.
            if (std::find(listed.begin(), listed.end(), answer) != listed.end()) continue;
            // Asks for no particular status: the answer may be turned down in whatever way, so
            // long as the call is not placed.
            EXPECT_NE(resolve(call, answer).status, Status::placed) << call << " " << answer;
        }
    }
}

}  // namespace
}  // namespace tarven
