#include "app/files.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

#include "app/temporary_files.h"

namespace tarven {

namespace {

// Where a link (and any link it names) finally points; the path itself
// when it is no link. A dangling link gives the file it would name, so
// that the new file is made there and the link kept.
std::string follow_links(const std::string& path) {
    std::string now = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st{};
        if (::lstat(now.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return now;
        std::vector<char> buffer(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        const ssize_t n = ::readlink(now.c_str(), buffer.data(), buffer.size());
        if (n < 0 || static_cast<std::size_t>(n) >= buffer.size()) return now;
        std::string next(buffer.data(), static_cast<std::size_t>(n));
        if (next.empty()) return now;
        if (next[0] != '/') {
            const std::size_t slash = now.rfind('/');
            if (slash != std::string::npos) next = now.substr(0, slash + 1) + next;
        }
        now = next;
    }
    return now;  // a loop: the rename will fail on it
}

// The extended attributes of the file at `from` (ACLs, labels, the
// user's own) on `to`, where the file systems have them.
void copy_extended_attributes(const std::string& from, int to) {
    ssize_t size = ::llistxattr(from.c_str(), nullptr, 0);
    if (size <= 0) return;
    std::vector<char> names(static_cast<std::size_t>(size));
    size = ::llistxattr(from.c_str(), names.data(), names.size());
    if (size <= 0) return;
    std::vector<char> value;
    for (std::size_t at = 0; at < static_cast<std::size_t>(size);) {
        const char* name = names.data() + at;
        at += std::strlen(name) + 1;
        const ssize_t length = ::lgetxattr(from.c_str(), name, nullptr, 0);
        if (length < 0) continue;
        value.resize(static_cast<std::size_t>(length));
        const ssize_t got = ::lgetxattr(from.c_str(), name, value.data(), value.size());
        if (got < 0) continue;
        // Some (trusted.*, security.* as a plain user) cannot be set: the
        // file is written all the same, as other editors do.
        (void)::fsetxattr(to, name, value.data(), static_cast<std::size_t>(got), 0);
    }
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
    target_ = follow_links(path);
    struct stat st{};
    const bool exists = ::stat(target_.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        // A FIFO, a device: written directly, nothing to replace.
        fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd_ < 0) {
            error = std::strerror(errno);
            return false;
        }
        owned_ = true;
        return true;
    }
    // Refused as sed -i or vi refuse, even for root, who may write anything.
    if (exists && (st.st_mode & S_IWUSR) == 0 && !force) {
        error = "the file is read-only (use --force to replace it)";
        return false;
    }
    const std::size_t slash = target_.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : target_.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    remove_stale_temporaries(dir, base);
    if (!create_temporary(slash == std::string::npos ? std::string() : dir, base, error)) return false;
    if (exists) {
        regular_ = true;
        dev_ = st.st_dev;
        ino_ = st.st_ino;
        // Not the owner: the new file is the user's own, as with any edit.
        if (::fchown(fd_, st.st_uid, st.st_gid) != 0) {
        }
        ::fchmod(fd_, st.st_mode & 07777);
        copy_extended_attributes(target_, fd_);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd_, 0666 & ~mask);
    }
    return true;
}

bool OutputFile::create_temporary(const std::string& dir, const std::string& base, std::string& error) {
    const std::string stem = temporary_stem(base, name_max_of(dir.empty() ? "." : dir));
    std::string name = dir + "." + stem + std::string(kTemporaryMark) + pid_text(::getpid()) + "-XXXXXX";
    if (name.size() > PATH_MAX) {
        error = std::strerror(ENAMETOOLONG);
        return false;
    }
    install_cleanup_handlers();
    // Signals are held while the name is made and recorded, so that none
    // ends the program with a file nobody would remove.
    sigset_t all{}, before{};
    sigemptyset(&all);
    for (int sig : kCleanupSignals) sigaddset(&all, sig);
    ::sigprocmask(SIG_BLOCK, &all, &before);
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    const int saved = errno;
    if (fd_ >= 0) {
        temporary_ = name;
        owned_ = true;
        slot_ = claim_slot(name);
    }
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    if (fd_ < 0) {
        error = "cannot create a temporary file in " + (dir.empty() ? std::string("./") : dir) + ": " +
                std::strerror(saved);
        return false;
    }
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
    if (last_look && !last_look(error)) return false;
    // The rename follows the last look at once: nothing else in between.
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        error = std::strerror(errno);
        return false;
    }
    release_slot(slot_);
    slot_ = -1;
    temporary_.clear();
    ::close(fd_);
    fd_ = -1;
    owned_ = false;
    return true;
}

int finish_output(OutputFile& out, std::FILE* err, int status) {
    std::string error;
    if (out.commit(error)) return status;
    std::fprintf(err, "tarven: %s\n", error.c_str());
    return 1;
}

void OutputFile::discard() {
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
    release_slot(slot_);
    slot_ = -1;
    if (owned_ && fd_ >= 0) ::close(fd_);
    owned_ = false;
    fd_ = -1;
}

}  // namespace tarven
