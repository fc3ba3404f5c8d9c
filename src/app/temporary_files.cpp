#include "app/temporary_files.h"

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/files.h"
#include "text/text.h"

namespace tarven {

namespace {

constexpr std::string_view kTemporaryMark = ".tarven-";
// The longest host name, PID namespace inode and process ID a name holds.
constexpr std::size_t kHostMax = 64;
constexpr std::size_t kSpaceMax = 20;
constexpr std::size_t kPidMax = 10;
constexpr std::size_t kRandom = 6;

// The temporary files not committed yet, for the signal handler: a name is
// written whole before its slot is marked used.
struct TemporarySlot {
    volatile std::sig_atomic_t used = 0;
    int dir_fd = -1;
    char name[NAME_MAX + 1] = {};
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

extern "C" void remove_temporaries_and_exit(int) {
    remove_temporaries_now();
    ::_exit(1);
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

int claim_slot(int dir_fd, const std::string& name) {
    if (name.size() > NAME_MAX) return -1;
    for (std::size_t i = 0; i < g_temporaries.size(); ++i) {
        TemporarySlot& slot = g_temporaries[i];
        if (slot.used) continue;
        slot.dir_fd = dir_fd;
        std::memcpy(slot.name, name.c_str(), name.size() + 1);
        slot.used = 1;
        return static_cast<int>(i);
    }
    return -1;
}

// Digits only, not empty, at most `longest` of them.
std::optional<std::uint64_t> number_of(std::string_view digits, std::size_t longest) {
    if (digits.empty() || digits.size() > longest) return std::nullopt;
    std::uint64_t n = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return n;
}

std::string host_name() {
    char raw[256] = {};
    if (::gethostname(raw, sizeof raw - 1) != 0) raw[0] = '\0';
    std::string host;
    for (const char* p = raw; *p != '\0' && host.size() < kHostMax; ++p) {
        const char c = *p;
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                          c == '_' || c == '-';
        host += kept ? c : '_';
    }
    return host.empty() ? "_" : host;
}

std::uint64_t pid_space() {
    struct stat st{};
    return ::stat("/proc/self/ns/pid", &st) == 0 ? static_cast<std::uint64_t>(st.st_ino) : 0;
}

// Six letters or digits, from the kernel's random bytes (or the clock).
std::string random_suffix() {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[kRandom] = {};
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        static unsigned counter = 0;
        unsigned long mix = static_cast<unsigned long>(now.tv_nsec) ^ (static_cast<unsigned long>(::getpid()) << 16) ^
                            (++counter * 2654435761u);
        for (unsigned char& b : bytes) {
            b = static_cast<unsigned char>(mix);
            mix = mix * 6364136223846793005ul + 1442695040888963407ul;
            b ^= static_cast<unsigned char>(mix >> 33);
        }
    }
    std::string suffix;
    for (const unsigned char b : bytes) suffix += kLetters[b % (sizeof kLetters - 1)];
    return suffix;
}

}  // namespace

RunMark this_run() {
    static const std::string host = host_name();
    static const std::uint64_t space = pid_space();
    return RunMark{host, space, static_cast<long>(::getpid())};
}

std::string run_mark_text(const RunMark& mark) {
    return mark.host + "-" + std::to_string(mark.pid_space) + "-" + std::to_string(mark.pid);
}

std::optional<RunMark> mark_of_temporary(std::string_view rest) {
    if (rest.size() < kRandom + 2 || rest[rest.size() - kRandom - 1] != '-') return std::nullopt;
    rest.remove_suffix(kRandom + 1);
    std::size_t hyphen = rest.rfind('-');
    const auto pid = number_of(rest.substr(hyphen == std::string_view::npos ? 0 : hyphen + 1), kPidMax);
    if (!pid || *pid == 0 || *pid > INT_MAX) return std::nullopt;
    RunMark mark;
    mark.pid = static_cast<long>(*pid);
    if (hyphen == std::string_view::npos) return mark;  // the older form
    rest = rest.substr(0, hyphen);
    hyphen = rest.rfind('-');
    if (hyphen == std::string_view::npos || hyphen == 0 || hyphen > kHostMax) return std::nullopt;
    const auto space = number_of(rest.substr(hyphen + 1), kSpaceMax);
    if (!space) return std::nullopt;
    mark.pid_space = *space;
    mark.host = std::string(rest.substr(0, hyphen));
    return mark;
}

std::size_t name_max_of(int dir_fd) {
    const long n = ::fpathconf(dir_fd, _PC_NAME_MAX);
    return n > 0 ? static_cast<std::size_t>(n) : 255;
}

void release_slot(int slot) {
    if (slot >= 0) g_temporaries[static_cast<std::size_t>(slot)].used = 0;
}

void end_quietly_when_output_is_gone() {
    struct sigaction before{};
    ::sigaction(SIGPIPE, nullptr, &before);
    // Ignored when the program started, writes fail with EPIPE instead,
    // which the front ends take as quietly; a handler someone else set is
    // left alone.
    if (before.sa_handler != SIG_DFL || (before.sa_flags & SA_SIGINFO) != 0) return;
    struct sigaction now{};
    now.sa_handler = remove_temporaries_and_exit;
    sigemptyset(&now.sa_mask);
    for (int other : kCleanupSignals) sigaddset(&now.sa_mask, other);
    ::sigaction(SIGPIPE, &now, nullptr);
}

void remove_temporaries_now() {
    for (TemporarySlot& slot : g_temporaries)
        if (slot.used) ::unlinkat(slot.dir_fd, slot.name, 0);
}

std::string temporary_stem(std::string_view base, std::size_t name_max) {
    // "." + BASE + ".tarven-" + the longest mark + "-XXXXXX", so that every
    // run shortens a name alike, whatever its host name and process ID.
    const std::size_t fixed = 1 + kTemporaryMark.size() + kHostMax + 1 + kSpaceMax + 1 + kPidMax + 1 + kRandom;
    const std::size_t room = name_max > fixed ? name_max - fixed : 1;
    return std::string(utf8_prefix(base, room));
}

bool create_temporary_in(int dir_fd, std::string_view base, std::size_t name_max, Temporary& made, int& error) {
    const std::string prefix =
        "." + temporary_stem(base, name_max) + std::string(kTemporaryMark) + run_mark_text(this_run()) + "-";
    install_cleanup_handlers();
    // Signals are held while the file is made and recorded, so that none
    // ends the program with a file nobody would remove.
    sigset_t all{}, before{};
    sigemptyset(&all);
    for (int sig : kCleanupSignals) sigaddset(&all, sig);
    ::sigprocmask(SIG_BLOCK, &all, &before);
    error = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix + random_suffix();
        const int fd = ::openat(dir_fd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            made.fd = fd;
            made.slot = claim_slot(dir_fd, name);
            made.name = std::move(name);
            error = 0;
            break;
        }
        error = errno;
        if (error != EEXIST) break;
    }
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    return made.fd >= 0;
}

std::size_t remove_stale_temporaries(int dir_fd, std::string_view base, std::size_t name_max, const RunMark& me,
                                     std::time_t now) {
    const std::string prefix = "." + temporary_stem(base, name_max) + std::string(kTemporaryMark);
    const int list_fd = ::openat(dir_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* list = list_fd >= 0 ? ::fdopendir(list_fd) : nullptr;
    if (list == nullptr) {
        if (list_fd >= 0) ::close(list_fd);
        return 0;
    }
    std::size_t removed = 0;
    const uid_t user = ::geteuid();
    while (const dirent* entry = ::readdir(list)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(prefix)) continue;
        const std::optional<RunMark> mark = mark_of_temporary(name.substr(prefix.size()));
        if (!mark || *mark == me) continue;
        struct stat st{};
        if (::fstatat(dir_fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != user)
            continue;
        // A process of this machine and namespace that no longer exists
        // (EPERM: it does); any other only once it is left over a day.
        const bool here = mark->host == me.host && mark->pid_space == me.pid_space;
        const bool gone = here && ::kill(static_cast<pid_t>(mark->pid), 0) != 0 && errno == ESRCH;
        if (!gone && now - st.st_mtime <= kLeftOverAge) continue;
        if (::unlinkat(dir_fd, entry->d_name, 0) == 0) ++removed;
    }
    ::closedir(list);
    return removed;
}

}  // namespace tarven
