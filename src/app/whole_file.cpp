/*
 * Reads a descriptor to its end into memory, in blocks of 64 KiB, and gives up as soon as the
 * input passes a bound on its size or on one line. The path form opens the file, hands it to
 * read_whole_fd and closes it; a caller of read_whole_fd keeps its own descriptor open. A
 * LineTracker follows the same bytes from block to block, so that a refusal can name the line it
 * happened in.
 */
#include "app/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "text/text.h"

namespace tarven {

namespace {

// The line the bytes read so far end in, and how long it is: line ends
// are LF, CR and CR LF, in units of one byte or, after a UTF-16 byte-order
// mark, of two.
class LineTracker {
public:
    // False, where it stops, when a line grows longer than `max_line`.
    bool take(std::string_view bytes, std::uint64_t max_line) {
        for (char c : bytes) {
            take(static_cast<unsigned char>(c));
            if (length_ > max_line) return false;
        }
        return true;
    }
    std::uint64_t line() const { return line_; }
    std::uint64_t length() const { return length_; }

private:
    void take(unsigned char b) {
        ++seen_;
        if (seen_ <= 2) {
            head_[seen_ - 1] = b;
            // The mark is known only at its second byte, when the first has already been counted
            // as text; hence the length set back to 0.
            if (seen_ == 2 && ((head_[0] == 0xFF && head_[1] == 0xFE) || (head_[0] == 0xFE && head_[1] == 0xFF))) {
                width_ = 2;
                little_ = head_[0] == 0xFF;
                length_ = 0;  // the mark is no part of the line
                return;
            }
        }
        unsigned unit = b;
        if (width_ == 2) {
            if ((seen_ & 1) == 1) {  // the first byte of a unit: counted with the second
                first_ = b;
                return;
            }
            unit = little_ ? (first_ | (b << 8)) : ((first_ << 8) | b);
        }
        if (unit == '\n') {
            // The CR of a CR LF has already counted the line, even when the two came in different
            // blocks.
            if (!after_cr_) ++line_;
            after_cr_ = false;
            length_ = 0;
            return;
        }
        if (unit == '\r') {
            ++line_;
            after_cr_ = true;
            length_ = 0;
            return;
        }
        after_cr_ = false;
        length_ += width_;
    }

    std::uint64_t seen_ = 0;
    unsigned char head_[2] = {};
    unsigned width_ = 1;
    bool little_ = false;
    unsigned first_ = 0;
    bool after_cr_ = false;
    std::uint64_t line_ = 1;
    std::uint64_t length_ = 0;
};

}  // namespace

std::string size_text(std::uint64_t bytes) {
    constexpr const char* kUnits[] = {"KiB", "MiB", "GiB"};
    std::string unit = "bytes";
    for (const char* u : kUnits) {
        // Goes up a unit only while nothing is lost: 65536 becomes "64 KiB", 1536 stays "1536
        // bytes".
        if (bytes < 1024 || bytes % 1024 != 0) break;
        bytes /= 1024;
        unit = u;
    }
    return std::to_string(bytes) + " " + unit;
}

FileBytes read_whole_fd(int fd, std::string_view name, const ReadBounds& bounds) {
    FileBytes out;
    char buffer[1 << 16];
    LineTracker lines;
    const bool tracking = bounds.max_line != ReadBounds{}.max_line ||
                          bounds.max_bytes != ReadBounds{}.max_bytes;  // for the line a refusal names
    const auto refuse = [&](const std::string& why) {
        out.error = visible_text(name) + ":" + std::to_string(lines.line()) + ": " + why;
        out.bytes.clear();
        out.bytes.shrink_to_fit();
        out.past_bound = true;
        return out;
    };
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            out.error = visible_text(name) + ": " + std::strerror(errno);
            out.bytes.clear();
            return out;
        }
        if (n == 0) break;
        std::string_view got(buffer, static_cast<std::size_t>(n));
        // Cannot wrap, since no more than max_bytes is ever kept. A file of exactly that size
        // passes: room is 0, but the next read returns 0.
        const std::uint64_t room = bounds.max_bytes - out.bytes.size();
        const bool larger = got.size() > room;
        if (larger) got = got.substr(0, static_cast<std::size_t>(room));
        // Looks at the part within the size bound first, so a line too long there is reported
        // before the size is.
        if (tracking && !lines.take(got, bounds.max_line))
            return refuse("a line is longer than " + size_text(bounds.max_line));
        if (larger) return refuse("the file is larger than " + size_text(bounds.max_bytes));
        out.bytes.append(got);
    }
    out.ok = true;
    return out;
}

FileBytes read_whole_file(const std::string& path, const ReadBounds& bounds) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        FileBytes out;
        out.error = visible_text(path) + ": " + std::strerror(errno);
        return out;
    }
    FileBytes out = read_whole_fd(fd, path, bounds);
    ::close(fd);
    return out;
}

}  // namespace tarven
