/*
 * Feeds the bytes of a descriptor to a log's reader and decides when the input has ended. A failed
 * output or an idle callback that returns false ends it early. For a log that is also the file to
 * be replaced, watch() records which file it is; read() then looks again at each end of file for
 * records added meanwhile, and unchanged() gives the last word before the replacement. Both
 * compare the file's size with offset_, the count of bytes read so far.
 */
#include "app/files.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace tarven {

// The identity is taken from the open descriptor, not from the path, so a file swapped in at the
// path after the open is noticed too.
void InputSource::watch(std::string path, std::function<bool()> before_look) {
    watched_ = true;
    path_ = std::move(path);
    before_look_ = std::move(before_look);
    struct stat st{};
    if (::fstat(fd_, &st) == 0) {
        dev_ = st.st_dev;
        ino_ = st.st_ino;
    }
}

bool InputSource::input_waiting() const {
    pollfd p{fd_, POLLIN, 0};
    for (;;) {
        const int n = ::poll(&p, 1, 0);
        if (n < 0 && errno == EINTR) continue;
        // An error or a hang-up is also something a read would not wait for.
        return n != 0;
    }
}

std::size_t InputSource::read(char* into, std::size_t size) {
    // The reader has read every byte given before this call.
    if (reader_ != nullptr) unfinished_ = reader_->unfinished();
    for (;;) {
        if (out_ != nullptr && out_->failed()) {
            stopped_ = true;
            return 0;
        }
        if (at_end_) return 0;
        // The callback runs only when a read would have to wait; while input keeps coming it is
        // not called.
        if (idle_ && !input_waiting()) {
            if (!idle_()) {
                at_end_ = true;
                return 0;
            }
            if (out_ != nullptr && out_->failed()) {
                stopped_ = true;
                return 0;
            }
        }
        const ssize_t n = ::read(fd_, into, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            error_ = errno;
            return 0;
        }
        if (n > 0) {
            offset_ += static_cast<std::uint64_t>(n);
            if (watched_ && reader_ == nullptr) ends_.feed({into, static_cast<std::size_t>(n)});
            return static_cast<std::size_t>(n);
        }
        // looks_ is never reset, so a file that grows as fast as it is read cannot hold the loop
        // for ever.
        if (!watched_ || looks_ >= kLooks) {
            at_end_ = true;
            return 0;
        }
        ++looks_;
        if (before_look_ && !before_look_()) {
            at_end_ = true;
            return 0;
        }
        if (!look()) {
            at_end_ = true;
            return 0;
        }
        // Grown: read on. Otherwise the next read gives the end again.
        struct stat st{};
        // With 1000 bytes read, a size of 1200 goes round the loop for the other 200, and a size
        // of 1000 is the end.
        if (::fstat(fd_, &st) != 0 || static_cast<std::uint64_t>(st.st_size) <= offset_) {
            at_end_ = true;
            return 0;
        }
    }
}

// False with change_ when the file is no longer the one read.
bool InputSource::look() {
    struct stat st{};
    if (::fstat(fd_, &st) != 0) {
        change_ = std::strerror(errno);
        return false;
    }
    if (static_cast<std::uint64_t>(st.st_size) < offset_) {
        change_ = "the log was made shorter while it was read";
        return false;
    }
    // A rename over the path leaves the descriptor on the old file, which fstat alone would not
    // show.
    struct stat at_path{};
    if (::stat(path_.c_str(), &at_path) != 0 || at_path.st_dev != dev_ || at_path.st_ino != ino_) {
        change_ = "the log was moved or replaced while it was read";
        return false;
    }
    return true;
}

bool InputSource::unchanged(std::string& why) const {
    if (!watched_) return true;
    // What look() found earlier stands, even if the file would pass now. Otherwise the checks are
    // made afresh, since the file may have changed after the last read.
    if (change_.empty()) {
        struct stat st{}, at_path{};
        if (::fstat(fd_, &st) != 0) why = std::strerror(errno);
        else if (static_cast<std::uint64_t>(st.st_size) < offset_) why = "the log was made shorter while it was read";
        else if (::stat(path_.c_str(), &at_path) != 0 || at_path.st_dev != dev_ || at_path.st_ino != ino_)
            why = "the log was moved or replaced while it was read";
        else if (static_cast<std::uint64_t>(st.st_size) > offset_)
            why = looks_ >= kLooks ? "the log was still growing after " + std::to_string(kLooks) + " looks at its end"
                                   : "the log grew while its end was written";
        else if (reader_ != nullptr ? unfinished_ : ends_.unfinished())
            why = "the log ends in an unfinished record (is a logging program still writing it?)";
        else return true;
    } else {
        why = change_;
    }
    return false;
}

}  // namespace tarven
