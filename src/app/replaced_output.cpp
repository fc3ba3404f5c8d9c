#include "app/files.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

#include "app/open_writers.h"
#include "app/out_place.h"
#include "app/temporary_files.h"

namespace tarven {

namespace {

// The extended attributes of the file replaced (ACLs, labels, the user's
// own) on `to`, where the file systems have them: read through `from`, a
// descriptor of that file, or by its path when it could not be opened.
void copy_extended_attributes(int from, const std::string& path, int to) {
    const auto list = [&](char* names, std::size_t size) {
        return from >= 0 ? ::flistxattr(from, names, size) : ::llistxattr(path.c_str(), names, size);
    };
    const auto get = [&](const char* name, void* value, std::size_t size) {
        return from >= 0 ? ::fgetxattr(from, name, value, size) : ::lgetxattr(path.c_str(), name, value, size);
    };
    ssize_t size = list(nullptr, 0);
    if (size <= 0) return;
    std::vector<char> names(static_cast<std::size_t>(size));
    size = list(names.data(), names.size());
    if (size <= 0) return;
    std::vector<char> value;
    for (std::size_t at = 0; at < static_cast<std::size_t>(size);) {
        const char* name = names.data() + at;
        at += std::strlen(name) + 1;
        const ssize_t length = get(name, nullptr, 0);
        if (length < 0) continue;
        value.resize(static_cast<std::size_t>(length));
        const ssize_t got = get(name, value.data(), value.size());
        if (got < 0) continue;
        // Some (trusted.*, security.* as a plain user) cannot be set: the
        // file is written all the same, as other editors do.
        (void)::fsetxattr(to, name, value.data(), static_cast<std::size_t>(got), 0);
    }
}

// False with `error` when another process holds the file open for
// writing: replacing it would send that program's later writes to the old
// file, which nobody would see again.
bool refuse_when_held_open(const OutPlace& place, std::string& error) {
    const FileWriters writers = writers_of(place.dir_fd(), place.name());
    if (!writers.held) return true;
    error = "the file is held open for writing by " + writers_text(writers.seen) +
            (writers.seen.empty() ? " (one you may not see)" : "") +
            ": export the log from that program or close it, or write to another file (--force replaces it "
            "all the same)";
    return false;
}

}  // namespace

// --- Outputs --------------------------------------------------------------

namespace {
constexpr std::size_t kBlock = 1 << 18;
// A piece at least this large, with nothing held before it, is written as
// it is: copying it into the block would gain no fewer writes.
constexpr std::size_t kDirect = 1 << 12;
}  // namespace

OutputFile::OutputFile() = default;

OutputFile::~OutputFile() { discard(); }

bool OutputFile::open_standard_output(std::string& error) { return use(STDOUT_FILENO, error); }

bool OutputFile::use(int fd, std::string& error) {
    if (fd == STDOUT_FILENO && !standard_output_usable()) {
        error = "closed";
        return false;
    }
    fd_ = fd;
    struct stat st{};
    if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) {
        regular_ = true;
        dev_ = st.st_dev;
        ino_ = st.st_ino;
    }
    return true;
}

bool OutputFile::open(const std::string& path, bool force, std::string& error) {
    if (!place_.find(path, error)) return false;
    target_ = place_.path();
    shown_ = path;
    force_ = force;
    const int dir_fd = place_.dir_fd();
    const char* const name = place_.name().c_str();
    struct stat st{};
    const bool exists = ::fstatat(dir_fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        // A FIFO, a device: written directly, nothing to replace.
        fd_ = ::openat(dir_fd, name, O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd_ < 0) {
            error = std::strerror(errno);
            return false;
        }
        owned_ = true;
        return true;
    }
    // Refused as sed -i or vi refuse, even for root, who may write anything.
    if (exists && !force) {
        error = write_refusal(st, ::geteuid(), ::faccessat(dir_fd, name, W_OK, AT_EACCESS) == 0);
        if (!error.empty()) return false;
        if (!refuse_when_held_open(place_, error)) return false;
    }
    const std::size_t name_max = name_max_of(dir_fd);
    remove_stale_temporaries(dir_fd, place_.name(), name_max, this_run(), std::time(nullptr));
    if (!create_temporary(name_max, error)) return false;
    if (exists) {
        regular_ = true;
        dev_ = st.st_dev;
        ino_ = st.st_ino;
        keep_owner(st);
        ::fchmod(fd_, st.st_mode & 07777);
        const int from = ::openat(dir_fd, name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
        copy_extended_attributes(from, target_, fd_);
        if (from >= 0) ::close(from);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd_, 0666 & ~mask);
    }
    return true;
}

void OutputFile::keep_owner(const struct stat& st) {
    if (::fchown(fd_, st.st_uid, st.st_gid) == 0) return;
    // Another user's file, or a group the user is not one of: the new file
    // is the user's own, in the file's group where the user may give it;
    // said once the file is replaced.
    const bool owner_kept = st.st_uid == ::geteuid();
    const bool group_kept = ::fchown(fd_, static_cast<uid_t>(-1), st.st_gid) == 0;
    if (owner_kept && group_kept) return;
    std::string lost;
    if (!owner_kept) lost = "the owner " + user_text(st.st_uid);
    if (!group_kept) lost += (lost.empty() ? "the group " : " and the group ") + group_text(st.st_gid);
    owner_note_ = (owner_kept ? "the new file is in your group: " : "the new file is yours: ") + lost +
                  " of the file replaced could not be kept";
}

bool OutputFile::create_temporary(std::size_t name_max, std::string& error) {
    Temporary made;
    int failure = 0;
    if (!create_temporary_in(place_.dir_fd(), place_.name(), name_max, made, failure)) {
        const std::string dir = target_.substr(0, target_.size() - place_.name().size());
        error = "cannot create a temporary file in " + (dir.empty() ? std::string("./") : dir) + ": " +
                std::strerror(failure);
        return false;
    }
    fd_ = made.fd;
    owned_ = true;
    temporary_ = std::move(made.name);
    slot_ = made.slot;
    return true;
}

void OutputFile::put(std::string_view bytes) {
    // After an error nothing more is written: the run fails with it.
    while (!bytes.empty() && error_ == 0) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error_ = errno;
        else if (n == 0) error_ = EIO;
        else bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void OutputFile::write(std::string_view bytes) {
    if (error_ != 0) return;
    synced_ = false;
    if (used_ + bytes.size() > kBlock) flush();
    if (used_ == 0 && bytes.size() >= kDirect) {
        put(bytes);
        return;
    }
    // Its pages are touched only as far as pieces fill them.
    if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(kBlock);
    std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
}

bool OutputFile::flush() {
    if (used_ > 0) put({buffer_.get(), used_});
    used_ = 0;
    return error_ == 0;
}

bool OutputFile::sync() {
    if (!flush()) return false;
    if (temporary_.empty() || synced_) return true;
    if (::fsync(fd_) != 0) {
        error_ = errno;
        return false;
    }
    synced_ = true;
    return true;
}

bool OutputFile::is_same_file(int fd) const {
    if (!regular_) return false;
    struct stat st{};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == dev_ && st.st_ino == ino_;
}

bool OutputFile::commit(std::string& error, const std::function<bool(std::string&)>& last_look) {
    if (!sync()) {
        error = std::string("write error: ") + std::strerror(error_);
        return false;
    }
    if (temporary_.empty()) {
        if (owned_) {
            const int fd = fd_;
            fd_ = -1;
            owned_ = false;
            if (::close(fd) != 0) {
                error = std::strerror(errno);
                return false;
            }
        }
        return true;
    }
    if (!force_ && !refuse_when_held_open(place_, error)) return false;
    if (last_look && !last_look(error)) return false;
    // The rename follows the last look at once: nothing else in between.
    const int dir_fd = place_.dir_fd();
    if (::renameat(dir_fd, temporary_.c_str(), dir_fd, place_.name().c_str()) != 0) {
        error = std::strerror(errno);
        return false;
    }
    release_slot(slot_);
    slot_ = -1;
    temporary_.clear();
    ::close(fd_);
    fd_ = -1;
    owned_ = false;
    if (!owner_note_.empty()) std::fprintf(notices_, "tarven: %s: %s\n", shown_.c_str(), owner_note_.c_str());
    return true;
}

int finish_output(OutputFile& out, std::FILE* err, int status) {
    std::string error;
    if (out.commit(error)) return status;
    // A reader that is gone (SIGPIPE ignored) is no error to tell.
    if (out.error() != EPIPE) std::fprintf(err, "tarven: %s\n", error.c_str());
    return 1;
}

void OutputFile::discard() {
    if (!temporary_.empty()) {
        ::unlinkat(place_.dir_fd(), temporary_.c_str(), 0);
        temporary_.clear();
    }
    release_slot(slot_);
    slot_ = -1;
    if (owned_ && fd_ >= 0) ::close(fd_);
    owned_ = false;
    fd_ = -1;
}

}  // namespace tarven
