// Lines from a file descriptor, read in blocks, in constant memory. Before
// it would wait for input that has not come yet, the reader says so, so a
// front end can first write what it holds: a script that writes a line and
// waits for its answer gets it.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace tarven {

// The longest line --batch takes: a typed line holds no more.
constexpr std::size_t kMaxBatchLine = 4096;

class LineReader {
public:
    // `idle` is called before each read that would have to wait; when it
    // gives false the reading stops as at the end of the input. It may be
    // empty.
    explicit LineReader(int fd, std::function<bool()> idle = {});

    // The next line without its "\n"; false at the end of the input. A line
    // longer than kMaxBatchLine, however its bytes arrive, is `too_long` and
    // comes empty: its bytes are not kept.
    bool next(std::string_view& line, bool& too_long);

    // The error that ended the input, or 0.
    int error() const { return error_; }

private:
    // True when a read would not wait: input is there, or it has ended.
    bool input_waiting() const;
    // Reads what is there into the buffer's free end; false at the end.
    void fill();

    int fd_;
    std::function<bool()> idle_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0, end_ = 0;
    std::size_t scanned_ = 0;  // bytes after begin_ known to hold no "\n"
    bool skipping_ = false;    // within a line already too long
    bool eof_ = false;
    int error_ = 0;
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
