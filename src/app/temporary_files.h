// The temporary files of -o OUT: made beside OUT under a name that says
// which run made them (machine, PID namespace, process), recorded while they
// exist so that a signal that ends the program removes them first, and
// removed by a later run once they are left over. For the output code and
// its tests; the front ends use files.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace tarven {

// Which run made a temporary file. The host name and the PID namespace
// tell whether its process ID means a process this run can look for.
struct RunMark {
    std::string host;             // bytes other than letters, digits, '.', '_' and '-' as '_'
    std::uint64_t pid_space = 0;  // the inode of /proc/self/ns/pid; 0 when it cannot be read
    long pid = 0;

    bool operator==(const RunMark&) const = default;
};

// This process's mark.
RunMark this_run();

// "HOST-SPACE-PID", as in the temporary file's name.
std::string run_mark_text(const RunMark& mark);

// The mark in a temporary file's name after its ".BASE.tarven-" prefix:
// "HOST-SPACE-PID-XXXXXX", or the older "PID-XXXXXX" (host empty, space 0).
// Nothing when `rest` is neither.
std::optional<RunMark> mark_of_temporary(std::string_view rest);

// The part of a temporary file's name that stands for OUT's own name
// `base`: shortened (not inside a UTF-8 character) so that the whole name,
// ".BASE.tarven-HOST-SPACE-PID-XXXXXX", fits in `name_max` bytes with the
// longest host name, namespace and process ID.
std::string temporary_stem(std::string_view base, std::size_t name_max = 255);

// A temporary file left over longer than this is removed whoever made it.
constexpr std::time_t kLeftOverAge = 24 * 60 * 60;

// Removes, in the folder `dir_fd`, the temporary files for OUT's name
// `base` that runs left when they died (SIGKILL, a power loss): regular
// files of this user whose run has this run's host and PID namespace and
// whose process no longer exists, and any not written for kLeftOverAge at
// `now`. Never this run's own, never a link or a folder. Returns how many
// it removed.
std::size_t remove_stale_temporaries(int dir_fd, std::string_view base, std::size_t name_max, const RunMark& me,
                                     std::time_t now);

// A temporary file made and recorded for the signal handlers.
struct Temporary {
    int fd = -1;
    std::string name;  // in the folder it was made in
    int slot = -1;     // its record; -1 when all are taken
};

// Makes ".STEM.tarven-MARK-XXXXXX" (mode 0600) in the folder `dir_fd`,
// with signals held until its name is recorded. False with the errno.
bool create_temporary_in(int dir_fd, std::string_view base, std::size_t name_max, Temporary& made, int& error);

// The temporary file is gone or renamed: its record is dropped.
void release_slot(int slot);

// The longest name the folder takes.
std::size_t name_max_of(int dir_fd);

}  // namespace tarven
