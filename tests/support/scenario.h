// The whole program over a scripted terminal: keys in, screens out.
#pragma once

#include <string>
#include <vector>

#include "app/music.h"
#include "app/session.h"
#include "console/scripted_terminal.h"

namespace tarven::testing {

// Records what the farewell plays instead of sounding it.
class RecordingSpeaker final : public Speaker {
public:
    bool play(const std::vector<ToneEvent>& events, const std::function<bool()>& interrupted) override {
        played.insert(played.end(), events.begin(), events.end());
        ++calls;
        return !interrupted();
    }
    std::vector<ToneEvent> played;
    int calls = 0;
};

// A screen's row as text, trailing blanks removed.
std::string row_of(const ScreenModel& screen, int row);
// A row's colours, one hex digit per cell ('.' for a blank), trailing blanks removed.
std::string colours_of(const ScreenModel& screen, int row);
// The rows from..to, each trimmed, joined with '\n'.
std::string rows_of(const ScreenModel& screen, int from, int to);

struct Scenario {
    ScriptedTerminal terminal;
    Console console{terminal};
    RecordingSpeaker speaker;
    LocalTime time{2026, 12, 23, 10, 5, 9, 20};
    Session session{console, speaker, [this] { return time; }};

    Scenario& type(std::string_view text) { terminal.type(text); return *this; }
    Scenario& press(Key::Kind kind) { terminal.press(kind); return *this; }
    Scenario& mark(std::string name) { terminal.mark(std::move(name)); return *this; }

    // Runs the program from the main menu until it ends; the exit status.
    // With the script used up, the program ends as on a closed terminal.
    int run() { return run_program(session); }
    // Runs from another screen than the main menu.
    int run_from(Screen first);

    const ScreenModel& screen() const { return console.screen(); }
    const ScreenModel& at(const std::string& mark) const { return terminal.at_mark(mark); }
    std::string row(int r) const { return row_of(screen(), r); }
    std::string colours(int r) const { return colours_of(screen(), r); }
    std::string rows(int from, int to) const { return rows_of(screen(), from, to); }
};

}  // namespace tarven::testing
