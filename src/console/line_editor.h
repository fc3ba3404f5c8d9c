// The line typed at a prompt as a state machine: the line, the editing
// position and the insert mode. A key goes in, an effect comes out; the
// console draws the line and acts on the effect.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "console/console.h"

namespace tarven {

class LineEditor {
public:
    enum class Effect : std::uint8_t {
        none,         // nothing changed
        edited,       // the line, the position or the mode changed
        refused,      // the key was refused: ring the bell
        entered,      // Enter: the line is complete
        interrupted,  // Ctrl+C: the program ends
        input_ended,  // no more keys will come
    };

    Effect press(const Key& key);

    const std::string& line() const { return line_; }
    // Where the next character goes, 0..line().size().
    std::size_t position() const { return position_; }
    // True while typed characters are inserted; false while they overwrite.
    bool insert_mode() const { return insert_mode_; }

private:
    Effect type(unsigned char byte);

    std::string line_;
    std::size_t position_ = 0;
    bool insert_mode_ = true;
};

}  // namespace tarven
