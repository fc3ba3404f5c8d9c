/*
 * Wraps the request for a larger terminal at blanks into lines no wider than the given columns,
 * and keeps at most as many lines as there are rows.
 */
#include <string>
#include <vector>

#include "console/curses_terminal.h"

namespace tarven {

std::vector<std::string> too_small_notice(int columns, int rows) {
    const std::string text = "TARVEN Tool needs a terminal of at least " + std::to_string(kColumns) + "x" +
                             std::to_string(kMinRows) + " - please enlarge it (now " + std::to_string(columns) +
                             "x" + std::to_string(rows) + ")";
    std::vector<std::string> lines;
    // With a width of 0 the cutting loop below would never shorten a word; a negative size would
    // become huge as size_t.
    if (columns <= 0 || rows <= 0) return lines;
    const auto width = static_cast<std::size_t>(columns);
    std::string line;
    std::size_t at = 0;
    while (at < text.size() && lines.size() < static_cast<std::size_t>(rows)) {
        const std::size_t space = text.find(' ', at);
        std::string word = text.substr(at, space == std::string::npos ? std::string::npos : space - at);
        at = space == std::string::npos ? text.size() : space + 1;
        // A word longer than a whole line is cut where the line ends.
        while (word.size() > width) {
            if (!line.empty()) {
                lines.push_back(line);
                line.clear();
            }
            lines.push_back(word.substr(0, width));
            word.erase(0, width);
        }
        if (word.empty()) continue;
        // At width 10, "TARVEN" and "Tool" need 6 + 1 + 4 = 11, so "Tool" starts a new line, which
        // "needs" fills to exactly 10.
        if (line.empty()) {
            line = word;
        } else if (line.size() + 1 + word.size() <= width) {
            line += ' ';
            line += word;
        } else {
            lines.push_back(line);
            line = word;
        }
    }
    if (!line.empty()) lines.push_back(line);
    // The loop checks the rows only between words, so the pieces of a cut word or the last line
    // can exceed them.
    if (lines.size() > static_cast<std::size_t>(rows)) lines.resize(static_cast<std::size_t>(rows));
    return lines;
}

}  // namespace tarven
