/*
 * Plays scripted dialogues and rule tables and compares the results with what a test expects. All
 * keys are queued in the Scenario's terminal before the program starts, with marks between them,
 * and the run goes to its end in one call; the screens kept at the marks are examined only
 * afterwards. expect_table takes a shorter way and calls a rule's decide function with no terminal
 * at all. row_of cuts the padding for the other text helpers, so expected rows can be written
 * without it.
 */
#include "support/scenario.h"

#include <pthread.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace tarven::testing {

void run_on_small_stack(const std::function<void()>& body, std::size_t bytes) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, bytes);
    pthread_t thread;
    auto run = [](void* arg) -> void* {
        (*static_cast<const std::function<void()>*>(arg))();
        return nullptr;
    };
    // The thread gets only the address of `body`, which stays valid because the join below comes
    // before the return. The const_cast serves the void* parameter; the lambda casts back to
    // const.
    const int created = pthread_create(&thread, &attr, run, const_cast<std::function<void()>*>(&body));
    pthread_attr_destroy(&attr);
    if (created != 0) throw std::runtime_error("cannot start a thread");
    pthread_join(thread, nullptr);
}

std::string row_of(const ScreenModel& screen, int row) {
    std::string text = screen.row_text(row);
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text is
    // erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string colours_of(const ScreenModel& screen, int row) {
    std::string text;
    for (int c = 1; c <= kColumns; ++c) {
        const Cell& cell = screen.at(row, c);
        // A blank yields '.' whatever its colour; otherwise the low four bits choose the digit, so
        // colour 14 gives 'E'.
        text.push_back(cell.ch == ' ' ? '.' : "0123456789ABCDEF"[cell.colour & 15]);
    }
    text.erase(text.find_last_not_of('.') + 1);
    return text;
}

std::string rows_of(const ScreenModel& screen, int from, int to) {
    std::string text;
    for (int r = from; r <= to; ++r) {
        if (r > from) text.push_back('\n');
        text += row_of(screen, r);
    }
    return text;
}

std::string last_line(const ScreenModel& screen) {
    for (int r = kScrollRows; r >= 1; --r) {
        if (std::string text = row_of(screen, r); !text.empty()) return text;
    }
    return "";
}

std::string trimmed(std::string_view text) {
    return std::string(text.substr(0, text.find_last_not_of(' ') + 1));
}

std::string answered(std::string_view prompt, std::string_view answer) {
    // Trimmed after joining, so an empty answer also removes the prompt's own trailing blank.
    return trimmed(std::string(prompt) + std::string(answer));
}

std::string result_line(RegionNumber region) {
    return "The Euro Region is:  " + std::to_string(region) + " , " + std::string(region_name(region));
}

std::string result_and_question(RegionNumber region) {
    return result_line(region) + "\n\n" + kAnotherSearch;
}

// With n = 2 and the cursor on row 10 this gives rows 8 to 10, three in all.
std::string last_rows(const Scenario& s, int n) { return s.rows(s.screen().row - n, s.screen().row); }

RuleRun::RuleRun(Screen rule, std::string_view call, std::string_view keys) {
    session.parts = decompose(call);
    type(keys);
    status = run_from(rule);
}

RuleOutcome rule_outcome(Screen rule, std::string_view call, std::string_view keys) {
    Scenario s;
    s.session.region = kUntouched;
    s.session.parts = decompose(call);
    // The mark lies before the closing "n", so `end` is the screen before that answer.
    s.type(keys).mark("end").type("n\n");
    const int status = s.run_from(rule);
    return {status, s.session.region, s.session.parts, s.at("end")};
}

Decision placed(RegionNumber region) { return {Verdict::Kind::placed, region}; }
Decision asks() { return {Verdict::Kind::ask}; }
Decision refused(std::string_view line, Retry retry, bool bell) {
    return {Verdict::Kind::refused, kNoRegion, std::string(line), retry, Ending::another_search, bell};
}
Decision declined(std::string_view line, Ending ending) {
    return {Verdict::Kind::declined, kNoRegion, std::string(line), Retry::prompt, ending};
}

void expect_table(RuleId id, const std::vector<TableEntry>& entries) {
    const Rule& rule = rule_for(id);
    ASSERT_EQ(rule.id, id);
    for (const TableEntry& e : entries) {
        SCOPED_TRACE(e.call + (e.answer ? " answered '" + *e.answer + "'" : ""));
        const CallsignParts parts = decompose(e.call);
        // A null answer means none has been typed yet; an asking rule is then decided again with
        // the answer.
        Verdict v = rule.decide(parts, nullptr);
        if (e.answer) {
            ASSERT_EQ(v.kind, Verdict::Kind::ask) << "an answer for a rule that does not ask";
            const ReadAnswer read = read_answer(v.question.kind, *e.answer);
            ASSERT_TRUE(read.ok) << "the answer cannot be read";
            v = rule.decide(parts, &read.answer);
        }
        const Decision& want = e.expected;
        // ASSERT leaves the function, so a wrong kind also skips the remaining entries; the EXPECT
        // checks below let them go on.
        ASSERT_EQ(v.kind, want.kind);
        EXPECT_EQ(v.region, want.region);
        EXPECT_EQ(v.lines.empty() ? std::string_view() : v.lines[0], want.line);
        if (v.kind == Verdict::Kind::refused) {
            EXPECT_EQ(v.retry, want.retry);
            EXPECT_EQ(v.bell, want.bell);
        }
        if (v.kind == Verdict::Kind::declined) {
            EXPECT_EQ(v.ending, want.ending);
        }
    }
}

void PrintTo(const Dialogue& d, std::ostream* os) { *os << d.name; }

std::string test_name(std::string_view name) {
    std::string text(name);
    for (char& c : text) {
        // isalnum is undefined for negative values, hence the cast for bytes above 127. Different
        // names can become equal: "a b" and "a-b" both give "a_b".
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return text;
}

void expect_dialogue(const Dialogue& d) {
    Scenario s;
    s.session.region = kUntouched;
    if (d.rule) s.session.parts = decompose(d.call);
    for (std::size_t i = 0; i < d.steps.size(); ++i) s.type(d.steps[i].keys).mark(std::to_string(i));
    s.type(d.then);
    const int status = d.rule ? s.run_from(d.rule) : s.run();
    for (std::size_t i = 0; i < d.steps.size(); ++i) {
        const Shows& step = d.steps[i];
        SCOPED_TRACE("step " + std::to_string(i + 1) + ", after '" + step.keys + "'");
        const ScreenModel& screen = s.at(std::to_string(i));
        if (!step.rows.empty()) {
            // The last row follows from the line breaks: from 3 with two of them reads rows 3 to
            // 5.
            const int to = step.from + static_cast<int>(std::count(step.rows.begin(), step.rows.end(), '\n'));
            EXPECT_EQ(rows_of(screen, step.from, to), step.rows);
        }
        if (step.row != 0) {
            EXPECT_EQ(screen.row, step.row);
            EXPECT_EQ(screen.column, step.column);
        }
        for (const auto& [row, colour] : step.colours) {
            const std::string cells = colours_of(screen, row);
            // A row with no visible cell fails too, since it would show no colour at all.
            EXPECT_TRUE(!cells.empty() && cells.find_first_not_of(std::string{colour, '.'}) == std::string::npos)
                << "row " << row << ": " << cells;
        }
        for (const auto& [row, text] : step.starts) {
            EXPECT_EQ(screen.row_text(row).substr(0, text.size()), text) << "row " << row;
        }
    }
    if (d.status) {
        EXPECT_EQ(status, *d.status);
    }
    if (d.region) {
        EXPECT_EQ(s.session.region, *d.region);
    }
    if (d.bells >= 0) {
        EXPECT_EQ(s.terminal.bells(), d.bells);
    }
}

int Scenario::run_from(Screen first) { return run_screens(session, first); }

}  // namespace tarven::testing
