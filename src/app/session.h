// The state every screen shares, and how screens hand over to each other.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "console/console.h"
#include "regions/regions.h"
#include "search/search.h"

namespace tarven {

struct Session;
struct Next;

// A screen takes the session and returns the screen that comes next. One
// loop runs them, so a long session never deepens the stack.
using Screen = Next (*)(Session&);
struct Next {
    Screen screen = nullptr;  // nullptr: the program ends
};

class Speaker;

// The local date and time of day, with hundredths of a second.
struct LocalTime {
    int year = 2000, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, hundredths = 0;
    bool operator==(const LocalTime&) const = default;
};
using Clock = std::function<LocalTime()>;

struct Session {
    Session(Console& c, Speaker& s, Clock k) : console(c), speaker(s), clock(std::move(k)) {}

    Console& console;
    Speaker& speaker;
    Clock clock;

    CallsignParts parts;   // of the current search
    RegionNumber region = 0;  // kept from one search to the next
    std::int16_t county = 0;  // the last county answer
    int exit_status = 0;
};

// The hubs of the program.
Next main_menu(Session& session);
Next farewell(Session& session);

// Runs the screens from the main menu until the program ends; returns the
// exit status.
int run_program(Session& session);

}  // namespace tarven
