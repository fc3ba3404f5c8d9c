// A date as text and as a day number: the one helper every front end uses.
#include <gtest/gtest.h>

#include "search/search.h"

namespace tarven {
namespace {

TEST(DateText, WrittenAsYearMonthDay) {
    EXPECT_EQ(date_text(Date{2024, 3, 12}), "2024-03-12");
    EXPECT_EQ(date_text(Date{958, 1, 1}), "0958-01-01");
    EXPECT_EQ(date_text(std::optional<Date>{}), "");
    std::string out = "on ";
    append_date_text(out, Date{1990, 10, 3});
    EXPECT_EQ(out, "on 1990-10-03");
}

TEST(DayNumber, CountsTheDaysBetweenDates) {
    struct Case {
        Date a, b;
        long days;  // b less a
    } cases[] = {
        {{1970, 1, 1}, {1970, 1, 2}, 1},
        {{2000, 2, 28}, {2000, 3, 1}, 2},   // 2000 is a leap year
        {{1900, 2, 28}, {1900, 3, 1}, 1},   // 1900 is not
        {{2023, 12, 31}, {2024, 1, 1}, 1},
        {{2024, 1, 1}, {2025, 1, 1}, 366},
        {{1958, 1, 1}, {1990, 10, 3}, 11963},
    };
    for (const Case& c : cases) EXPECT_EQ(day_number(c.b) - day_number(c.a), c.days) << date_text(c.a);
    EXPECT_EQ(day_number(Date{1970, 1, 1}), 0);
}

}  // namespace
}  // namespace tarven
