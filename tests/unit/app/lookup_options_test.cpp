// --lookup and its options on the command line, and when a station is
// fetched again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/lookup_run.h"
#include "app/options.h"

namespace tarven {
namespace {

// The count is the size less one because the closing null is no argument: the five words of the
// first call below give seven pointers and a count of 6.
Options parsed(std::vector<const char*> args) {
    args.insert(args.begin(), "tarven");
    args.push_back(nullptr);
    return parse_options(static_cast<int>(args.size() - 1), args.data());
}

std::string usage(const std::string& what) { return "tarven: " + what + " (try 'tarven --help')"; }

TEST(LookupOptions, AreReadAndGoOnlyWithLookup) {
    const Options o = parsed({"--lookup", "--lookup-jobs=2", "--refresh", "a.adi", "b.adi"});
    EXPECT_EQ(o.action, Action::lookup) << o.error;
    EXPECT_EQ(o.lookup_jobs, 2u);
    EXPECT_TRUE(o.refresh);
    EXPECT_EQ(o.operands, (std::vector<std::string>{"a.adi", "b.adi"}));
    // Without --lookup-jobs the count is 4, not zero, so a caller can use the field without asking
    // whether the option was given.
    EXPECT_EQ(parsed({"--lookup"}).lookup_jobs, 4u);
    EXPECT_TRUE(parsed({"--report", "--no-callbook", "x.adi"}).no_callbook);

    struct Case {
        std::vector<const char*> args;
        std::string error;
    };
    // 0 and 17 lie just outside the accepted 1 to 16, and a word that is no number gets the same
    // message, with the word quoted as typed. The other cases pair options that are good alone but
    // not together.
    const Case refused[] = {
        {{"--lookup", "--lookup-jobs=0"}, usage("invalid --lookup-jobs '0' (1 to 16)")},
        {{"--lookup", "--lookup-jobs=17"}, usage("invalid --lookup-jobs '17' (1 to 16)")},
        {{"--lookup", "--lookup-jobs=x"}, usage("invalid --lookup-jobs 'x' (1 to 16)")},
        {{"--report", "--refresh"}, usage("--refresh and --lookup-jobs go with --lookup")},
        {{"--lookup", "--report"},
         usage("--lookup cannot be combined with --batch, --annotate, --report, --needed or --book")},
        {{"--lookup", "--no-callbook"}, usage("--no-callbook goes with --annotate, --report or --needed")},
        {{"--lookup", "-o", "x"}, usage("--output goes with --annotate or --needed")},
        {{"--lookup", "--no-book"}, usage("--lookup takes logs, --lookup-jobs and --refresh alone")},
    };
    for (const Case& c : refused) {
        const Options o = parsed(c.args);
        EXPECT_EQ(o.action, Action::usage_error);
        EXPECT_EQ(o.error, c.error);
    }
    // Abbreviations that worked before keep their meaning.
    EXPECT_TRUE(parsed({"--no", "--report"}).no_book);
    // --r also begins --refresh, and --no above also begins --no-callbook. Both must still resolve
    // to the older meaning, so a rule that refuses every ambiguous prefix would break these two
    // checks.
    EXPECT_EQ(parsed({"--r"}).action, Action::report);
    // The job count is read although it stands before --lookup.
    EXPECT_EQ(parsed({"--lookup-j=3", "--lookup"}).lookup_jobs, 3u);
}

TEST(NeedsLookup, AfterHalfAYearOrWhenRefreshed) {
    CallbookEntry e;
    e.fetched = Date{2026, 7, 8};
    struct Case {
        Date today;
        bool refresh;
        bool fetched_again;
    };
    // From 8 July, 23 days are left in July, and August to December add 31, 30, 31, 30 and 31,
    // which makes 176. So 3 January is day 179 and 4 January day 180, the first day the entry is
    // fetched again. The last row is one day old, so only the refresh flag can make it true.
    const Case cases[] = {
        {Date{2026, 7, 8}, false, false},
        {Date{2027, 1, 3}, false, false},  // 179 days
        {Date{2027, 1, 4}, false, true},   // 180 days
        {Date{2026, 7, 9}, true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(needs_lookup(e, c.today, c.refresh), c.fetched_again) << date_text(c.today);
    // With no stored entry there is no date to compare, so a lookup is due even without refresh.
    EXPECT_TRUE(needs_lookup(std::nullopt, Date{2026, 7, 8}, false));
}

}  // namespace
}  // namespace tarven
