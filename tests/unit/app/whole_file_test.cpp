// Reading a whole file or descriptor.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>

#include "app/whole_file.h"

namespace tarven {
namespace {

using namespace std::string_literals;

TEST(WholeFile, UnreadableFileSaysWhy) {
    const FileBytes missing = read_whole_file("/nonexistent/answers.tsv");
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.error, "/nonexistent/answers.tsv: No such file or directory");
    const FileBytes folder = read_whole_file(TARVEN_SOURCE_DIR "/tests");
    EXPECT_FALSE(folder.ok);
    EXPECT_EQ(folder.error, TARVEN_SOURCE_DIR "/tests: Is a directory"s);
}

TEST(WholeFile, ADescriptorIsReadToItsEndAcrossManyReads) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::string sent;
    for (int i = 0; sent.size() < 300000; ++i) sent += std::to_string(i) + '\n';
    std::thread writer([&] {
        for (std::size_t at = 0; at < sent.size();) {
            const ssize_t n = ::write(ends[1], sent.data() + at, std::min<std::size_t>(4093, sent.size() - at));
            if (n <= 0) break;
            at += static_cast<std::size_t>(n);
        }
        ::close(ends[1]);
    });
    const FileBytes read = read_whole_fd(ends[0], "pipe");
    writer.join();
    ::close(ends[0]);
    EXPECT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.bytes, sent);

    const FileBytes closed = read_whole_fd(-1, "standard input");
    EXPECT_FALSE(closed.ok);
    EXPECT_EQ(closed.error, "standard input: Bad file descriptor");
    EXPECT_EQ(closed.bytes, "");
}

}  // namespace
}  // namespace tarven
