// The whole program over a scripted terminal: keys in, screens out.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sound/sound.h"
#include "screens/screens.h"
#include "console/scripted_terminal.h"
#include "regions/regions.h"
#include "rules/rules.h"
#include "search/search.h"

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
// The lowest non-empty row of a screen.
std::string last_line(const ScreenModel& screen);

// `text` without its trailing blanks, as a row shows it.
std::string trimmed(std::string_view text);
// A prompt's row after `answer` was typed, as `row_of` shows it.
std::string answered(std::string_view prompt, std::string_view answer);

// The question that ends every search.
inline constexpr const char* kAnotherSearch = "Another Search? (y/n):";
// The main menu's row 4, as `row_of` shows it.
inline constexpr const char* kMenuSearchRow = "       1 - ER Search";
// The result line of a search: "The Euro Region is:  N , Name".
std::string result_line(RegionNumber region);
// The result line, the empty row and the closing question, as `rows_of` shows them.
std::string result_and_question(RegionNumber region);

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

// The rows from `n` rows above the cursor down to the cursor's row.
std::string last_rows(const Scenario& s, int n);

// A scenario that has run `rule` alone for `call` ("" for rules that do not
// read it) with `keys` typed: the screen starts at row 1, and the run ends
// where the script does, so the next question is on the cursor's row.
struct RuleRun : Scenario {
    RuleRun(Screen rule, std::string_view call, std::string_view keys = "");
    int status = 0;
};

// The region `rule_outcome` starts with, so a rule that sets none shows.
inline constexpr RegionNumber kUntouched = -7;

// How a rule run alone ended.
struct RuleOutcome {
    int status;
    RegionNumber region;  // kUntouched when the rule set none
    CallsignParts parts;
    ScreenModel end;      // when the program next waits after the keys
};

// Runs `rule` alone for `call` with `keys` typed, then answers "n" (the farewell).
RuleOutcome rule_outcome(Screen rule, std::string_view call, std::string_view keys = "");

// --- A rule's table, decided without a screen --------------------------------
// The entries take the shape of the rules' unit table, so that one can move
// there as it stands.

// What a rule must decide. `line` is the verdict's first line (empty: none).
struct Decision {
    Verdict::Kind kind;
    RegionNumber region = kNoRegion;
    std::string line = {};
    Retry retry = Retry::prompt;
    Ending ending = Ending::another_search;
    bool bell = false;
};
Decision placed(RegionNumber region);
Decision asks();
Decision refused(std::string_view line, Retry retry, bool bell = false);
Decision declined(std::string_view line, Ending ending = Ending::another_search);

struct TableEntry {
    std::string call;
    std::optional<std::string> answer;  // typed; none: the callsign alone
    Decision expected;
};

// Decides every entry with `rule`: the callsign alone, then, when it asks
// and an answer is given, that answer read as its question reads it.
void expect_table(RuleId rule, const std::vector<TableEntry>& entries);

// --- Dialogues as tables -----------------------------------------------------

// Keys typed, then what the screen shows when the program next waits.
struct Shows {
    std::string keys = {};
    int from = 1;          // the first row of `rows`
    std::string rows = {};  // rows `from`.. as `rows_of` shows them; empty: not read
    int row = 0;           // the cursor's row and column; 0: not read
    int column = 0;
    std::vector<std::pair<int, char>> colours = {};  // rows whose every non-blank cell shows
                                                     // this colour (a hex digit, as `colours_of`)
    std::vector<std::pair<int, std::string>> starts = {};  // rows that start so, trailing blanks kept
};

// A dialogue from the main menu, or from a rule alone for `call`.
struct Dialogue {
    const char* name = "";
    std::vector<Shows> steps = {};
    Screen rule = nullptr;              // nullptr: from the main menu
    std::string call = {};              // a rule run alone: its callsign
    std::string then = {};              // keys typed after the last step
    std::optional<int> status = {};     // the exit status
    std::optional<RegionNumber> region = {};  // the search's region at the end
    int bells = -1;                     // the bells rung; -1: not counted
};
void PrintTo(const Dialogue& d, std::ostream* os);

// Runs `d` (the session's region starts as kUntouched) and checks every step.
void expect_dialogue(const Dialogue& d);

// A test name of `name`: its letters and digits, the rest as '_'.
std::string test_name(std::string_view name);

// Runs `body` on a thread with a stack of `bytes`, so that a recursion the
// main thread's 8 MiB would hide overflows and fails the test.
void run_on_small_stack(const std::function<void()>& body, std::size_t bytes = 256 * 1024);

}  // namespace tarven::testing
