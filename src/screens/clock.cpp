/*
 * Rounds a local time to whole seconds and turns it into text for the farewell, which rounds once
 * and formats both date and time from that one value, so the two agree across midnight.
 */
#include "screens/screens.h"

#include <cstdio>

namespace tarven {

namespace {

bool is_leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap(year) ? 29 : kDays[(month - 1) % 12];
}

std::string two_digits_joined(int a, int b, int c, const char* format) {
    char text[32];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

}  // namespace

// Each unit is raised only when the one below overflows, and the first that fits ends the carry:
// 2023-12-31 23:59:59.50 becomes 2024-01-01 00:00:00.
LocalTime round_to_second(LocalTime t) {
    if (t.hundredths < 50) {
        t.hundredths = 0;
        return t;
    }
    t.hundredths = 0;
    if (++t.second < 60) return t;
    t.second = 0;
    if (++t.minute < 60) return t;
    t.minute = 0;
    if (++t.hour < 24) return t;
    t.hour = 0;
    if (++t.day <= days_in_month(t.year, t.month)) return t;
    t.day = 1;
    if (++t.month <= 12) return t;
    t.month = 1;
    ++t.year;
    return t;
}

std::string format_date(const LocalTime& t) {
    return two_digits_joined(t.month, t.day, t.year, "%02d-%02d-%04d");
}

std::string format_time(const LocalTime& t) {
    return two_digits_joined(t.hour, t.minute, t.second, "%02d:%02d:%02d");
}

}  // namespace tarven
