#include "support/scenario.h"

namespace tarven::testing {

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

int Scenario::run_from(Screen first) {
    try {
        for (Next next{first}; next.screen != nullptr;) next = next.screen(session);
    } catch (const ProgramEnd& end) {
        return end.status;
    }
    return session.exit_status;
}

}  // namespace tarven::testing
