/*
 * Applies one key at a time to a line of bytes and reports the effect. press() handles the editing
 * keys itself and hands characters to type(); both keep the position between 0 and the line's
 * length, which the erasing and inserting rely on. Enter and Ctrl+C leave the text in place, so it
 * can still be read afterwards.
 */
#include "console/line_editor.h"

namespace tarven {

LineEditor::Effect LineEditor::type(unsigned char byte) {
    // A control code is never part of a line; a tab is kept (drawn as a blank).
    if ((byte < 0x20 && byte != '\t') || byte == 0x7F) return Effect::refused;
    // Overwriting keeps the length, so it works even on a full line; at the end of the line there
    // is nothing to overwrite and the byte is inserted.
    if (!insert_mode_ && position_ < line_.size()) {
        line_[position_++] = static_cast<char>(byte);
        return Effect::edited;
    }
    if (line_.size() >= kMaxLine) return Effect::refused;
    line_.insert(position_++, 1, static_cast<char>(byte));
    return Effect::edited;
}

LineEditor::Effect LineEditor::press(const Key& key) {
    using K = Key::Kind;
    switch (key.kind) {
    case K::character: return type(key.byte);
    case K::refused: return Effect::refused;
    case K::backspace:
        if (position_ == 0) return Effect::none;
        // With "abc" and position 2, the position drops to 1 first, then 'b' goes, leaving "ac".
        line_.erase(--position_, 1);
        return Effect::edited;
    case K::delete_char:
        if (position_ == line_.size()) return Effect::none;
        line_.erase(position_, 1);
        return Effect::edited;
    case K::left:
        if (position_ == 0) return Effect::none;
        --position_;
        return Effect::edited;
    case K::right:
        if (position_ == line_.size()) return Effect::none;
        ++position_;
        return Effect::edited;
    case K::home:
        if (position_ == 0) return Effect::none;
        position_ = 0;
        return Effect::edited;
    case K::end:
        if (position_ == line_.size()) return Effect::none;
        position_ = line_.size();
        return Effect::edited;
    case K::insert:
        insert_mode_ = !insert_mode_;
        return Effect::edited;
    case K::enter:
        position_ = line_.size();
        return Effect::entered;
    case K::interrupt:
        position_ = line_.size();
        return Effect::interrupted;
    case K::end_of_input: return Effect::input_ended;
    case K::other:
    case K::suspend:
    case K::redraw: return Effect::none;
    }
    return Effect::none;
}

}  // namespace tarven
