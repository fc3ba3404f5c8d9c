// Replays a driver script's keys through the program over the scripted
// terminal and costs every screen it presents as a renderer would that
// repaints every cell each time:
//   cursor home ESC[H (3 bytes), then the 2000 cells row by row (the
//   terminal's auto-margin carries on to the next row), each cell's
//   character as UTF-8, preceded by a foreground SGR ESC[3Nm or ESC[9Nm
//   (5 bytes) for the first cell and whenever the colour changes; then the
//   cursor's place ESC[r;cH and its visibility ESC[?25h or ESC[?25l; a bell
//   costs one byte.
// It also counts the visible characters that appear: each non-blank cell
// that differs from the same cell of the screen presented before, which is
// the least any renderer has to write.
//
//   replay SCRIPT   prints presents=, keys=, naive_bytes=, visible_chars=
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "sound/sound.h"
#include "screens/screens.h"
#include "text/cp850.h"
#include "console/scripted_terminal.h"

namespace {

using namespace tarven;

std::size_t utf8_length(wchar_t ch) {
    return ch < 0x80 ? 1 : ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4;
}

long repaint_bytes(const ScreenModel& model) {
    long bytes = 3;  // ESC [ H
    int colour = -1;
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kColumns; ++c) {
            const Cell& cell = model.at(r, c);
            if (cell.colour != colour) {
                colour = cell.colour;
                bytes += 5;  // ESC [ 3n m  or  ESC [ 9n m
            }
            bytes += static_cast<long>(utf8_length(cp850_to_wide(cell.ch)));
        }
    }
    const int row = model.row, column = std::min(model.column, kColumns);
    bytes += static_cast<long>(std::to_string(row).size() + std::to_string(column).size()) + 4;
    bytes += 6;  // ESC [ ? 25 h|l
    return bytes;
}

// The scripted twin supplies the keys; every present is costed on the way.
class CostingTerminal final : public Terminal {
public:
    explicit CostingTerminal(ScriptedTerminal& keys) : keys_(keys) {}

    void present(const ScreenModel& model) override {
        ++presents;
        naive_bytes += repaint_bytes(model);
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kColumns; ++c) {
                const Cell& now = model.at(r, c);
                if (now.ch != ' ' && !(now == last_.at(r, c))) ++visible_chars;
            }
        last_ = model;
        keys_.present(model);
    }
    Key read_key() override { return keys_.read_key(); }
    bool interrupt_pending() override { return keys_.interrupt_pending(); }
    bool input_lost() override { return keys_.input_lost(); }
    void bell() override {
        ++naive_bytes;
        keys_.bell();
    }

    long presents = 0;
    long naive_bytes = 0;
    long visible_chars = 0;

private:
    ScriptedTerminal& keys_;
    ScreenModel last_;
};

// The bytes the script types, as the keys the terminal decodes them into.
void queue_keys(const std::string& path, ScriptedTerminal& keys) {
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        line = line.substr(first);
        if (line.rfind("send ", 0) != 0 && line.rfind("key ", 0) != 0) continue;
        std::string text = line.substr(line.find(' ') + 1);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
        for (std::size_t i = 0; i < text.size(); ++i) {
            char ch = text[i];
            if (ch == '\\' && i + 1 < text.size()) {
                const char e = text[++i];
                if (e == 'r' || e == 'n') ch = '\r';
                else if (e == 'x' && i + 2 < text.size()) {
                    ch = static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
                    i += 2;
                } else ch = e;
            }
            if (ch == '\r') keys.press(Key::Kind::enter);
            else if (ch == 0x7F || ch == 0x08) keys.press(Key::Kind::backspace);
            else keys.press(Key::character(static_cast<unsigned char>(ch)));
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: replay SCRIPT\n");
        return 2;
    }
    ScriptedTerminal keys;
    queue_keys(argv[1], keys);
    const std::size_t typed = keys.keys_left();
    CostingTerminal terminal(keys);
    Console console(terminal);
    SilentSpeaker speaker;
    Session session{console, speaker, [] { return LocalTime{2024, 1, 2, 3, 4, 5, 0}; }};
    const int status = run_program(session);
    std::printf("presents=%ld keys=%zu keys_left=%zu status=%d naive_bytes=%ld visible_chars=%ld\n",
                terminal.presents, typed, keys.keys_left(), status, terminal.naive_bytes,
                terminal.visible_chars);
    return status == 0 && keys.keys_left() == 0 ? 0 : 1;
}
