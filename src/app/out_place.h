// Where -o OUT is, and whether the run may replace it: OUT's links followed
// as the kernel's rule for links in shared folders would follow them, the
// folder that holds the file opened (the new file is made and renamed there,
// relative to that folder), and the decision on a file the user may not
// write. For the output code and its tests.
#pragma once

#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace tarven {

// The folder that holds OUT (or the file a link names), open, and the
// file's name in it.
class OutPlace {
public:
    OutPlace() = default;
    OutPlace(const OutPlace&) = delete;
    OutPlace& operator=(const OutPlace&) = delete;
    OutPlace(OutPlace&& other) noexcept;
    OutPlace& operator=(OutPlace&& other) noexcept;
    ~OutPlace();

    // Follows `path`'s links: false with `error` (the reason alone) for a
    // link the rule does not follow, a loop, or a folder that cannot be
    // opened. A dangling link gives the file it would name.
    bool find(const std::string& path, std::string& error);

    int dir_fd() const { return dir_fd_; }
    const std::string& name() const { return name_; }
    // The file as a path, for messages and later looks: the folder as
    // given or named by the links, then the name.
    const std::string& path() const { return path_; }

private:
    int dir_fd_ = -1;
    std::string dir_;  // as given, ending in '/'; empty for the current folder
    std::string name_;
    std::string path_;
};

// The kernel's rule for following a link (its protected_symlinks setting),
// applied whatever that setting: a link in a folder that is sticky and that
// every user may write is followed only by its owner, or when its owner
// owns the folder too.
bool link_may_be_followed(const struct stat& link, const struct stat& folder, uid_t user);

// A user or a group for messages: "NAME (uid N)", or "uid N" alone.
std::string user_text(uid_t uid);
std::string group_text(gid_t gid);

// Why an existing regular OUT is refused without --force; empty when it
// may be replaced. Refused when the write bit that stands for the user is
// missing (the owner's, for the owner and for the superuser, who may write
// anything), or when the kernel says the user may not write it
// (`kernel_allows`: faccessat with the effective ids).
std::string write_refusal(const struct stat& file, uid_t user, bool kernel_allows);

}  // namespace tarven
