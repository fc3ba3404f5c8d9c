// The interactive program: the state every screen shares, how screens hand
// over to each other, and the screens themselves. Only this room names
// screens; everything they decide comes from the rooms below.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "console/console.h"
#include "regions/regions.h"
#include "rules/rules.h"
#include "search/search.h"
#include "sound/sound.h"

namespace tarven {

struct Session;
struct Next;

// A screen takes the session and returns the screen that comes next. One
// loop runs them, so a long session never deepens the stack.
using Screen = Next (*)(Session&);
struct Next {
    Screen screen = nullptr;  // nullptr: the program ends
};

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

    CallsignParts parts;               // of the current search
    RegionNumber region = kNoRegion;   // kept from one search to the next
    std::int16_t county = 0;           // the last county answer
    int exit_status = 0;
};

// The hubs of the program.
Next main_menu(Session& session);
Next farewell(Session& session);

// "ER Lookup": one region by its number, or the colour-coded list of all.
Next region_lookup(Session& session);

// "Euro-Region Search": reads the callsign and routes it.
Next region_search(Session& session);

// The endings of a search.
Next show_result(Session& session);         // result line, then ask_another_search
Next ask_another_search(Session& session);  // "Another Search? (y/n): "
Next reject_not_eu(Session& session);       // not a member state; try again?
Next warn_bad_callsign(Session& session);   // clear screen, warning, any key

// Turns a rule's verdicts into its dialogue: the opening, the question and
// its retries, and the ending.
Next run_rule(Session& session, const Rule& rule);

// Each country rule as the screen that enters it, by its name.
template <RuleId id>
Next enter_rule(Session& session) {
    return run_rule(session, rule_for(id));
}
inline constexpr Screen rule_italy = enter_rule<RuleId::italy>;
inline constexpr Screen rule_france = enter_rule<RuleId::france>;
inline constexpr Screen rule_germany = enter_rule<RuleId::germany>;
inline constexpr Screen rule_former_gdr = enter_rule<RuleId::former_gdr>;
inline constexpr Screen rule_spain = enter_rule<RuleId::spain>;
inline constexpr Screen rule_portugal = enter_rule<RuleId::portugal>;
inline constexpr Screen rule_belgium = enter_rule<RuleId::belgium>;
inline constexpr Screen rule_netherlands = enter_rule<RuleId::netherlands>;
inline constexpr Screen rule_netherlands_pj = enter_rule<RuleId::netherlands_pj>;
inline constexpr Screen rule_netherlands_p4 = enter_rule<RuleId::netherlands_p4>;
inline constexpr Screen rule_england = enter_rule<RuleId::england>;
inline constexpr Screen rule_scotland = enter_rule<RuleId::scotland>;
inline constexpr Screen rule_wales = enter_rule<RuleId::wales>;
inline constexpr Screen rule_ireland = enter_rule<RuleId::ireland>;
inline constexpr Screen rule_denmark = enter_rule<RuleId::denmark>;
inline constexpr Screen rule_finland = enter_rule<RuleId::finland>;
inline constexpr Screen rule_sweden = enter_rule<RuleId::sweden>;
inline constexpr Screen rule_estonia = enter_rule<RuleId::estonia>;
inline constexpr Screen rule_latvia = enter_rule<RuleId::latvia>;
inline constexpr Screen rule_lithuania = enter_rule<RuleId::lithuania>;
inline constexpr Screen rule_austria = enter_rule<RuleId::austria>;
inline constexpr Screen rule_hungary = enter_rule<RuleId::hungary>;
inline constexpr Screen rule_slovenia = enter_rule<RuleId::slovenia>;
inline constexpr Screen rule_greece = enter_rule<RuleId::greece>;
inline constexpr Screen rule_cyprus = enter_rule<RuleId::cyprus>;
inline constexpr Screen rule_malta = enter_rule<RuleId::malta>;
inline constexpr Screen rule_romania = enter_rule<RuleId::romania>;
inline constexpr Screen rule_bulgaria = enter_rule<RuleId::bulgaria>;
inline constexpr Screen rule_poland = enter_rule<RuleId::poland>;
inline constexpr Screen rule_czech = enter_rule<RuleId::czech>;
inline constexpr Screen rule_slovakia = enter_rule<RuleId::slovakia>;

// Runs the screens from `first` until the program ends and returns its exit
// status. `on_step`, when given, is called before each screen.
int run_screens(Session& session, Screen first, const std::function<void()>& on_step = {});

// Runs the program from the main menu.
int run_program(Session& session);

// The farewell's time taken to the nearest second: 50 hundredths or more
// count as one more second, carried on to the minutes, hours and, past
// midnight, the date.
LocalTime round_to_second(LocalTime time);
std::string format_date(const LocalTime& time);  // mm-dd-yyyy
std::string format_time(const LocalTime& time);  // hh:mm:ss

}  // namespace tarven
