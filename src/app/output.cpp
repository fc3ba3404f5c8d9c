/*
 * Text goes through stdio's buffer, so a failed write may surface only at the final flush, which
 * settles the exit status.
 */
#include "app/output.h"

#include <cerrno>
#include <cstring>

#include "app/options.h"

namespace tarven {

bool write_text(std::FILE* out, std::string_view text) {
    // Empty text succeeds: 0 == 0.
    return std::fwrite(text.data(), 1, text.size(), out) == text.size();
}

int finish_output(std::FILE* out, std::FILE* err, int status, int error) {
    // An earlier write's error flag can outlast its errno; clearing keeps a stale reason out of
    // the message.
    errno = 0;
    if (std::fflush(out) != 0 || std::ferror(out)) {
        if (error == 0) error = errno;
        if (error != 0) std::fprintf(err, "tarven: write error: %s\n", std::strerror(error));
        else std::fprintf(err, "tarven: write error\n");
        return kExitNotPlaced;
    }
    return status;
}

}  // namespace tarven
