// The answer parsers over arbitrary lines (the rules' room alone).
#include "fuzz/targets.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "text/text.h"

namespace tarven::fuzz {

namespace {

std::string_view as_text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace

int text_answer(const std::uint8_t* data, std::size_t size) {
    const std::string_view line = as_text(data, size);
    const TextAnswer answer = parse_text_answer(line);
    if (!answer.ok) return 0;
    check(answer.text.size() <= line.size(), "answer longer than its line");
    check(answer.text.empty() || line.find(answer.text) != std::string_view::npos,
          "answer is not a piece of its line");
    // Inside quotes a comma or a trailing space may belong to the answer, so the two checks below
    // cover only unquoted lines. The npos test comes first because a line of nothing but spaces
    // and tabs has no character to index.
    const bool quoted = line.find_first_not_of(" \t") != std::string_view::npos &&
                        line[line.find_first_not_of(" \t")] == '"';
    if (!quoted) {
        check(answer.text.find(',') == std::string::npos, "unquoted answer holds a comma");
        check(answer.text.empty() || answer.text.back() != ' ',
              "unquoted answer ends in a space");
    }
    return 0;
}

int number_answer(const std::uint8_t* data, std::size_t size) {
    const std::string_view line = as_text(data, size);
    const NumberAnswer answer = parse_number_answer(line);
    // A plain optionally signed decimal integer must read as itself.
    std::size_t i = 0;
    while (i < line.size() && is_blank(line[i])) ++i;
    std::size_t j = line.size();
    while (j > i && is_blank(line[j - 1])) --j;
    const std::string_view core = line.substr(i, j - i);
    // At most 11 characters, so the value fits a 64-bit long, and strtol clamps it where long has
    // 32 bits. A sign counts only in first place: "-12" is plain, "1-2" is not, and a lone "-"
    // fails the last test for want of a digit.
    const bool plain = !core.empty() && core.size() < 12 &&
                       core.find_first_not_of("0123456789", core[0] == '-' || core[0] == '+' ? 1 : 0) ==
                           std::string_view::npos &&
                       core.find_first_of("0123456789") != std::string_view::npos;
    if (plain) {
        // strtol reads up to a terminating null, which a view does not promise, hence the copy.
        const long value = std::strtol(std::string(core).c_str(), nullptr, 10);
        // Both ends are in range: -32768 must read as itself, 32768 as overflow.
        if (value >= -32768 && value <= 32767) {
            check(answer.status == NumberAnswer::Status::ok && answer.value == value, "integer misread");
        } else {
            check(answer.status == NumberAnswer::Status::overflow, "integer out of range not overflow");
        }
    }
    // A line of blanks alone, or an empty one, is accepted as zero rather than refused.
    if (core.empty()) check(answer.status == NumberAnswer::Status::ok && answer.value == 0, "blank is not 0");
    return 0;
}

}  // namespace tarven::fuzz
