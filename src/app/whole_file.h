// Reading a whole file: its bytes, or why they cannot be read.
#pragma once

#include <string>
#include <string_view>

namespace tarven {

// A whole file's bytes, or why it cannot be read ("NAME: reason").
struct FileBytes {
    bool ok = false;
    std::string bytes;
    std::string error;
};
FileBytes read_whole_file(const std::string& path);
// The same from an open descriptor (a pipe, standard input); `name` names
// it in the error.
FileBytes read_whole_fd(int fd, std::string_view name);

}  // namespace tarven
