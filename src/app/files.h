// What every front end reads and writes goes through here: the standard
// descriptors made safe at start-up, inputs opened and read, outputs written
// in large blocks (a failed write stops the reading), and a file the user
// keeps (-o OUT) replaced whole or not at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "adif/adif_reader.h"
#include "answers/annotate.h"
#include "app/out_place.h"

namespace tarven {

// --- The standard descriptors -------------------------------------------

// Opens /dev/null on each of 0, 1 and 2 that is closed (for reading on 0,
// for writing on 1 and 2), so that no file the program opens later takes
// its place, and remembers which were closed. Called first in main().
void secure_standard_descriptors();

// False when the descriptor was closed at start-up: reading a log or calls
// from it, or writing a result to it, is then an error.
bool standard_input_usable();
bool standard_output_usable();
bool standard_error_usable();


// --- Inputs ---------------------------------------------------------------

// A file named on the command line, or standard input for "-".
class InputFile {
public:
    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    // False with `error`, the reason alone (a folder, a missing file,
    // standard input closed).
    bool open(const std::string& operand, std::string& error);
    // A descriptor already open, which stays open; standard input is
    // refused ("closed") when it was closed at start-up.
    bool use(int fd, std::string& error);
    int fd() const { return fd_; }

private:
    int fd_ = -1;
    bool owned_ = false;
};

// --- Outputs --------------------------------------------------------------

// Where a front end writes its result: standard output, or a file OUT. A
// regular OUT (or a new one) is written to a temporary file beside it,
// which commit() renames over it: until then OUT stays as it was, and the
// temporary file is removed on every way out that runs code (an error, the
// end of the program, a signal that ends it). Anything else (a FIFO, a
// device) is written directly.
class OutputFile final : public ByteSink {
public:
    OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile() override;  // removes a temporary file not committed

    // Standard output; false when it was closed at start-up.
    bool open_standard_output(std::string& error);
    // A descriptor already open (standard output, a stream's), written
    // directly and left open; standard output as above.
    bool use(int fd, std::string& error);
    // OUT: a link is followed (its target is replaced, the link kept) as
    // the kernel's rule for shared folders would follow it, a loop refused.
    // Unless `force`, a regular file is refused that the user may not write
    // (write_refusal) or that another process holds open for writing. The
    // temporary file, made in the folder that holds OUT, gets OUT's mode,
    // owner (where the user may give it) and extended attributes.
    bool open(const std::string& path, bool force, std::string& error);
    // Where the note goes that OUT's owner could not be kept (standard
    // error unless told).
    void tell_on(std::FILE* notices) { notices_ = notices; }

    // Small pieces are gathered into blocks; a large one, with nothing held
    // before it, is written as it is.
    void write(std::string_view bytes) override;
    // Writes what is held; false once a write has failed.
    bool flush();
    // flush(), and the temporary file's bytes to the disk.
    bool sync();
    bool failed() const { return error_ != 0; }
    int error() const { return error_; }  // the errno of the first failed write

    // True when `fd` is the file this output replaces or writes (a regular
    // file only): such an input is watched, or refused without -o.
    bool is_same_file(int fd) const;
    // The file replaced, a link followed; empty for standard output.
    const std::string& target() const { return target_; }
    bool through_temporary() const { return !temporary_.empty(); }

    // Makes the output final: the temporary file synced, OUT looked at
    // again for a process that holds it open for writing (unless forced),
    // `last_look` asked (false keeps OUT as it was, with its reason in
    // `error`), and the file renamed over OUT at once; or OUT closed, or
    // standard output flushed.
    // False with `error` (the reason alone) when that failed.
    bool commit(std::string& error, const std::function<bool(std::string&)>& last_look = {});
    // Removes the temporary file: OUT stays as it was.
    void discard();

private:
    void put(std::string_view bytes);
    bool create_temporary(std::size_t name_max, std::string& error);
    void keep_owner(const struct stat& st);

    int fd_ = -1;
    bool owned_ = false;
    int error_ = 0;
    bool synced_ = false;
    std::string target_;
    std::string shown_;         // OUT as given
    OutPlace place_;            // the folder that holds the file replaced
    bool force_ = false;
    std::string owner_note_;    // why the owner could not be kept
    std::FILE* notices_ = stderr;
    std::string temporary_;     // its name in that folder
    int slot_ = -1;  // where the signal handlers find the temporary file's name
    dev_t dev_ = 0;
    ino_t ino_ = 0;
    bool regular_ = false;
    std::unique_ptr<char[]> buffer_;  // made at the first piece gathered
    std::size_t used_ = 0;
};

// Writes `out`'s last bytes (commit()) and says on `err` why that failed,
// as "tarven: write error: REASON": the status 1 then, else `status`. For
// the front ends that write to standard output.
int finish_output(OutputFile& out, std::FILE* err, int status);

// A write to a pipe whose reader is gone (SIGPIPE) ends the run with
// status 1 and no message, its temporary files removed, instead of ending
// it by the signal: for the shell front ends, before they write anything.
void end_quietly_when_output_is_gone();

// Removes every temporary file not committed yet, now: for the last resort
// of a program about to abort. Safe in a signal handler.
void remove_temporaries_now();

// --- Reading an input -----------------------------------------------------

// An input's bytes, for every front end: the one place that reads a
// descriptor. It stops at once (the end, no error) when `out` has failed,
// so that nothing more is read for an output that is gone. A watched input
// (one that is also OUT) is looked at again at its end: bytes a logging
// program appended meanwhile are read too.
class InputSource final : public ByteSource {
public:
    // Looks at a watched input's end before the reading stops.
    static constexpr int kLooks = 8;

    InputSource(int fd, const OutputFile* out) : fd_(fd), out_(out) {}

    // Watches the input, whose file is at `path`: at its end `before_look`
    // runs (the output written and synced so far; false stops the run),
    // then the file is looked at again, at most kLooks times.
    void watch(std::string path, std::function<bool()> before_look);
    // Before a read that would wait for input not come yet, `idle` runs
    // (a front end writes what it holds, so that a script that writes a
    // line and waits for its answer gets it); false ends the input.
    void when_idle(std::function<bool()> idle) { idle_ = std::move(idle); }

    std::size_t read(char* into, std::size_t size) override;
    void read_by(const AdifReader& reader) override { reader_ = &reader; }
    int error() const override { return error_; }
    bool stopped() const { return stopped_; }  // stopped by a failed output

    // The last look, just before OUT is replaced: false with `why` when
    // the file was made shorter or replaced, grew since it was read to its
    // end, or ends in an unfinished record (a logging program still
    // writing it).
    bool unchanged(std::string& why) const;
    std::uint64_t bytes_read() const { return offset_; }
    int looks() const { return looks_; }

private:
    bool look();
    bool input_waiting() const;

    int fd_;
    const OutputFile* out_;
    int error_ = 0;
    bool stopped_ = false;
    bool watched_ = false;
    bool at_end_ = false;
    std::string path_;
    std::function<bool()> before_look_;
    std::function<bool()> idle_;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
    std::uint64_t offset_ = 0;
    int looks_ = 0;
    std::string change_;  // why the watched file cannot be replaced
    // The bytes read, read again as a log: whether they end in a record.
    AdifReader ends_;
    // The reader the bytes go to, once it has said so: it answers whether
    // they end in a record, asked at each end of the file (unfinished_),
    // and ends_ reads them no more.
    const AdifReader* reader_ = nullptr;
    bool unfinished_ = false;
};

}  // namespace tarven
