// Whether another process holds a file open for writing, as a logging
// program holds its log: replacing the file then would send that program's
// later records to the old file, which nobody sees again. Asked first of
// the kernel through a read lease, which it refuses exactly while some
// process has the file open for writing; where the lease cannot be taken
// (another user's file, a file system without leases), the open files
// under /proc that this user may read tell. A process on another machine
// (a network file system) or one this user may not see is not found.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace tarven {

// A process seen with the file open for writing.
struct FileWriter {
    long pid = 0;
    std::string program;  // its command name; empty when it cannot be read
};

struct FileWriters {
    bool held = false;             // by another process
    std::vector<FileWriter> seen;  // those of them that could be named
    bool asked_proc = false;       // /proc was read: the lease could not say, or said yes

};

// Who besides this process holds the file `name` in the folder `dir_fd`
// open for writing now; nothing held when it is no regular file or is not
// there.
FileWriters writers_of(int dir_fd, const std::string& name);

// The processes under `proc` (a /proc tree) with the file (dev, ino) open
// for writing, this process among them when it has. A process whose open
// files this user may not read is not among them.
std::vector<FileWriter> writers_in_proc(const std::string& proc, dev_t dev, ino_t ino);

// "PROGRAM (pid N)" (or "pid N") for each, joined with ", "; "another
// process" when none was seen.
std::string writers_text(const std::vector<FileWriter>& writers);

}  // namespace tarven
