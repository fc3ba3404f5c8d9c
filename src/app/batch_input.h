// Lines from an input, read in blocks, in constant memory. The reading is
// the input's own (InputSource: errors, a failed output, the front end's
// turn to write before the input would wait); this only cuts lines.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "adif/adif_reader.h"

namespace tarven {

// The longest line --batch takes: a typed line holds no more.
constexpr std::size_t kMaxBatchLine = 4096;

class LineReader {
public:
    explicit LineReader(ByteSource& source);

    // The next line without its "\n"; false at the end of the input. A line
    // longer than kMaxBatchLine, however its bytes arrive, is `too_long` and
    // comes empty: its bytes are not kept.
    bool next(std::string_view& line, bool& too_long);

    // The error that ended the input, or 0.
    int error() const { return source_.error(); }

private:
    // Reads what is there into the buffer's free end.
    void fill();

    ByteSource& source_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0, end_ = 0;
    std::size_t scanned_ = 0;  // bytes after begin_ known to hold no "\n"
    bool skipping_ = false;    // within a line already too long
    bool eof_ = false;
};

}  // namespace tarven

namespace tarven {

// The longest call or answer a batch line may give: a typed field holds no
// more.
constexpr std::size_t kMaxBatchField = 255;

// A batch line taken apart: nothing to do (blank, a comment), a call with
// its answer, or why it cannot be used.
struct BatchLine {
    enum class Kind { skip, call, bad } kind = Kind::skip;
    std::string_view call;
    std::optional<std::string_view> answer;
    const char* why = "";
};

// The call is the line's first word, the answer all that follows its
// blanks; a "\r" before the line end is left out.
BatchLine split_batch_line(std::string_view line, bool too_long);

}  // namespace tarven
