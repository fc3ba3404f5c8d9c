/*
 * Opens /dev/null on whichever of descriptors 0 to 2 are closed, so that no file opened later
 * lands there. The queries read g_closed, so they mean something only after
 * secure_standard_descriptors has run.
 */
#include "app/files.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tarven {

namespace {

std::array<bool, 3> g_closed = {false, false, false};

}  // namespace

void secure_standard_descriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        g_closed[static_cast<std::size_t>(fd)] = true;
        // The lower descriptors are open: this one is the lowest free.
        const int null = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        // Already equal to fd when the lowest free descriptor was taken.
        if (null >= 0 && null != fd) {
            ::dup2(null, fd);
            ::close(null);
        }
    }
}

bool standard_input_usable() { return !g_closed[0]; }
bool standard_output_usable() { return !g_closed[1]; }
bool standard_error_usable() { return !g_closed[2]; }

}  // namespace tarven
