#include "app/files.h"

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

#include "text/text.h"

namespace tarven {

// --- The standard descriptors -------------------------------------------

namespace {

std::array<bool, 3> g_closed = {false, false, false};

}  // namespace

void secure_standard_descriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        g_closed[static_cast<std::size_t>(fd)] = true;
        // The lower descriptors are open: this one is the lowest free.
        const int null = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != fd) {
            ::dup2(null, fd);
            ::close(null);
        }
    }
}

bool standard_input_usable() { return !g_closed[0]; }
bool standard_output_usable() { return !g_closed[1]; }
bool standard_error_usable() { return !g_closed[2]; }

// --- Inputs ---------------------------------------------------------------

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
    owned_ = true;
    struct stat st{};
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

// --- Temporary files and the signals that end the program -------------------

namespace {

constexpr std::string_view kTemporaryMark = ".tarven-";

// The temporary files not committed yet, for the signal handler: a name is
// written whole before its slot is marked used.
struct TemporarySlot {
    volatile std::sig_atomic_t used = 0;
    char path[PATH_MAX + 1] = {};
};
std::array<TemporarySlot, 4> g_temporaries;

// Every signal whose default ends the program and that a user or the
// system may send while a log is written.
constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ, SIGUSR1, SIGUSR2, SIGALRM};

extern "C" void remove_temporaries_and_die(int sig) {
    const int saved = errno;
    remove_temporaries_now();
    // The default action ends the program by the same signal once this
    // handler returns and the signal is unblocked.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
    errno = saved;
}

void install_cleanup_handlers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (int sig : kCleanupSignals) {
        struct sigaction before{};
        ::sigaction(sig, nullptr, &before);
        // One ignored when the program started (as under nohup) stays so;
        // a handler someone else set is left alone.
        if (before.sa_handler != SIG_DFL || (before.sa_flags & SA_SIGINFO) != 0) continue;
        struct sigaction now{};
        now.sa_handler = remove_temporaries_and_die;
        sigemptyset(&now.sa_mask);
        for (int other : kCleanupSignals) sigaddset(&now.sa_mask, other);
        ::sigaction(sig, &now, nullptr);
    }
}

int claim_slot(const std::string& path) {
    if (path.size() > PATH_MAX) return -1;
    for (std::size_t i = 0; i < g_temporaries.size(); ++i) {
        if (g_temporaries[i].used) continue;
        std::memcpy(g_temporaries[i].path, path.c_str(), path.size() + 1);
        g_temporaries[i].used = 1;
        return static_cast<int>(i);
    }
    return -1;
}

void release_slot(int slot) {
    if (slot >= 0) g_temporaries[static_cast<std::size_t>(slot)].used = 0;
}

std::string pid_text(long pid) { return std::to_string(pid); }

// The longest name the folder takes.
std::size_t name_max_of(const std::string& dir) {
    const long n = ::pathconf(dir.c_str(), _PC_NAME_MAX);
    return n > 0 ? static_cast<std::size_t>(n) : 255;
}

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

void remove_temporaries_now() {
    for (TemporarySlot& slot : g_temporaries)
        if (slot.used) ::unlink(slot.path);
}

std::string temporary_stem(std::string_view base, std::size_t name_max) {
    // "." + BASE + ".tarven-" + the largest PID + "-XXXXXX"
    const std::size_t fixed = 1 + kTemporaryMark.size() + 10 + 1 + 6;
    const std::size_t room = name_max > fixed ? name_max - fixed : 1;
    return std::string(utf8_prefix(base, room));
}

std::size_t remove_stale_temporaries(const std::string& dir, std::string_view base) {
    const std::string prefix = "." + temporary_stem(base, name_max_of(dir)) + std::string(kTemporaryMark);
    const int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd < 0) return 0;
    const int list_fd = ::dup(dir_fd);
    DIR* list = list_fd >= 0 ? ::fdopendir(list_fd) : nullptr;
    if (list == nullptr) {
        if (list_fd >= 0) ::close(list_fd);
        ::close(dir_fd);
        return 0;
    }
    std::size_t removed = 0;
    const uid_t me = ::geteuid();
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(list)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(prefix)) continue;
        // PID-XXXXXX: digits, a hyphen, six characters.
        const std::string_view rest = name.substr(prefix.size());
        const std::size_t hyphen = rest.find('-');
        if (hyphen == 0 || hyphen == std::string_view::npos || hyphen > 10 || rest.size() != hyphen + 7) continue;
        long pid = 0;
        bool digits = true;
        for (char c : rest.substr(0, hyphen)) {
            digits = digits && c >= '0' && c <= '9';
            pid = pid * 10 + (c - '0');
        }
        if (!digits || pid <= 0 || pid > INT_MAX || pid == self) continue;
        // Only when that process no longer exists (EPERM: it does).
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        struct stat st{};
        if (::fstatat(dir_fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != me)
            continue;
        if (::unlinkat(dir_fd, entry->d_name, 0) == 0) ++removed;
    }
    ::closedir(list);
    ::close(dir_fd);
    return removed;
}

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

// --- Reading an input -----------------------------------------------------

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
    for (;;) {
        if (out_ != nullptr && out_->failed()) {
            stopped_ = true;
            return 0;
        }
        if (at_end_) return 0;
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
            if (watched_) ends_.feed({into, static_cast<std::size_t>(n)});
            return static_cast<std::size_t>(n);
        }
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
    struct stat at_path{};
    if (::stat(path_.c_str(), &at_path) != 0 || at_path.st_dev != dev_ || at_path.st_ino != ino_) {
        change_ = "the log was moved or replaced while it was read";
        return false;
    }
    return true;
}

bool InputSource::unchanged(std::string& why) const {
    if (!watched_) return true;
    if (change_.empty()) {
        struct stat st{}, at_path{};
        if (::fstat(fd_, &st) != 0) why = std::strerror(errno);
        else if (static_cast<std::uint64_t>(st.st_size) < offset_) why = "the log was made shorter while it was read";
        else if (::stat(path_.c_str(), &at_path) != 0 || at_path.st_dev != dev_ || at_path.st_ino != ino_)
            why = "the log was moved or replaced while it was read";
        else if (static_cast<std::uint64_t>(st.st_size) > offset_)
            why = looks_ >= kLooks ? "the log was still growing after " + std::to_string(kLooks) + " looks at its end"
                                   : "the log grew while its end was written";
        else if (ends_.unfinished())
            why = "the log ends in an unfinished record (is a logging program still writing it?)";
        else return true;
    } else {
        why = change_;
    }
    return false;
}

}  // namespace tarven
