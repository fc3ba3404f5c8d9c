/*
 * Turns dates into fixed-width text and day counts; the string forms build on the buffer version,
 * and nothing here checks that a date exists in the calendar.
 */
#include "search/search.h"

#include <cstdio>

namespace tarven {

// The view points into the caller's `text`, and the usual path writes no terminating zero, so rely
// on its length.
std::string_view date_text(const Date& d, char (&text)[11]) {
    if (d.year < 0 || d.year > 9999 || d.month < 0 || d.month > 99 || d.day < 0 || d.day > 99) {
        // Never made from a log's or a rule's dates; written whole all the same.
        auto wrapped = [](int value, int limit) { return static_cast<unsigned>(value % limit + limit) % limit; };
        // Adding `limit` lifts a negative remainder into range: -5 with limit 100 gives 95.
        std::snprintf(text, sizeof text, "%04u-%02u-%02u", wrapped(d.year, 10000), wrapped(d.month, 100),
                      wrapped(d.day, 100));
        return {text, 10};
    }
    auto digits = [&text](int value, int at, int count) {
        for (int i = at + count - 1; i >= at; --i, value /= 10) text[i] = static_cast<char>('0' + value % 10);
    };
    digits(d.year, 0, 4);
    text[4] = '-';
    digits(d.month, 5, 2);
    text[7] = '-';
    digits(d.day, 8, 2);
    return {text, 10};
}

void append_date_text(std::string& out, const Date& d) {
    char text[11];
    out += date_text(d, text);
}

std::string date_text(const Date& d) {
    std::string out;
    append_date_text(out, d);
    return out;
}

std::string date_text(const std::optional<Date>& d) { return d ? date_text(*d) : std::string(); }

long day_number(const Date& d) {
    // Days from the civil calendar (Howard Hinnant's algorithm).
    const int y = d.year - (d.month <= 2 ? 1 : 0);
    // Division truncates toward zero, so negative years shift by 399 to round down: -1 falls in
    // era -1.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    // Years start in March, putting the leap day last: March 1 gives 0, January 1 gives 306.
    const long doy = (153 * (d.month + (d.month > 2 ? -3 : 9)) + 2) / 5 + d.day - 1;
    return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
}

}  // namespace tarven
