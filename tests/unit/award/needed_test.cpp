// Whether a station is needed: the tally of the logs per region and band.
#include <gtest/gtest.h>

#include "award/needed.h"

namespace tarven {
namespace {

// A contact already placed, so the book is tested without the placing rules. `confirmed_by` takes
// the kBy flags; 0 means worked only.
Contact placed(RegionNumber region, std::uint8_t confirmed_by = 0) {
    Contact c;
    c.status = ContactStatus::placed;
    c.region = region;
    c.confirmed_by = confirmed_by;
    return c;
}

ContactFields on_band(std::optional<std::string_view> band, std::optional<std::string_view> freq = std::nullopt) {
    ContactFields f;
    f.band = band;
    f.freq = freq;
    return f;
}

TEST(NeededBook, SaysWhatTheLogsHoldOfARegionAndABand) {
    NeededBook book;
    book.add(placed(59, kByQsl), on_band("20m"));
    book.add(placed(59), on_band("40m"));
    book.add(placed(160), on_band(std::nullopt, "14.070"));  // the band from FREQ
    book.add(placed(160, kByEqsl), on_band("40m"));          // eQSL does not count by default
    // The region stays 161, so only the status can keep this contact out of the tally.
    Contact early = placed(161);
    early.status = ContactStatus::before_validity;
    book.add(early, on_band("20m"));  // counts for no region

    const auto b20 = band_named("20m"), b40 = band_named("40m"), b80 = band_named("80m");
    // With no band the question is about the region on all bands. `contacts` counts those that
    // match the question, except for new_on_band, where it counts those on the other bands: region
    // 59 has none on 80m, so its 2 elsewhere are given.
    struct Case {
        RegionNumber region;
        std::optional<BandIndex> band;
        NeededState state;
        std::size_t contacts;
        const char* text;
    } cases[] = {
        {59, std::nullopt, NeededState::confirmed, 2, "confirmed (2 contacts)"},
        {59, b20, NeededState::confirmed, 1, "confirmed (1 contact on 20m)"},
        {59, b40, NeededState::worked, 1, "worked, not confirmed (1 contact on 40m)"},
        {59, b80, NeededState::new_on_band, 2, "new on 80m (2 contacts on other bands)"},
        {160, std::nullopt, NeededState::worked, 2, "worked, not confirmed (2 contacts)"},
        {160, b20, NeededState::worked, 1, "worked, not confirmed (1 contact on 20m)"},
        {161, std::nullopt, NeededState::new_region, 0, "new region"},
        {161, b20, NeededState::new_region, 0, "new region"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const NeededAnswer a = book.ask(c.region, c.band);
        EXPECT_EQ(a.state, c.state);
        EXPECT_EQ(a.contacts, c.contacts);
        EXPECT_EQ(needed_text(a), c.text);
    }
    // Five were added and the early one is not counted.
    EXPECT_EQ(book.contacts(), 4u);
    // No region is not the same as a new region: the state is `none` and the text is empty, so
    // there is nothing to show.
    EXPECT_EQ(book.ask(kNoRegion).state, NeededState::none);
    EXPECT_EQ(needed_text(book.ask(kNoRegion)), "");
}

// The flags given replace the default set and do not add to it: the QSL that confirmed a region
// above leaves this one only worked.
TEST(NeededBook, TheChosenConfirmationsCount) {
    NeededBook book(kByEqsl);
    book.add(placed(160, kByQsl), on_band("40m"));
    EXPECT_EQ(book.ask(160).state, NeededState::worked);
    book.add(placed(160, kByEqsl), on_band("40m"));
    EXPECT_EQ(book.ask(160).state, NeededState::confirmed);
}

}  // namespace
}  // namespace tarven
