// The text report's layout: styles painted as terminal escape sequences
// (or left plain), and words wrapped into lines that fit a terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarven {

// Lists and long reasons wrap here, a little inside kReportWidth.
inline constexpr std::size_t kTextWidth = 78;

// How a piece of text looks on a terminal.
struct Style {
    int colour = -1;  // a code page colour number; -1 the terminal's own
    bool bold = false;
    bool dim = false;
};
inline constexpr Style kPlain{};
inline constexpr Style kDim{-1, false, true};
inline constexpr Style kBold{-1, true, false};

// On a light background: the xterm 256-colour number of a darker shade of
// a code page colour's hue, readable at 3:1 or more on xterm's white (and
// light grey) background; -1 for a number that is none.
int light_background_shade(int colour);

// Text with the terminal's look of a style, or as it is; on a light
// background the colours in their darker shades.
class Painter {
public:
    explicit Painter(bool colour, bool light = false) : colour_(colour), light_(light) {}
    std::string operator()(std::string_view text, Style style) const;

private:
    bool colour_;
    bool light_;
};

// A word of a wrapped line: its text, shown in its style, then `tail`
// (a comma) in the plain style.
struct TextPiece {
    std::string text;
    Style style = kPlain;
    std::string_view tail = {};
};

// Columns a UTF-8 text takes: one a character.
std::size_t width_of(std::string_view text);

// Pieces, a blank before each, into lines of at most kTextWidth columns:
// `first` opens the first line, `indent` the others.
void append_wrapped(std::string& out, const std::vector<TextPiece>& pieces, std::string_view first,
                    std::string_view indent, const Painter& paint);

// Items as a list: a comma after each but the last.
std::vector<TextPiece> listed(std::vector<TextPiece> items);

// The words of a text, each a piece.
std::vector<TextPiece> words_of(std::string_view text);

// "1 contact", "2 contacts".
std::string count_text(std::size_t n, std::string_view one, std::string_view many);

}  // namespace tarven
