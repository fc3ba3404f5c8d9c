#include "app/open_writers.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace tarven {

namespace {

// The lease's answer: 0 when nobody has the file open for writing, EAGAIN
// when some process has, another errno when the lease cannot say.
int read_lease_answer(int fd) {
    // A writer opening the file in the microseconds the lease is held
    // would send this process SIGIO, whose default ends it: ignored, and
    // the lease released at once (the writer then goes on).
    struct sigaction ignore{}, before{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGIO, &ignore, &before);
    int answer = 0;
    if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0) ::fcntl(fd, F_SETLEASE, F_UNLCK);
    else answer = errno == 0 ? EINVAL : errno;
    ::sigaction(SIGIO, &before, nullptr);
    return answer;
}

// Up to 512 bytes of a small file under /proc; empty when unread.
std::string small_file(int at, const std::string& path) {
    const int fd = ::openat(at, path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    char buffer[512];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

// Whether the descriptor's fdinfo says it was opened for writing.
bool opened_for_writing(int proc_fd, const std::string& pid, const char* fd) {
    const std::string info = small_file(proc_fd, pid + "/fdinfo/" + fd);
    const std::size_t at = info.find("flags:");
    if (at == std::string::npos) return false;
    const long flags = std::strtol(info.c_str() + at + 6, nullptr, 8);
    return (flags & O_ACCMODE) != O_RDONLY;
}

bool all_digits(std::string_view name) {
    if (name.empty()) return false;
    for (const char c : name)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

std::vector<FileWriter> writers_in_proc(const std::string& proc, dev_t dev, ino_t ino) {
    std::vector<FileWriter> writers;
    const int proc_fd = ::open(proc.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int list_fd = proc_fd >= 0 ? ::fcntl(proc_fd, F_DUPFD_CLOEXEC, 0) : -1;
    DIR* processes = list_fd >= 0 ? ::fdopendir(list_fd) : nullptr;
    if (processes == nullptr) {
        if (list_fd >= 0) ::close(list_fd);
        if (proc_fd >= 0) ::close(proc_fd);
        return writers;
    }
    while (const dirent* process = ::readdir(processes)) {
        const std::string pid = process->d_name;
        if (!all_digits(pid)) continue;
        const int fds_fd = ::openat(proc_fd, (pid + "/fd").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR* fds = fds_fd >= 0 ? ::fdopendir(fds_fd) : nullptr;
        if (fds == nullptr) {
            // Gone meanwhile, or another user's, which is not seen.
            if (fds_fd >= 0) ::close(fds_fd);
            continue;
        }
        while (const dirent* fd = ::readdir(fds)) {
            struct stat st{};
            if (!all_digits(fd->d_name) || ::fstatat(fds_fd, fd->d_name, &st, 0) != 0 || st.st_dev != dev ||
                st.st_ino != ino || !opened_for_writing(proc_fd, pid, fd->d_name))
                continue;
            std::string program = small_file(proc_fd, pid + "/comm");
            while (!program.empty() && program.back() == '\n') program.pop_back();
            writers.push_back({std::strtol(pid.c_str(), nullptr, 10), std::move(program)});
            break;
        }
        ::closedir(fds);
    }
    ::closedir(processes);
    ::close(proc_fd);
    return writers;
}

FileWriters writers_of(int dir_fd, const std::string& name) {
    FileWriters found;
    struct stat st{};
    const int fd = ::openat(dir_fd, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    int lease = EINVAL;
    if (fd >= 0) {
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) lease = read_lease_answer(fd);
        ::close(fd);
        if (!S_ISREG(st.st_mode)) return found;
    } else if (::fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) {
        return found;
    }
    if (lease == 0) return found;
    found.asked_proc = true;
    const long self = static_cast<long>(::getpid());
    bool self_writes = false;
    for (FileWriter& writer : writers_in_proc("/proc", st.st_dev, st.st_ino)) {
        if (writer.pid == self) self_writes = true;
        else found.seen.push_back(std::move(writer));
    }
    // The lease saw a writer that /proc does not show: one this user may
    // not see. This process's own descriptor would hide it, though.
    found.held = !found.seen.empty() || (lease == EAGAIN && !self_writes);
    return found;
}

std::string writers_text(const std::vector<FileWriter>& writers) {
    if (writers.empty()) return "another process";
    std::string text;
    for (const FileWriter& w : writers) {
        if (!text.empty()) text += ", ";
        const std::string pid = "pid " + std::to_string(w.pid);
        text += w.program.empty() ? pid : w.program + " (" + pid + ")";
    }
    return text;
}

}  // namespace tarven
