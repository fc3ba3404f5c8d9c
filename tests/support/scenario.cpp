#include "support/scenario.h"

#include <pthread.h>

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
    const int created = pthread_create(&thread, &attr, run, const_cast<std::function<void()>*>(&body));
    pthread_attr_destroy(&attr);
    if (created != 0) throw std::runtime_error("cannot start a thread");
    pthread_join(thread, nullptr);
}

std::string row_of(const ScreenModel& screen, int row) {
    std::string text = screen.row_text(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string colours_of(const ScreenModel& screen, int row) {
    std::string text;
    for (int c = 1; c <= kColumns; ++c) {
        const Cell& cell = screen.at(row, c);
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
    return trimmed(std::string(prompt) + std::string(answer));
}

std::string result_line(RegionNumber region) {
    return "The Euro Region is:  " + std::to_string(region) + " , " + std::string(region_name(region));
}

std::string result_and_question(RegionNumber region) {
    return result_line(region) + "\n\n" + kAnotherSearch;
}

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
    s.type(keys).mark("end").type("n\n");
    const int status = s.run_from(rule);
    return {status, s.session.region, s.session.parts, s.at("end")};
}

int Scenario::run_from(Screen first) { return run_screens(session, first); }

}  // namespace tarven::testing
