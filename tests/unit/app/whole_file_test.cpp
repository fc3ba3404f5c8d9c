// Reading a whole file or descriptor.
#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>

#include "app/whole_file.h"

namespace tarven {
namespace {

using namespace std::string_literals;

// Checks reading a whole file by path, reading a descriptor to its end, and how sizes are worded.
// The descriptors are real pipes filled by a second thread while the test reads, since a pipe
// holds a limited amount and a lone thread writing everything first could block for ever.
// read_piped does this for the table of bounds, where the reader may give up early and the writer
// has to cope with that. Failures are judged by ok and by an error that starts with the path or
// name given.
TEST(WholeFile, UnreadableFileSaysWhy) {
    const FileBytes missing = read_whole_file("/nonexistent/answers.tsv");
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.error, "/nonexistent/answers.tsv: No such file or directory");
    const FileBytes folder = read_whole_file(TARVEN_SOURCE_DIR "/tests");
    EXPECT_FALSE(folder.ok);
    // The s suffix covers the whole joined literal, so a std::string is compared.
    EXPECT_EQ(folder.error, TARVEN_SOURCE_DIR "/tests: Is a directory"s);
}

TEST(WholeFile, ADescriptorIsReadToItsEndAcrossManyReads) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::string sent;
    // Each line holds another number, so a lost, repeated or swapped piece shows in the
    // comparison. 300000 bytes are more than a Linux pipe holds by default, which forces many
    // reads.
    for (int i = 0; sent.size() < 300000; ++i) sent += std::to_string(i) + '\n';
    std::thread writer([&] {
        for (std::size_t at = 0; at < sent.size();) {
            // 4093 is no power of two, so the writes keep falling out of step with a buffer of
            // such a size. write may take fewer bytes than offered, hence the advance by n.
            const ssize_t n = ::write(ends[1], sent.data() + at, std::min<std::size_t>(4093, sent.size() - at));
            if (n <= 0) break;
            at += static_cast<std::size_t>(n);
        }
        ::close(ends[1]);
    });
    // Returns only once the writer has closed its end, for that close is what ends the input.
    const FileBytes read = read_whole_fd(ends[0], "pipe");
    writer.join();
    ::close(ends[0]);
    EXPECT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.bytes, sent);

    // -1 is never an open descriptor, so the read fails with EBADF.
    const FileBytes closed = read_whole_fd(-1, "standard input");
    EXPECT_FALSE(closed.ok);
    EXPECT_EQ(closed.error, "standard input: Bad file descriptor");
    EXPECT_EQ(closed.bytes, "");
}

// `bytes` written into a pipe by a thread while it is read with `bounds`.
FileBytes read_piped(const std::string& bytes, const ReadBounds& bounds) {
    int ends[2];
    if (::pipe(ends) != 0) return {};
    std::thread writer([&] {
        sigset_t pipe_signal;
        sigemptyset(&pipe_signal);
        sigaddset(&pipe_signal, SIGPIPE);
        // Unblocked, the signal would by default end the whole test program. The mask is the
        // writer thread's own and goes away with it.
        pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);  // EPIPE once the reader stops
        for (std::size_t at = 0; at < bytes.size();) {
            const ssize_t n = ::write(ends[1], bytes.data() + at, std::min<std::size_t>(5000, bytes.size() - at));
            if (n <= 0) break;  // the reader stopped
            at += static_cast<std::size_t>(n);
        }
        ::close(ends[1]);
    });
    const FileBytes read = read_whole_fd(ends[0], "sheet", bounds);
    ::close(ends[0]);
    // The read end has to be closed before this. A writer stuck on a full pipe after an early stop
    // is woken by that close alone, and joining first would hang.
    writer.join();
    return read;
}

TEST(WholeFile, ABoundPassedIsRefusedWithTheLineWhereItWasPassed) {
    const std::string lf = "a\nbb\nccc\n", crlf = "a\r\nbb\r\nccc\r\n", cr = "a\rbb\rccc\r";
    std::string utf16 = "\xFF\xFE";  // little endian, "ab\ncd\n" and a line of five
    for (char c : std::string("ab\ncd\nefghi\n")) utf16 += std::string{c, '\0'};
    std::string utf16be = "\xFE\xFF";
    for (char c : std::string("ab\ncd\nefghi\n")) utf16be += std::string{'\0', c};
    struct Case {
        std::string bytes;
        ReadBounds bounds;
        std::string error;  // empty: read whole
    };
    const Case cases[] = {
        {lf, {100, 3}, ""},
        {lf, {100, 2}, "sheet:3: a line is longer than 2 bytes"},
        {crlf, {100, 3}, ""},  // the CR of CR LF is no part of the line
        {crlf, {100, 2}, "sheet:3: a line is longer than 2 bytes"},
        {cr, {100, 2}, "sheet:3: a line is longer than 2 bytes"},
        {lf, {9, 100}, ""},
        {lf, {8, 100}, "sheet:3: the file is larger than 8 bytes"},
        {std::string(4096, 'x'), {1024, 100000}, "sheet:1: the file is larger than 1 KiB"},
        {std::string(3 << 20, '\n'), {2 << 20, 10}, "sheet:2097153: the file is larger than 2 MiB"},
        {utf16, {100, 10}, ""},
        {utf16, {100, 8}, "sheet:3: a line is longer than 8 bytes"},
        {utf16be, {100, 8}, "sheet:3: a line is longer than 8 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const FileBytes read = read_piped(c.bytes, c.bounds);
        if (c.error.empty()) {
            EXPECT_TRUE(read.ok) << read.error;
            EXPECT_EQ(read.bytes, c.bytes);
        } else {
            EXPECT_FALSE(read.ok);
            // Tells a passed bound from a read that failed for another reason.
            EXPECT_TRUE(read.past_bound);
            EXPECT_EQ(read.error, c.error);
            EXPECT_EQ(read.bytes, "");
        }
    }
}

// A unit is used only when it divides the size exactly: 1536 is one and a half KiB and stays in
// bytes. GiB is the last unit, so 5 << 40 gives 5 * 1024 = 5120 GiB.
TEST(WholeFile, SizesAreToldInTheLargestWholeUnit) {
    EXPECT_EQ(size_text(1), "1 bytes");
    EXPECT_EQ(size_text(1000), "1000 bytes");
    EXPECT_EQ(size_text(1024), "1 KiB");
    EXPECT_EQ(size_text(1536), "1536 bytes");
    EXPECT_EQ(size_text(64u << 20), "64 MiB");
    EXPECT_EQ(size_text(std::uint64_t{3} << 30), "3 GiB");
    EXPECT_EQ(size_text(std::uint64_t{5} << 40), "5120 GiB");
}

}  // namespace
}  // namespace tarven
