#include "app/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tarven {

FileBytes read_whole_fd(int fd, std::string_view name) {
    FileBytes out;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            out.error = std::string(name) + ": " + std::strerror(errno);
            out.bytes.clear();
            return out;
        }
        if (n == 0) break;
        out.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    out.ok = true;
    return out;
}

FileBytes read_whole_file(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        FileBytes out;
        out.error = path + ": " + std::strerror(errno);
        return out;
    }
    FileBytes out = read_whole_fd(fd, path);
    ::close(fd);
    return out;
}

}  // namespace tarven
