#include "app/temporary_files.h"

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "app/files.h"
#include "text/text.h"

namespace tarven {

namespace {

// The temporary files not committed yet, for the signal handler: a name is
// written whole before its slot is marked used.
struct TemporarySlot {
    volatile std::sig_atomic_t used = 0;
    char path[PATH_MAX + 1] = {};
};
std::array<TemporarySlot, 4> g_temporaries;

extern "C" void remove_temporaries_and_die(int sig) {
    const int saved = errno;
    remove_temporaries_now();
    // The default action ends the program by the same signal once this
    // handler returns and the signal is unblocked.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
    errno = saved;
}

}  // namespace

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

}  // namespace tarven
