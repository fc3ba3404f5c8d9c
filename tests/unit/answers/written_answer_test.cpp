// Answers as logs write them, put into the form their question asks for.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "answers/position_answer.h"
#include "answers/written_answer.h"
#include "rules/rules.h"
#include "text/text.h"

namespace tarven {
namespace {

Resolution asking(const char* call) {
    Resolution r = resolve(call);
    EXPECT_EQ(r.status, Status::needs_answer) << call;
    return r;
}

// A whole form, the short form it stands for, and the region both give.
struct WholeForm {
    const char* call;
    const char* written;
    const char* as_asked;
    RegionNumber region;
};

void expect_forms(const std::vector<WholeForm>& forms) {
    for (const WholeForm& f : forms) {
        const Resolution ask = asking(f.call);
        const std::string answer = answer_as_asked(ask, f.written);
        EXPECT_EQ(answer, f.as_asked) << f.call << " " << f.written;
        const Resolution whole = resolve(f.call, answer);
        const Resolution typed = resolve(f.call, std::string_view(f.as_asked));
        EXPECT_EQ(whole.status, Status::placed) << f.call << " " << f.written;
        EXPECT_EQ(whole.region, typed.region) << f.call << " " << f.written;
        EXPECT_EQ(whole.region, f.region) << f.call << " " << f.written;
    }
}

TEST(WrittenAnswer, WholePostalCodesGiveTheFiguresAsked) {
    expect_forms({
        {"F5ABC", "75001", "75", 23},
        {"F5ABC", "F-75001", "75", 23},
        {"F5ABC", "fr-20000", "20", 43},
        {"F5ABC", " 01000 ", "01", 40},
        {"EA4ABC", "28001", "28", 97},
        {"EA4ABC", "E-28001", "28", 97},
        {"EA1ABC", "ES-33001", "33", 88},
        {"OH1ABC", "00100", "00", 128},
        {"OH1ABC", "FI-96100", "96", 121},
        {"LY1ABC", "LT-01100", "01", 189},
        {"LY1ABC", "76001", "76", 187},
        {"YL2ABC", "LV-1010", "10", 184},
        {"YL2ABC", "3601", "36", 185},
        {"PA3ABC", "1234 AB", "12", 52},
        {"PA3ABC", "1234ab", "12", 52},
        {"PA3ABC", "NL-4331", "43", 53},
        {"PA3ABC", "nl-9711 CA", "97", 51},
        {"OZ1ABC", "DK-3700", "37", 83},
        {"OZ1ABC", "8000", "80", 84},
        {"S51ABC", "1000", "1", 225},
        {"S51ABC", "SI-2000", "2", 226},
        {"S51ABC", "SLO-6000", "6", 224},
        {"ON4ABC", "B-1000", "1000", 50},
        {"ON4ABC", "BE-9000", "9000", 48},
        {"LZ1ABC", "BG-4000", "4000", 238},
        {"OM3ABC", "811 01", "811", 215},
        {"OM3ABC", "SK-010 01", "010", 215},
        {"OM3ABC", "94901", "949", 214},
        {"CT1ABC", "1000-001", "1000", 107},
        {"CT1ABC", "PT-8000-123", "8000", 109},
        {"CT1ABC", "P-9500-001", "9500", 111},
    });
}

TEST(WrittenAnswer, WholeDoksGiveTheirLetter) {
    expect_forms({
        {"DL1ABC", "C01", "C", 59},
        {"DL1ABC", "c01", "C", 59},
        {"DL1ABC", "A47", "A", 57},
        {"DL1ABC", "Z99", "Z", 81},
        {"DL1ABC", "J01", "Z", 81},   // a J DOK is special
        {"DL1ABC", "DA0DAR", "Z", 81},
        {"DL1ABC", "50JDARC", "Z", 81},
        {"DL1ABC", "VFDB", "Z", 81},
        {"DL1ABC", "C1", "Z", 81},
    });
}

TEST(WrittenAnswer, CountyNamesGiveTheirNumber) {
    expect_forms({
        {"G4ABC", "London", "41", 136},
        {"G4ABC", "LONDON", "41", 136},
        {"G4ABC", "isle of wight", "33", 136},
        {"G4ABC", "IsleofWight", "33", 136},
        {"G4ABC", "Isles of Scilly", "32", 137},
        {"G4ABC", "kingston/hull", "35", 133},
        {"G4ABC", "St. Helens", "62", 139},
        {"G4ABC", "Avon", "1", 137},
        {"G4ABC", "yorkshire", "78", 133},
        {"GM4ABC", "argyll & bute", "3", 144},
        {"GM4ABC", "Western Isles", "22", 143},
        {"GW4ABC", "Vale of Glamorgan", "25", 142},
        {"GW4ABC", "Glamorgan", "13", 142},
        {"GW4ABC", "anglesey", "1", 140},
        {"EI5ABC", "Dublin", "6", 158},
        {"EI5ABC", "  dub lin ", "6", 158},
        {"EI5ABC", "Wicklow", "26", 158},
        {"EI5ABC", "Cork", "4", 159},
    });
}

// Anything that is not a whole form is judged exactly as written.
TEST(WrittenAnswer, OtherAnswersAreLeftAsWritten) {
    struct Case {
        const char* call;
        const char* written;
    };
    const Case cases[] = {
        {"F5ABC", "750011"},   {"F5ABC", "F75001"},  {"F5ABC", "D-75001"},
        {"F5ABC", "75 001"},   {"F5ABC", "Paris"},   {"EA4ABC", "F-28001"},
        {"PA3ABC", "1234 ABC"}, {"PA3ABC", "1234 A1"}, {"PA3ABC", "123 AB"}, {"OM3ABC", "81 101"},
        {"OM3ABC", "811-01"},   {"OM3ABC", "811 011"}, {"CT1ABC", "1000001"}, {"CT1ABC", "1000-01"},
        {"CT1ABC", "P-1000"},   {"ON4ABC", "B1000"},   {"ON4ABC", "10000"},  {"DL1ABC", "C-01"},
        {"DL1ABC", "ABCDEFGHIJKLM"}, {"DL1ABC", "12"},  {"DL1ABC", "C 01"},   {"G4ABC", "Lond"},
        {"G4ABC", "Londonderry"}, {"G4ABC", "41-London"}, {"G4ABC", "Dublin"}, {"EI5ABC", "London"},
        {"SV8ABC", "EU-052"},  {"SP5ABC", "r"},     {"I0ABC", "rm"},
        {"DL1ABC", ""},         {"F5ABC", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(answer_as_asked(asking(c.call), c.written), c.written) << c.call << " " << c.written;
    // A call that asks nothing has no form to put an answer into.
    EXPECT_EQ(answer_as_asked(resolve("EA3ABC"), "08001"), "08001");
    EXPECT_EQ(answer_as_asked(resolve("W1AW"), "75001"), "75001");
}

// Every answer already in the question's form comes back unchanged, so it
// is judged, refused and retried exactly as typed at the screen.
TEST(WrittenAnswer, AnswersInTheQuestionsFormAreUnchanged) {
    const char* calls[] = {"F5ABC", "EA1ABC", "EA2ABC", "EA4ABC", "EA5ABC", "CT1ABC", "ON4ABC", "PA3ABC",
                           "G4ABC", "GM4ABC", "GW4ABC", "EI5ABC", "OZ1ABC", "OH1ABC", "YL2ABC", "LY1ABC",
                           "S51ABC", "SV8ABC", "LZ1ABC", "OM3ABC", "DL1ABC", "SP5ABC", "SM7ABC", "OK1ABC",
                           "I0ABC", "I1ABC", "IQ3ABC", "I6ABC", "I7ABC", "I8ABC", "IW1ABC"};
    // The figures each number question reads; every number of at most that
    // many figures, with or without leading zeros and a sign, is its form.
    auto figures = [](RuleId rule) -> int {
        switch (rule) {
        case RuleId::slovenia: return 1;
        case RuleId::slovakia: return 3;
        case RuleId::belgium: case RuleId::bulgaria: case RuleId::portugal: return 4;
        case RuleId::france: case RuleId::spain: case RuleId::finland: case RuleId::lithuania:
        case RuleId::netherlands: case RuleId::denmark: case RuleId::latvia: return 2;
        default: return 5;  // county numbers, IOTA numbers
        }
    };
    std::vector<std::string> texts;
    for (const char* call : calls) {
        const Resolution ask = asking(call);
        ASSERT_TRUE(ask.question) << call;
        texts.clear();
        if (ask.question->kind == AnswerKind::number) {
            const int n = figures(*ask.rule);
            int top = 1;
            for (int i = 0; i < n; ++i) top *= 10;
            for (int v = 0; v < top && v <= 32767; ++v) {
                std::string t = std::to_string(v);
                texts.push_back(t);
                texts.push_back("-" + t);
                texts.push_back("+" + t);
                while (static_cast<int>(t.size()) < n) texts.push_back(t = "0" + t);
            }
        } else {
            // Every one and two character code in either case, and the DOK letters.
            for (char a = ' '; a <= '~'; ++a) {
                texts.emplace_back(1, a);
                if ((a >= 'A' && a <= 'Z') || (a >= 'a' && a <= 'z')) {
                    for (char b = 'A'; b <= 'Z'; ++b) {
                        if (ask.question->topic == Topic::dok) break;  // two letters are a whole DOK
                        texts.push_back(std::string{a, b});
                        texts.push_back(std::string{a, static_cast<char>(b - 'A' + 'a')});
                    }
                }
            }
        }
        texts.push_back("");
        texts.push_back("  ");
        for (const std::string& t : texts) {
            ASSERT_EQ(answer_as_asked(ask, t), t) << call << " '" << t << "'";
        }
    }
}

// Letter and province codes read in any case, as typed at the screen.
TEST(WrittenAnswer, CodesInAnyCaseGiveTheSameVerdict) {
    struct Case {
        const char* call;
        const char* small;
        const char* capital;
    };
    for (const Case& c : {Case{"I0ABC", "rm", "RM"}, Case{"I8ABC", "Na", "NA"}, Case{"SP5ABC", "r", "R"},
                          Case{"SM7ABC", "m", "M"}, Case{"OK1ABC", "h", "H"}, Case{"DL1ABC", "c", "C"}}) {
        const Resolution small = resolve(c.call, answer_as_asked(asking(c.call), c.small));
        const Resolution capital = resolve(c.call, std::string_view(c.capital));
        EXPECT_EQ(small.status, Status::placed) << c.call;
        EXPECT_EQ(small.region, capital.region) << c.call;
    }
}

}  // namespace
}  // namespace tarven

namespace tarven {
namespace {

// What an address or a name gives through the front ends outside the
// screens: the region, or a refusal naming the candidates.
struct Written {
    const char* call;
    const char* written;
    RegionNumber region;           // kNoRegion: refused
    const char* message = nullptr;  // a line the refusal holds
};

void expect_written(const std::vector<Written>& cases) {
    for (const Written& w : cases) {
        const CallsignParts parts = decompose(w.call);
        const Resolution alone = resolve(w.call);
        ASSERT_EQ(alone.status, Status::needs_answer) << w.call;
        const Resolution r = resolve_written(parts, alone, w.written);
        if (w.region == kNoRegion) {
            EXPECT_EQ(r.status, Status::refused) << w.call << " " << w.written;
        } else {
            EXPECT_EQ(r.status, Status::placed) << w.call << " " << w.written << ": " << message_text(r.messages);
            EXPECT_EQ(r.region, w.region) << w.call << " " << w.written;
        }
        if (w.message) {
            EXPECT_NE(message_text(r.messages).find(w.message), std::string::npos)
                << w.call << " " << w.written << ": " << message_text(r.messages);
        }
    }
}

TEST(WrittenAnswer, NamesGiveTheirCode) {
    expect_written({
        // Poland, in Polish, English, without diacritics, with the word for province.
        {"SP5ABC", "Mazowieckie", 199}, {"SP5ABC", "Masovian", 199}, {"SP5ABC", "masovian voivodeship", 199},
        {"SP5ABC", "województwo mazowieckie", 199}, {"SP9ABC", "Łódzkie", 200}, {"SP9ABC", "LODZKIE", 200},
        {"SP6ABC", "Lower Silesian", 201}, {"SP2ABC", "Kujawsko-Pomorskie", 198},
        {"SP1ABC", "Zachodnio Pomorskie", 191},
        // The Czech Republic: Prague and its region are one region.
        {"OK1ABC", "Praha", 207}, {"OK1ABC", "Prague", 207}, {"OK1ABC", "Středočeský kraj", 207},
        {"OK2ABC", "Jihomoravsky", 212}, {"OK2ABC", "Moravskoslezský kraj", 213},
        {"OK2ABC", "Vysočina", kNoRegion, "F Vychodocesky, G Jihomoravsky"},
        // Sweden: Skåne is two letters of one region.
        {"SM7ABC", "Skåne", 119}, {"SM7ABC", "Skane", 119}, {"SM7ABC", "Kronobergs län", 118},
        {"SM7ABC", "Blekinge", 118},
        // Italy: the province's name in Italian and in English.
        {"I1ABC", "Torino", 1}, {"I1ABC", "Turin", 1}, {"I1ABC", "Provincia di Torino", 1},
        {"I1ABC", "Genoa", 3}, {"I0ABC", "Rome", 19}, {"I8ABC", "Naples", 15}, {"I6ABC", "L'Aquila", 11},
        {"I8ABC", "Reggio", kNoRegion, "RC Reggio Calabria, RE Reggio Emilia"},
        {"I1ABC", "Roma", kNoRegion, "call-area #1"},
        // The United Kingdom: abbreviations and the counties of today.
        {"G4ABC", "Oxon", 136}, {"G4ABC", "West Sussex", 136}, {"G4ABC", "Middlesex", 136},
        {"G4ABC", "North Yorkshire", 133}, {"G4ABC", "Greater Manchester", 139}, {"G4ABC", "West Midlands", 138},
        {"G4ABC", "Hants", 136}, {"G4ABC", "County Durham", 132}, {"G4ABC", "Co. Durham", 132},
        {"G4ABC", "Teesside", 132}, {"G4ABC", "South Gloucestershire", 137},
        {"G4ABC", "Hereford and Worcester", 138},
        {"GM4ABC", "Renfrewshire", 145}, {"GM4ABC", "Argyll", 144}, {"GM4ABC", "Banffshire", 144},
        {"GW4ABC", "Ceredigion", 141}, {"GW4ABC", "Ynys Môn", 140}, {"GW4ABC", "West Glamorgan", 142},
        // Ireland: "Co." and "County" before the name, the Irish names.
        {"EI5ABC", "Co. Cork", 159}, {"EI5ABC", "County Cork", 159}, {"EI5ABC", "co cork", 159},
        {"EI5ABC", "Cork County", 159}, {"EI5ABC", "Corcaigh", 159}, {"EI5ABC", "Baile Átha Cliath", 158},
        {"EI5ABC", "Co. Donegal", 156},
    });
}

TEST(WrittenAnswer, PostalCodesGiveTheAnswerTheyFix) {
    expect_written({
        // Italy: a CAP gives its province.
        {"I1ABC", "10121", 1},      // Torino
        {"I1ABC", "I-16121", 3},    // Genova
        {"I1ABC", "11100", 2},      // Aosta
        {"I0ABC", "00186", 19},     // Roma
        {"I0ABC", "09124", 18},     // Cagliari (Oristano shares the figures, and the region)
        {"I8ABC", "80133", 15},     // Napoli
        {"I7ABC", "76121", 12},     // Barletta, by the province it was taken from
        {"I1ABC", "00186", kNoRegion, "call-area #1"},
        // Poland: a postal code's district gives its province.
        {"SP5ABC", "00-950", 199},  // Warszawa
        {"SP5ABC", "PL-31-000", 205},  // Kraków
        {"SP5ABC", "80-001", 192},  // Gdańsk
        {"SP5ABC", "90001", 200},   // Łódź
        {"SP5ABC", "08-500", kNoRegion, "R Mazowieckie, L Lubelskie"},  // Ryki lies in Lubelskie
        // The Czech Republic.
        {"OK1ABC", "110 00", 207},  // Praha
        {"OK1ABC", "CZ-602 00", 212},  // Brno
        {"OK1ABC", "70200", 213},   // Ostrava
        {"OK1ABC", "301 00", 209},  // Plzeň
        {"OK1ABC", "586 01", kNoRegion, "F Vychodocesky, G Jihomoravsky"},  // Jihlava
        // Sweden, call area 7.
        {"SM7ABC", "211 20", 119},  // Malmö
        {"SM7ABC", "S-352 30", 118},  // Växjö
        {"SM7ABC", "SE-371 30", 118},  // Karlskrona
        {"SM7ABC", "551 11", 118},  // Jönköping
        // United Kingdom: the area or the district.
        {"G4ABC", "OX1 2JD", 136},  // Oxford
        {"G4ABC", "ox12jd", 136},
        {"G4ABC", "SW1A 1AA", 136},  // London
        {"G4ABC", "M1 1AE", 139},   // Manchester
        {"G4ABC", "B1 1AA", 138},   // Birmingham
        {"G4ABC", "YO1 7HH", 133},  // York
        {"G4ABC", "DL10 4AA", 133},  // Richmond, North Yorkshire
        {"G4ABC", "DL1 1AA", 132},  // Darlington
        {"G4ABC", "BH24 1AA", 136},  // Ringwood, Hampshire
        {"G4ABC", "BH1 1AA", 137},  // Bournemouth
        {"G4ABC", "CO7 1AA", kNoRegion, "24 Essex, 66 Suffolk"},
        {"G4ABC", "CF10 1AA", kNoRegion},  // Cardiff is in Wales
        {"GW4ABC", "CF10 1AA", 142},
        {"GW4ABC", "SA61 1AA", 141},  // Haverfordwest
        {"GW4ABC", "LL55 1AA", 140},  // Caernarfon
        {"GM4ABC", "EH1 1AA", 145},  // Edinburgh
        {"GM4ABC", "KW15 1AA", 143},  // Kirkwall
        {"GM4ABC", "IV1 1AA", 144},  // Inverness
        // Ireland: an Eircode's routing key.
        {"EI5ABC", "T12 X5Y8", 159},  // Cork
        {"EI5ABC", "D02 X285", 158},  // Dublin
        {"EI5ABC", "d6wxy12", 158},
        {"EI5ABC", "H91 E2K3", 157},  // Galway
        {"EI5ABC", "F92 AB12", 156},  // Letterkenny
        {"EI5ABC", "N37 AB12", kNoRegion, "24 Westmeath, 20 Roscommon"},  // Athlone
        // A code of figures that lost its leading zero, as a spreadsheet keeps it.
        {"F5ABC", "2700", 25},      // 02700
        {"EA1ABC", "8001", kNoRegion, "leading zeros"},  // Barcelona: another call area
        // Answers already in the form are as before: no hint.
        {"F5ABC", "999", kNoRegion},
        {"G4ABC", "41.0", 136},
    });
    // An answer in the question's form is judged as typed, without a hint.
    const Resolution alone = resolve("EA1ABC");
    const Resolution r = resolve_written(decompose("EA1ABC"), alone, "08");
    EXPECT_EQ(r.messages, resolve("EA1ABC", "08").messages);
    EXPECT_EQ(message_text(resolve_written(decompose("F5ABC"), resolve("F5ABC"), "999").messages),
              "Wrong Zip! Try again.");
}

}  // namespace
}  // namespace tarven

namespace tarven {
namespace {

// The county lists are read once for the names: every entry of each list,
// read from its lines here, gives its own number, and never another list's.
TEST(WrittenAnswer, EveryCountyOfEachListGivesItsNumber) {
    for (const char* call : {"G4ABC", "GM4ABC", "GW4ABC", "EI5ABC"}) {
        const Resolution ask = asking(call);
        const Rule& rule = rule_for(*ask.rule);
        std::size_t named = 0;
        for (const CountyEntry& county : rule.county_entries()) {
            if (county.number.empty()) continue;
            EXPECT_EQ(answer_as_asked(ask, county.name), county.number) << call << " " << county.name;
            ++named;
        }
        EXPECT_GT(named, 20u) << call;
    }
}

}  // namespace
}  // namespace tarven

namespace tarven {
namespace {

// The names sorted once find what going through the names finds: each name
// of every rule, a key that is no name, and each name under another rule.
TEST(WrittenAnswer, SortedNamesAgreeWithTheNamesInOrder) {
    std::vector<std::string> keys = {"", "x", "zzzz", "0"};
    for (int i = 0; i < kRuleCount; ++i) {
        for (const PlaceName& name : rule_for(static_cast<RuleId>(i)).names) {
            std::string key;
            // ASCII names fold to their letters and figures in lower case.
            for (const char c : name.name) {
                if (is_digit(c) || is_letter(c)) key += static_cast<char>(c | (is_letter(c) ? 0x20 : 0));
            }
            keys.push_back(key);
        }
    }
    std::size_t found = 0;
    for (int i = 0; i < kRuleCount; ++i) {
        const Rule& rule = rule_for(static_cast<RuleId>(i));
        for (const std::string& key : keys) {
            EXPECT_EQ(indexed_name(rule, key), scanned_name(rule, key)) << rule.label << " " << key;
            if (!scanned_name(rule, key).empty()) ++found;
        }
    }
    EXPECT_GT(found, 300u);
}

}  // namespace
}  // namespace tarven

namespace tarven {
namespace {

// Answers as written judged through the verdicts kept for the run, against
// judging each afresh: calls of one rule that differ in the parts it reads
// (Italy's and Spain's call areas, Portugal's CT1 and CT3) and in those it
// does not, each answer given to every call in turns, so that each call
// finds the verdicts the others left. The answers go every way a verdict
// goes: placed, refused, put into the question's form, padded with the
// zeros a postal code lost, read as another area's, candidates.
TEST(WrittenAnswer, KeptVerdictsAgreeWithJudgingAfresh) {
    using namespace std::string_view_literals;
    const char* const calls[] = {"I1ABC",  "I8ABC",  "IK8ZZ",  "IZ0ABC", "EA4ABC", "EA3ABC", "EA4ZZ",  "EA8ABC",
                                 "CT1ABC", "CT3ABC", "F5ABC",  "DL1ABC", "DK5ZZ",  "SM7ABC", "SM5ZZ",  "SP5ABC",
                                 "OZ1ABC", "ON4ABC", "PA3ABC", "EI5ABC", "G4ABC",  "GM4ABC", "OH1ABC", "SV2ABC",
                                 "SV8ABC", "SV8AB/A", "SV2AB/A", "SV2AB/B"};
    const std::string_view answers[] = {"TO",     " to ", "NA",    "ZZ",     "75",       "75001", "F-75001", "2A",
                                   "8001",   "08",   "28001", "M",      "Madrid",   "C01",   "Z",       "c",
                                   "F",      "L",    "1000",  "1234 AB", "Co. Cork", "Cork",  "4",      "41.0",
                                   "9000-1", "x",    "",      "99999",  "OX1 2JD",  "Turin", "B",       "K",
                                   // Long ones that differ only past their eighth byte.
                                   "County Cork", "County Corx", "Isle of Wight", "Isle of Wighx",
                                   "Vlaams-Brabant", "Vlaams-Brabanx", "Kujawsko-Pomorskie",
                                   // Alike in their first bytes, or but for a zero byte after them.
                                   "2800A", "015", "0X5", "040", "TO\0"sv, "75\0"sv, "EU-049", "49"};
    std::size_t placed = 0, refused = 0, padded_seen = 0, differing = 0;
    for (int round = 0; round < 2; ++round) {
        for (const std::string_view written : answers) {
            for (const char* call : calls) {
                const CallsignParts parts = decompose(call);
                const Resolution alone = resolve_parts(parts, std::nullopt);
                if (alone.status != Status::needs_answer) continue;
                bool fresh_padded = false, kept_padded = false;
                const Resolution fresh = resolve_written(parts, alone, written, &fresh_padded);
                Resolution kept = alone;
                judge_written_answer(parts, kept, written, &kept_padded);
                const std::string what = std::string(call) + " '" + std::string(written) + "'";
                EXPECT_EQ(kept.status, fresh.status) << what;
                EXPECT_EQ(kept.region, fresh.region) << what;
                EXPECT_TRUE(kept.messages == fresh.messages) << what << ": " << message_text(kept.messages)
                                                             << " / " << message_text(fresh.messages);
                EXPECT_EQ(kept_padded, fresh_padded) << what;
                EXPECT_TRUE(kept.notes == fresh.notes && kept.validity == fresh.validity) << what;
                EXPECT_EQ(kept.rule, fresh.rule) << what;
                EXPECT_EQ(kept.question, fresh.question) << what;
                // The same text judged as typed (a position's answer) keeps
                // a verdict of its own: "75001" is refused typed for France.
                Resolution typed = alone;
                judge_position_answer(parts, typed, written);
                const Resolution typed_fresh = resolve_parts(parts, written);
                EXPECT_EQ(typed.status, typed_fresh.status) << what << " typed";
                EXPECT_EQ(typed.region, typed_fresh.region) << what << " typed";
                EXPECT_TRUE(typed.messages == typed_fresh.messages) << what << " typed";
                placed += fresh.status == Status::placed;
                refused += fresh.status == Status::refused;
                padded_seen += fresh_padded;
                differing += typed_fresh.status != fresh.status;
            }
        }
    }
    EXPECT_GT(placed, 0u);
    EXPECT_GT(refused, 0u);
    EXPECT_GT(padded_seen, 0u);
    EXPECT_GT(differing, 0u);
}

}  // namespace
}  // namespace tarven
