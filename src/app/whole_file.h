// Reading a whole file: its bytes, or why they cannot be read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace tarven {

// A whole file's bytes, or why it cannot be read ("NAME: reason", or
// "NAME:LINE: reason" for a bound passed).
struct FileBytes {
    bool ok = false;
    std::string bytes;
    std::string error;
    bool past_bound = false;  // refused for a bound of ReadBounds, not for an error of the system
};

// How much of a file may be read: its size, and the length of one of its
// lines (ended by LF, CR or CR LF; in UTF-16 with a byte-order mark, by
// those characters), both in bytes. A file past either is refused as soon
// as the read passes the bound, so memory never grows beyond it.
struct ReadBounds {
    std::uint64_t max_bytes = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t max_line = std::numeric_limits<std::uint64_t>::max();
};

FileBytes read_whole_file(const std::string& path, const ReadBounds& bounds = {});
// The same from an open descriptor (a pipe, standard input); `name` names
// it in the error.
FileBytes read_whole_fd(int fd, std::string_view name, const ReadBounds& bounds = {});

// A size for a message: "64 MiB", "1 KiB", or "1000 bytes".
std::string size_text(std::uint64_t bytes);

}  // namespace tarven
