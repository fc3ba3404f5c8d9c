/*
 * Opens one input for reading, or takes up standard input or a descriptor the caller already
 * holds, and closes only what it opened itself.
 */
#include "app/files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace tarven {

InputFile::~InputFile() {
    if (owned_ && fd_ >= 0) ::close(fd_);
}

bool InputFile::open(const std::string& operand, std::string& error) {
    if (operand == "-") {
        if (!standard_input_usable()) {
            error = "closed";
            return false;
        }
        fd_ = STDIN_FILENO;
        return true;
    }
    fd_ = ::open(operand.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        error = std::strerror(errno);
        return false;
    }
    // Set before the directory check, so that the destructor also closes a descriptor which that
    // check turns down.
    owned_ = true;
    struct stat st{};
    // A directory opens read-only without complaint and only a read would fail, so it is refused
    // here.
    if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
        error = std::strerror(EISDIR);
        return false;
    }
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
    return true;
}

bool InputFile::use(int fd, std::string& error) {
    if (fd == STDIN_FILENO && !standard_input_usable()) {
        error = "closed";
        return false;
    }
    fd_ = fd;
    return true;
}

}  // namespace tarven
