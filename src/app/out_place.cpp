#include "app/out_place.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tarven {

namespace {

// As many links as the kernel follows in one path.
constexpr int kMostLinks = 40;

// "DIR/" and "NAME" of a path; DIR empty for a bare name. A path that ends
// in '/' (or a name "." or "..") names a folder: its name is ".".
std::pair<std::string, std::string> split(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") {
        dir = name.empty() ? path : path + "/";
        name = ".";
    }
    return {std::move(dir), std::move(name)};
}

int open_folder(int at, const std::string& dir) {
    return ::openat(at, dir.empty() ? "." : dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace

OutPlace::OutPlace(OutPlace&& other) noexcept
    : dir_fd_(std::exchange(other.dir_fd_, -1)),
      dir_(std::move(other.dir_)),
      name_(std::move(other.name_)),
      path_(std::move(other.path_)) {}

OutPlace& OutPlace::operator=(OutPlace&& other) noexcept {
    if (this != &other) {
        if (dir_fd_ >= 0) ::close(dir_fd_);
        dir_fd_ = std::exchange(other.dir_fd_, -1);
        dir_ = std::move(other.dir_);
        name_ = std::move(other.name_);
        path_ = std::move(other.path_);
    }
    return *this;
}

OutPlace::~OutPlace() {
    if (dir_fd_ >= 0) ::close(dir_fd_);
}

std::string user_text(uid_t uid) {
    const passwd* entry = ::getpwuid(uid);
    const std::string number = "uid " + std::to_string(uid);
    return entry != nullptr && entry->pw_name != nullptr ? std::string(entry->pw_name) + " (" + number + ")"
                                                         : number;
}

std::string group_text(gid_t gid) {
    const group* entry = ::getgrgid(gid);
    const std::string number = "gid " + std::to_string(gid);
    return entry != nullptr && entry->gr_name != nullptr ? std::string(entry->gr_name) + " (" + number + ")"
                                                         : number;
}

bool link_may_be_followed(const struct stat& link, const struct stat& folder, uid_t user) {
    const bool shared = (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return !shared || link.st_uid == user || link.st_uid == folder.st_uid;
}

bool OutPlace::find(const std::string& path, std::string& error) {
    auto [dir, name] = split(path);
    int fd = open_folder(AT_FDCWD, dir);
    // Each link is read relative to the folder already open, never again
    // by its path, so that a folder renamed meanwhile changes nothing.
    for (int links = 0;; ++links) {
        if (fd < 0) {
            error = "cannot create a temporary file in " + (dir.empty() ? std::string("./") : dir) + ": " +
                    std::strerror(errno);
            return false;
        }
        struct stat st{};
        if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode)) break;
        struct stat folder{};
        if (links == kMostLinks || ::fstat(fd, &folder) != 0) {
            ::close(fd);
            error = std::strerror(ELOOP);
            return false;
        }
        if (!link_may_be_followed(st, folder, ::geteuid())) {
            ::close(fd);
            error = "the link belongs to " + user_text(st.st_uid) +
                    ", in a folder that every user may write: it is not followed (name the file it points to)";
            return false;
        }
        std::vector<char> buffer(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        const ssize_t n = ::readlinkat(fd, name.c_str(), buffer.data(), buffer.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) {
            error = std::strerror(n < 0 ? errno : ENAMETOOLONG);
            ::close(fd);
            return false;
        }
        const std::string target(buffer.data(), static_cast<std::size_t>(n));
        auto [next_dir, next_name] = split(target);
        const int next = next_dir.empty() ? ::fcntl(fd, F_DUPFD_CLOEXEC, 0)
                                          : open_folder(target[0] == '/' ? AT_FDCWD : fd, next_dir);
        const int saved = errno;
        ::close(fd);
        fd = next;
        errno = saved;
        dir = target[0] == '/' ? next_dir : dir + next_dir;
        name = std::move(next_name);
    }
    if (dir_fd_ >= 0) ::close(dir_fd_);
    dir_fd_ = fd;
    dir_ = std::move(dir);
    name_ = std::move(name);
    path_ = name_ == "." ? (dir_.empty() ? "." : dir_) : dir_ + name_;
    return true;
}

std::string write_refusal(const struct stat& file, uid_t user, bool kernel_allows) {
    const bool owner_bit_counts = user == file.st_uid || user == 0;
    if (owner_bit_counts && (file.st_mode & S_IWUSR) == 0) return "the file is read-only (use --force to replace it)";
    if (kernel_allows) return {};
    if (user == file.st_uid) return "the file is read-only (use --force to replace it)";
    return "the file belongs to " + user_text(file.st_uid) +
           " and you may not write it (use --force to replace it by a file of your own)";
}

}  // namespace tarven
