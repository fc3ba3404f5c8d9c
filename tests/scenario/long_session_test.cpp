// A long session through every kind of rule and ending: it runs on a small
// stack and its memory does not grow with the number of searches.
#include <gtest/gtest.h>

#include <cstddef>
#include <malloc.h>

#include "support/sanitizer.h"
#include "support/scenario.h"

#ifdef TARVEN_ASAN
// From the sanitizer runtime (its header is not shipped with every compiler).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace tarven::testing {
namespace {

// Each visit goes from the main menu back to the main menu; together they
// pass every rule, every question with a retry, and every ending.
constexpr std::string_view kVisits[] = {
    "1\nDL1ABC\n1\nj\nc\ny\n",          // Germany: silent restart, J, then C
    "1\nDP0ABC\ny\n",                   // Germany: Antarctica, no question
    "1\nY21ABC\ny\n",                   // former GDR: declined
    "1\nI0ABC\nxx\nRM\ny\n",            // Italy Q0 with a rejection
    "1\nIK1ABC\nAO\nGE\ny\n",           // Italy Q1 pre-check
    "1\nIW0ABR\ny\n",                   // Italy by fourth letter
    "1\nIB1ABC\n~",                     // Italy: bad callsign, any key
    "1\nI9A\ny\n",                      // Italy: cannot manage
    "1\nF5ABC\n0\n75\ny\n",             // France with a wrong zip
    "1\nHW1ABC\n20\ny\n",               // France from H
    "1\nFG5ABC\ny\n",                   // direct result, no validity line
    "1\nGB2ABC\ny\n",                   // give up
    "1\nG3ABC\n79\n41\ny\n",            // England with a range message
    "1\nGM4ABC\n17\ny\n",               // Scotland
    "1\nGW4ABC\n26\ny\n",               // Wales
    "1\nEI2ABC\n\n6\ny\n",              // Ireland, empty answer first
    "1\nEA1ABC\n28\n33\ny\n",           // Spain: province outside the area
    "1\nEA0ABC\ny\n",                   // Spain: special call
    "1\nCT1ABC\n999\n1000\ny\n",        // Portugal
    "1\nON4ABC\n999\n1000\ny\n",        // Belgium
    "1\nPA1ABC\n9\n10\ny\n",            // Netherlands
    "1\nPJ2ABC\ny\n",                   // Netherlands PJ
    "1\nP40ABC\ny\n",                   // Netherlands P4
    "1\nOZ1ABC\n37\ny\n",               // Denmark
    "1\nOH2ABC\n100\n22\ny\n",          // Finland
    "1\nOJ0ABC\ny\n",                   // Market Reef
    "1\nSM7ABC\nX\nk\ny\n",             // Sweden: the cleared screen
    "1\nSM0ABC\ny\n",                   // Sweden by call area
    "1\nES4ABC\ny\n",                   // Estonia
    "1\nYL2ABC\n10\ny\n",               // Latvia
    "1\nLY2ABC\n43\ny\n",               // Lithuania: declined
    "1\nOE1ABC\ny\n",                   // Austria
    "1\nHAM5ABC\ny\n",                  // Hungary, M replaced
    "1\nS51ABC\n0\n1\ny\n",             // Slovenia
    "1\nSV8ABC\n51\n52\ny\n",           // Greece IOTA
    "1\nSY2ABC\ny\n",                   // Mount Athos
    "1\n5B4ABC\ny\n",                   // Cyprus
    "1\n9H1ABC\ny\n",                   // Malta
    "1\nYO3ABC\ny\n",                   // Romania
    "1\nLZ1ABC\n999\n1000\ny\n",        // Bulgaria
    "1\nSP9ABC\nA\nz\ny\n",             // Poland: the cleared screen
    "1\nOK1ABC\nI\na\ny\n",             // Czech letter question
    "1\nOL7ABC\ny\n",                   // Czech call area
    "1\nOM3ABC\n15\n14\ny\n",           // Slovakia
    "1\nW1ABC\nx\ny\nZB2ABC\ny\n",      // not EU, repeated, then a new search
    "2\n5\ny\n",                        // lookup: one region
    "2\n243\n0\n12345",                 // lookup: the list
};

TEST(LongSession, EveryVisitReturnsToTheMenu) {
    for (std::string_view visit : kVisits) {
        SCOPED_TRACE(visit);
        Scenario s;
        s.type(visit).mark("end");
        s.run();
        EXPECT_EQ(row_of(s.at("end"), 4), "       1 - ER Search");
        EXPECT_EQ(s.terminal.keys_left(), 0u);
    }
}

std::size_t allocated_bytes() {
#ifdef TARVEN_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

struct LongRun {
    long searches = 0;
    std::size_t after_thousand = 0;
    std::size_t at_end = 0;
    int status = -1;
};

void run_long_session(LongRun& run) {
    constexpr long kSearches = 100000;
    Scenario s;
    std::size_t next = 0;
    // Keys are queued a visit at a time, so the script itself stays small.
    s.terminal.on_empty([&](ScriptedTerminal& t) {
        if (run.searches == 1000) run.after_thousand = allocated_bytes();
        if (run.searches == kSearches) {
            run.at_end = allocated_bytes();
            t.type("3\n");
            ++run.searches;
            return;
        }
        if (run.searches > kSearches) return;
        t.type(kVisits[next]);
        next = (next + 1) % std::size(kVisits);
        ++run.searches;
    });
    run.status = s.run();
}

TEST(LongSession, HundredThousandSearchesOnASmallStackKeepMemoryFlat) {
    LongRun run;
    run_on_small_stack([&run] { run_long_session(run); });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.searches, 100001);
    EXPECT_EQ(run.at_end, run.after_thousand);
}

}  // namespace
}  // namespace tarven::testing
