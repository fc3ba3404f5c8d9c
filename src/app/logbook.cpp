// `tarven --annotate` and `tarven --report`: ADIF logbooks, read from
// files or standard input, one record at a time.
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "app/front_ends.h"
#include "log/annotate.h"
#include "log/report.h"

namespace tarven {

namespace {

// After this many messages about one file, the rest are only counted.
constexpr std::size_t kMaxNotices = 100;

// Bytes for a file descriptor, written in large blocks.
class FdSink : public ByteSink {
public:
    explicit FdSink(int fd) : fd_(fd), buffer_(std::make_unique<char[]>(kBlock)) {}
    void write(std::string_view bytes) override {
        if (used_ + bytes.size() > kBlock) {
            flush();
            if (bytes.size() >= kBlock) {
                put(bytes);
                return;
            }
        }
        std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
        used_ += bytes.size();
    }
    // Writes what is held; false (with error()) when the output failed.
    bool flush() {
        put({buffer_.get(), used_});
        used_ = 0;
        return error_ == 0;
    }
    int error() const { return error_; }

private:
    static constexpr std::size_t kBlock = 1 << 18;
    // After an error nothing more is written: the run fails with it.
    void put(std::string_view bytes) {
        while (!bytes.empty() && error_ == 0) {
            const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) error_ = errno;
            else bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }
    int fd_;
    int error_ = 0;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;  // bytes of buffer_ not written yet
};

std::string shown_name(const std::string& operand) { return operand == "-" ? "standard input" : operand; }

// The messages about one input on standard error.
class Notices {
public:
    Notices(std::FILE* err, std::string name) : err_(err), name_(std::move(name)) {}
    ~Notices() {
        if (dropped_ > 0)
            std::fprintf(err_, "tarven: %s: %zu more messages not shown\n", name_.c_str(), dropped_);
    }
    void operator()(const LogNotice& n) {
        if (shown_ >= kMaxNotices) {
            ++dropped_;
            return;
        }
        ++shown_;
        std::string where = name_ + ": ";
        if (n.record > 0) where += "record " + std::to_string(n.record) + ", ";
        where += "byte " + std::to_string(n.offset) + ": ";
        if (n.warning) where += "warning: ";
        std::fprintf(err_, "tarven: %s%s\n", where.c_str(), n.message.c_str());
    }
    void say(const std::string& message) { std::fprintf(err_, "tarven: %s: %s\n", name_.c_str(), message.c_str()); }

private:
    std::FILE* err_;
    std::string name_;
    std::size_t shown_ = 0;
    std::size_t dropped_ = 0;
};

// An input opened: standard input for "-".
struct Input {
    int fd = -1;
    bool owned = false;
    ~Input() {
        if (owned && fd >= 0) ::close(fd);
    }
};

bool open_input(const std::string& operand, Input& in, Notices& notices) {
    if (operand == "-") {
        in.fd = STDIN_FILENO;
        return true;
    }
    in.fd = ::open(operand.c_str(), O_RDONLY | O_CLOEXEC);
    if (in.fd < 0) {
        notices.say(std::strerror(errno));
        return false;
    }
    in.owned = true;
    struct stat st{};
    if (::fstat(in.fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        notices.say(std::strerror(EISDIR));
        return false;
    }
    ::posix_fadvise(in.fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return true;
}

bool same_file(int a, int b) {
    struct stat sa{}, sb{};
    return ::fstat(a, &sa) == 0 && ::fstat(b, &sb) == 0 && S_ISREG(sa.st_mode) && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

std::vector<std::string> inputs_of(const Options& options) {
    return options.operands.empty() ? std::vector<std::string>{"-"} : options.operands;
}

// --- The temporary file for -o ------------------------------------------

// Removed by a signal that ends the program, so no half-written file stays.
char g_temporary[PATH_MAX + 64] = {};

extern "C" void remove_temporary_and_die(int sig) {
    if (g_temporary[0] != '\0') ::unlink(g_temporary);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

class Temporary {
public:
    // The file that will replace `target`, made in the same folder so the
    // rename is atomic. Its mode is that of `target`, or the one a new file gets.
    bool create(const std::string& target, std::string& error) {
        target_ = target;
        // A link is followed, so the log it names is replaced and the link kept.
        struct stat st{};
        if (::lstat(target_.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
            if (char* real = ::realpath(target_.c_str(), nullptr)) {
                target_ = real;
                std::free(real);
            }
        }
        const bool exists = ::stat(target_.c_str(), &st) == 0;
        const std::size_t slash = target_.rfind('/');
        const std::string dir = slash == std::string::npos ? "." : target_.substr(0, slash + 1);
        const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
        path_ = (slash == std::string::npos ? std::string() : dir) + "." + base + ".tarven-XXXXXX";
        if (path_.size() >= PATH_MAX) {
            error = std::strerror(ENAMETOOLONG);
            return false;
        }
        std::vector<char> name(path_.begin(), path_.end());
        name.push_back('\0');
        fd_ = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd_ < 0) {
            error = "cannot create a temporary file in " + dir + ": " + std::strerror(errno);
            return false;
        }
        path_ = name.data();
        std::memcpy(g_temporary, path_.c_str(), path_.size() + 1);
        for (int sig : kCleanupSignals) {
            struct sigaction now{}, before{};
            now.sa_handler = remove_temporary_and_die;
            sigemptyset(&now.sa_mask);
            ::sigaction(sig, nullptr, &before);
            if (before.sa_handler != SIG_IGN) ::sigaction(sig, &now, nullptr);
        }
        if (exists) {
            ::fchmod(fd_, st.st_mode & 07777);
            if (::fchown(fd_, st.st_uid, st.st_gid) != 0) {
                // Not the owner: the new file is the user's own, as with any edit.
            }
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            ::fchmod(fd_, 0666 & ~mask);
        }
        return true;
    }

    int fd() const { return fd_; }

    // Puts the file in place of the target; false with `error` when that failed.
    bool commit(std::string& error) {
        if (::fsync(fd_) != 0 || ::close(fd_) != 0) {
            error = std::strerror(errno);
            fd_ = -1;
            return false;
        }
        fd_ = -1;
        if (::rename(path_.c_str(), target_.c_str()) != 0) {
            error = std::strerror(errno);
            return false;
        }
        path_.clear();
        return true;
    }

    ~Temporary() {
        if (fd_ >= 0) ::close(fd_);
        if (!path_.empty()) ::unlink(path_.c_str());
        g_temporary[0] = '\0';
    }

private:
    std::string target_;
    std::string path_;
    int fd_ = -1;
};

// Where -o OUT writes: a regular file (or a new one) through a temporary
// file renamed over it; anything else (a device, a pipe) directly.
bool writes_directly(const std::string& target) {
    struct stat st{};
    return ::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

}  // namespace

int annotate_command(const Options& options, std::FILE* err) {
    Temporary temporary;
    int out_fd = STDOUT_FILENO;
    int direct_fd = -1;
    if (!options.output.empty()) {
        std::string error;
        if (writes_directly(options.output)) {
            direct_fd = ::open(options.output.c_str(), O_WRONLY | O_CLOEXEC);
            if (direct_fd < 0) {
                std::fprintf(err, "tarven: %s: %s\n", options.output.c_str(), std::strerror(errno));
                return kExitNotPlaced;
            }
            out_fd = direct_fd;
        } else {
            if (!temporary.create(options.output, error)) {
                std::fprintf(err, "tarven: %s: %s\n", options.output.c_str(), error.c_str());
                return kExitNotPlaced;
            }
            out_fd = temporary.fd();
        }
    }

    FdSink out(out_fd);
    bool malformed = false;
    bool failed = false;  // something could not be read or written: OUT stays as it was
    for (const std::string& operand : inputs_of(options)) {
        Notices notices(err, shown_name(operand));
        Input in;
        if (!open_input(operand, in, notices)) {
            failed = true;
            continue;
        }
        if (options.output.empty() && same_file(in.fd, out_fd)) {
            notices.say("the input is also the output (use -o to annotate a file in place)");
            failed = true;
            continue;
        }
        FdSource source(in.fd);
        const LogCounts counts = annotate_log(source, out, std::ref(notices));
        malformed = malformed || counts.malformed > 0;
        failed = failed || counts.unsupported;
        if (source.error() != 0) {
            notices.say(std::string("read error: ") + std::strerror(source.error()));
            failed = true;
        }
        if (out.error() != 0) break;
    }
    if (!out.flush()) {
        std::fprintf(err, "tarven: %s: write error: %s\n",
                     options.output.empty() ? "standard output" : options.output.c_str(), std::strerror(out.error()));
        failed = true;
    }
    if (direct_fd >= 0 && ::close(direct_fd) != 0 && !failed) {
        std::fprintf(err, "tarven: %s: %s\n", options.output.c_str(), std::strerror(errno));
        failed = true;
    }
    if (!options.output.empty() && direct_fd < 0) {
        if (failed) {
            std::fprintf(err, "tarven: %s is left as it was\n", options.output.c_str());
        } else if (std::string error; !temporary.commit(error)) {
            std::fprintf(err, "tarven: %s: %s\n", options.output.c_str(), error.c_str());
            failed = true;
        }
    }
    return failed || malformed ? kExitNotPlaced : 0;
}

bool report_in_colour(ColourChoice choice) { return colour_chosen(choice, ::isatty(STDOUT_FILENO) == 1); }

int report_command(const Options& options, std::FILE* out, std::FILE* err) {
    AwardReport report;
    bool failed = false;
    for (const std::string& operand : inputs_of(options)) {
        Notices notices(err, shown_name(operand));
        Input in;
        if (!open_input(operand, in, notices)) {
            failed = true;
            continue;
        }
        FdSource source(in.fd);
        const LogCounts counts = tally_log(source, report, std::ref(notices));
        failed = failed || counts.unsupported || counts.malformed > 0;
        if (source.error() != 0) {
            notices.say(std::string("read error: ") + std::strerror(source.error()));
            failed = true;
        }
    }
    std::string text;
    switch (options.format) {
    case Format::text: text = render_text(report, out == stdout && report_in_colour(options.colour)); break;
    case Format::json: text = render_json(report); break;
    case Format::tsv: text = render_tsv(report); break;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (std::fflush(out) != 0 || !written || std::ferror(out)) {
        std::fprintf(err, "tarven: write error: %s\n", std::strerror(errno));
        return kExitNotPlaced;
    }
    return failed ? kExitNotPlaced : 0;
}

}  // namespace tarven
