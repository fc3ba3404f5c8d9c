// The award claim: which contact is claimed for a region, which are left
// out, and the claim read back for an endorsement.
#include <string>

#include <gtest/gtest.h>

#include "answers/callbook_entry.h"
#include "award/claim.h"

namespace tarven {
namespace {

// One contact in short form for the tables below. Its region and confirmations are given outright,
// so these tests depend only on how the claim chooses, not on how a call is placed or a record
// read.
struct Logged {
    const char* call;
    RegionNumber region;
    ConfirmKinds kinds;
    const char* date;  // YYYYMMDD
    const char* time;
};

// Builds the placed contact without its time, which the claim gets from fields_of. A test has to
// pass both halves of the same Logged to add, or the order within a day would come from another
// contact.
Contact contact_of(const Logged& l) {
    Contact c;
    c.status = ContactStatus::placed;
    c.call = l.call;
    c.region = l.region;
    c.confirmed_by = l.kinds;
    c.date = read_adif_date(l.date);
    return c;
}

// Band and mode are the same for each contact, so they cannot sway the choice. The filter test
// relies on the band being 20m.
ContactFields fields_of(const Logged& l) {
    ContactFields f;
    f.time_on = l.time;
    f.band = "20m";
    f.mode = "CW";
    return f;
}

// Adds the contacts in the order given, which matters for ties, and returns the call claimed for
// the region or "-" when nothing is claimed.
std::string chosen_call(const std::vector<Logged>& log, RegionNumber region, ClaimOptions options = {}) {
    AwardClaim claim(options);
    for (const Logged& l : log) claim.add(contact_of(l), fields_of(l));
    return claim.chosen(region) ? claim.chosen(region)->seen.call : std::string("-");
}

// The kind of confirmation is compared before the date: a card of 2024 beats a LoTW of 2020. Only
// within one kind do day, then time, then the place in the log decide.
TEST(AwardClaim, AcardFirstThenLotwThenTheOthersThenTheEarliest) {
    // Needed by the eQSL row alone: the default leaves eQSL out, and then LoTW would win without
    // being compared with it.
    const ConfirmKinds all = kByQsl | kByLotw | kByEqsl | kByDcl;
    struct Case {
        const char* what;
        std::vector<Logged> log;
        ClaimOptions options;
        const char* chosen;
    } cases[] = {
        {"a card beats an earlier LoTW",
         {{"LOTW", 59, kByLotw, "20200101", "1200"}, {"CARD", 59, kByQsl, "20240101", "1200"}}, {}, "CARD"},
        {"LoTW beats an earlier eQSL",
         {{"EQSL", 59, kByEqsl, "20200101", "1200"}, {"LOTW", 59, kByLotw, "20240101", "1200"}}, {{}, all}, "LOTW"},
        {"of two cards the earlier day",
         {{"LATE", 59, kByQsl, "20240102", "0000"}, {"EARLY", 59, kByQsl, "20240101", "2359"}}, {}, "EARLY"},
        {"of one day the earlier time",
         {{"LATE", 59, kByQsl, "20240101", "1201"}, {"EARLY", 59, kByQsl, "20240101", "1200"}}, {}, "EARLY"},
        {"equal: the first in the log",
         {{"FIRST", 59, kByQsl, "20240101", "1200"}, {"SECOND", 59, kByQsl, "20240101", "1200"}}, {}, "FIRST"},
        {"a card and LoTW both count as a card",
         {{"LOTW", 59, kByLotw, "20200101", "1200"}, {"BOTH", 59, kByQsl | kByLotw, "20240101", "1200"}}, {},
         "BOTH"},
        {"eQSL does not count by default", {{"EQSL", 59, kByEqsl, "20200101", "1200"}}, {}, "-"},
        {"not confirmed: no claim", {{"NONE", 59, 0, "20200101", "1200"}}, {}, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(chosen_call(c.log, 59, c.options), c.chosen);
    }
}

TEST(AwardClaim, SaysHowEachWasPlacedAndKeepsRegionOrderWithinEachState) {
    AwardClaim claim;
    // Added out of order, 161 before 59 and 160, so the ascending result below cannot come from
    // the order of adding.
    const Logged logged[] = {{"OE2ABC/P", 161, kByLotw, "20240101", "1200"},
                             {"DL1ABC", 59, kByQsl, "20240101", "1200"},
                             {"OE1ABC", 160, kByQsl, "20240101", "1200"},
                             {"GB2XYZ", 136, kByQsl, "20240101", "1200"}};
    for (const Logged& l : logged) {
        // Each region gets a different mark on its copy of the contact; 160 gets none and must
        // read as placed by its call.
        Contact c = contact_of(l);
        if (l.region == 161) c.home_call = "OE2ABC";
        if (l.region == 59) c.answer_from = "DARC_DOK";
        if (l.region == 136) c.by_hand = true;
        claim.add(c, fields_of(l));
    }
    // Flattening states and entries into one string checks the order and the wording in a single
    // comparison.
    std::string order;
    for (const ClaimState& s : claim.states())
        for (const ClaimEntry& e : s.entries) order += std::to_string(e.region) + " " + placed_text(e.contact) + "; ";
    EXPECT_EQ(order, "59 answer DARC_DOK; 136 by hand; 160 call; 161 home call; ");
    EXPECT_EQ(claim.regions(), 4u);
    EXPECT_EQ(claim.by_hand(), 1u);

    // An endorsement: the regions claimed before are left out.
    claim.leave_out(160);
    // Leaving out the same region twice counts once: claimed_before is 2 below, not 3.
    claim.leave_out(160);
    claim.leave_out(136);
    EXPECT_EQ(claim.claimed_before(), 2u);
    EXPECT_EQ(claim.regions(), 2u);
    // 136 was the one contact placed by hand, so leaving it out lowers this count as well as that
    // of the regions.
    EXPECT_EQ(claim.by_hand(), 0u);
}

TEST(AwardClaim, TheFiltersLeaveContactsOut) {
    ClaimOptions options;
    // The error text is not looked at here; the temporary string lives until the call is done.
    ASSERT_TRUE(parse_band_list("40m", options.filter, *std::make_unique<std::string>()));
    // The contact has a card and would be claimed, but fields_of puts it on 20m and the filter
    // wants 40m.
    EXPECT_EQ(chosen_call({{"DL1ABC", 59, kByQsl, "20240101", "1200"}}, 59, options), "-");
}

TEST(ClaimTsv, AClaimReadsBackAsItsRegions) {
    AwardClaim claim;
    // The tab inside the second call must come out as a space, or it would split the cell and
    // shift the columns after it.
    const Logged l1{"DL1ABC", 59, kByQsl, "20240101", "1200"}, l2{"OE1\tX", 160, kByLotw, "20240102", "0930"};
    claim.add(contact_of(l1), fields_of(l1));
    claim.add(contact_of(l2), fields_of(l2));
    const std::string tsv = render_claim_tsv(claim);
    EXPECT_EQ(tsv,
              "region\tname\tcountry\tcall\tdate\ttime\tband\tmode\tconfirmed\tplaced\n"
              "59\tSued Bayern\tGermany\tDL1ABC\t2024-01-01\t12:00\t20m\tCW\tqsl\tcall\n"
              "160\tWien\tAustria\tOE1 X\t2024-01-02\t09:30\t20m\tCW\tlotw\tcall\n");
    std::string error;
    const auto regions = read_claim_tsv(tsv, error);
    ASSERT_TRUE(regions) << error;
    // Reading back gives just the region numbers, in the order of the rows.
    EXPECT_EQ(*regions, (std::vector<RegionNumber>{59, 160}));

    struct Bad {
        const char* text;
        const char* error;
    } bad[] = {
        {"", "empty: not a claim"},
        {"call\tanswer\nDL1ABC\tC\n", "line 1: not a claim (its first column is not 'region')"},
        {"region\tname\n59\tx\n243\ty\n", "line 3: not a region number (1 to 242)"},
        {"region\tname\nabc\tx\n", "line 2: not a region number (1 to 242)"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.text);
        // The same error string serves all rows, so each failure has to replace the text of the
        // one before.
        EXPECT_FALSE(read_claim_tsv(b.text, error));
        EXPECT_EQ(error, b.error);
    }
    // A spreadsheet's CRLF, byte-order mark and blank lines.
    const auto saved = read_claim_tsv("\xEF\xBB\xBFregion\tname\r\n7\tx\r\n\r\n", error);
    ASSERT_TRUE(saved);
    // The braces make a vector holding the number 7, not one of seven elements.
    EXPECT_EQ(*saved, std::vector<RegionNumber>{7});
}

}  // namespace
}  // namespace tarven

namespace tarven {
namespace {

// A contact placed only by the callbook's address is left out of the claim
// unless --with-callbook asks for it, and then says how it was placed.
TEST(AwardClaim, TheCallbooksContactsOnlyWhenAskedFor) {
    const Logged callbook{"F5ABC", 44, kByQsl, "20240101", "1200"};
    // The card confirms this contact, so the option alone decides whether it is claimed.
    Contact c = contact_of(callbook);
    c.answer_from = kCallbookSource;
    c.answer = "75";
    for (const bool with : {false, true}) {
        ClaimOptions options;
        options.with_callbook = with;
        AwardClaim claim(options);
        claim.add(c, fields_of(callbook));
        // This checks both directions and also guards the access below, which needs a chosen
        // contact.
        ASSERT_EQ(claim.chosen(44).has_value(), with);
        if (with) {
            EXPECT_EQ(claim.chosen(44)->how, PlacedHow::callbook);
        }
    }
}

}  // namespace
}  // namespace tarven
