// The shared piece for inputs and outputs: the looks at a log that is also
// OUT (grown, shorter, replaced, unfinished), the stop when the output has
// failed, the front end's turn before a read would wait, the order of what
// is written.
#include "app/files.h"

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

#include "answers/annotate.h"

namespace tarven {
namespace {

namespace fs = std::filesystem;

using Folder = test::TempFolder;

const std::string kRecord = "<CALL:6>OE1ABC <EOR>\n";
const std::string kAnnotatedRecord = "<CALL:6>OE1ABC <APP_TARVEN_ER:3>160 <APP_TARVEN_ER_NAME:4>Wien <EOR>\n";

struct LookCase {
    const char* name;
    std::string log;
    // What happens to the file at the n-th look (from 1), and after the
    // reading, just before the last look.
    std::function<void(const Folder&, const std::string& path, int look)> at_look;
    std::function<void(const std::string& path)> before_last_look;
    std::string why;  // empty: OUT may be replaced
    std::string annotated;
    int looks;
};

void append_record(const Folder&, const std::string& path, int) {
    std::ofstream(path, std::ios::binary | std::ios::app) << "<CALL:6>OE1ABC <EOR>\n";
}

class Looks : public testing::TestWithParam<LookCase> {};

TEST_P(Looks, AtTheEndOfALogThatIsAlsoOut) {
    const LookCase& c = GetParam();
    Folder dir;
    const std::string path = dir.write("log.adi", c.log);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    StringSink out;
    InputSource source(fd, nullptr);
    int look = 0;
    source.watch(path, [&] {
        if (c.at_look) c.at_look(dir, path, ++look);
        return true;
    });
    annotate_log(source, out, [](const LogNotice&) {});
    if (c.before_last_look) c.before_last_look(path);
    std::string why;
    EXPECT_EQ(source.unchanged(why), c.why.empty());
    EXPECT_EQ(why, c.why);
    if (!c.annotated.empty()) {
        EXPECT_EQ(out.text, c.annotated);
    }
    EXPECT_EQ(source.looks(), c.looks);
    ::close(fd);
}

std::string times(const std::string& text, int n) {
    std::string all;
    for (int i = 0; i < n; ++i) all += text;
    return all;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Looks,
    testing::Values(
        LookCase{"Unchanged", times(kRecord, 3), {}, {}, "", times(kAnnotatedRecord, 3), 1},
        LookCase{"GrownOnceIsReadOn", kRecord,
                 [](const Folder& d, const std::string& p, int look) {
                     if (look == 1) append_record(d, p, look);
                 },
                 {}, "", times(kAnnotatedRecord, 2), 2},
        LookCase{"GrowingAtEveryLook", kRecord, append_record,
                 [](const std::string& p) { std::ofstream(p, std::ios::app) << kRecord; },
                 "the log was still growing after 8 looks at its end", "", InputSource::kLooks},
        LookCase{"MadeShorter", times(kRecord, 2),
                 [](const Folder&, const std::string& p, int) { fs::resize_file(p, 5); }, {},
                 "the log was made shorter while it was read", "", 1},
        LookCase{"ReplacedByAnotherFile", kRecord,
                 [](const Folder& d, const std::string& p, int) {
                     fs::rename(d.write("other.adi", kRecord + kRecord), p);
                 },
                 {}, "the log was moved or replaced while it was read", "", 1},
        LookCase{"GrownAfterTheLastReading", kRecord, {},
                 [](const std::string& p) { std::ofstream(p, std::ios::app) << kRecord; },
                 "the log grew while its end was written", kAnnotatedRecord, 1},
        LookCase{"EndsInAnUnfinishedRecord", kRecord + "<CALL:6>DL1ABC <QSO_DA", {}, {},
                 "the log ends in an unfinished record (is a logging program still writing it?)", "", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Whether a log ends inside a record, read in one piece and byte by byte
// (an end tag split between two reads).
TEST(LastLook, AnUnfinishedRecordIsToldWhereverTheReadsSplitTheTags) {
    const struct {
        std::string log;
        bool finished;
    } cases[] = {
        {"", true},
        {"header <EOH>\n", true},
        {"<call:6>OE1ABC <eor>\r\n", true},
        {"<CALL:6>OE1ABC <COMMENT:3>a<b <Eor>\n text after the last record\n", true},
        {"<CALL:6>OE1ABC <EOR><CALL:6>OE1ABC", false},
        {"<CALL:6>OE1ABC <EOR><", false},
        {"<CALL:6>OE1ABC <EO", false},
        {"<CALL:6>OE1ABC <EOX>", false},
        {"<CALL:6>OE1ABC <<EOR>", true},
    };
    for (const auto& c : cases) {
        for (const std::size_t piece : {std::size_t{1}, std::size_t{4096}}) {
            SCOPED_TRACE(c.log + " in pieces of " + std::to_string(piece));
            Folder dir;
            const std::string path = dir.write("log.adi", c.log);
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            InputSource source(fd, nullptr);
            source.watch(path, [] { return true; });
            char buffer[4096];
            while (source.read(buffer, piece) > 0) {
            }
            std::string why;
            EXPECT_EQ(source.unchanged(why), c.finished) << why;
            ::close(fd);
        }
    }
}

TEST(InputSource, StopsOnceTheOutputHasFailed) {
    OutputFile out;
    std::string error;
    ASSERT_TRUE(out.open("/dev/full", false, error)) << error;
    const int fd = ::open("/dev/zero", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    InputSource source(fd, &out);
    char buffer[64];
    EXPECT_EQ(source.read(buffer, sizeof buffer), sizeof buffer);
    out.write("x");
    EXPECT_FALSE(out.flush());
    EXPECT_EQ(source.read(buffer, sizeof buffer), 0u);
    EXPECT_TRUE(source.stopped());
    EXPECT_EQ(source.error(), 0);
    ::close(fd);
}

// The front end's turn to write comes only before a read that would wait,
// and ends the input when it says so.
TEST(InputSource, TurnsToTheFrontEndOnlyBeforeItWouldWait) {
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    InputSource source(pipe_fds[0], nullptr);
    int turns = 0;
    bool go_on = true;
    source.when_idle([&] {
        ++turns;
        // What the front end's script writes once it has its answer.
        if (turns == 1) {
            EXPECT_EQ(::write(pipe_fds[1], "b\n", 2), 2);
        }
        return go_on;
    });
    char buffer[64];
    ASSERT_EQ(::write(pipe_fds[1], "a\n", 2), 2);
    EXPECT_EQ(source.read(buffer, sizeof buffer), 2u);  // input waiting: no turn
    EXPECT_EQ(turns, 0);
    EXPECT_EQ(source.read(buffer, sizeof buffer), 2u);  // a turn, then the read
    EXPECT_EQ(std::string(buffer, 2), "b\n");
    EXPECT_EQ(turns, 1);
    go_on = false;
    EXPECT_EQ(source.read(buffer, sizeof buffer), 0u);  // the front end ends it
    EXPECT_EQ(turns, 2);
    EXPECT_EQ(source.read(buffer, sizeof buffer), 0u);
    EXPECT_EQ(turns, 2);
    EXPECT_EQ(source.error(), 0);
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
}

// Small pieces gathered and large ones written as they are come out in
// their order, whatever their sizes around the block's.
TEST(OutputFile, WritesEveryPieceInItsOrder) {
    const std::vector<std::vector<std::size_t>> runs = {
        {1, 4095, 4096, 1, 4097},
        {100000, 200000, 1, 262143, 262144, 262145},
        {262144, 3, 1 << 20, 5},
        {4096, 4096, 4096},
    };
    for (const std::vector<std::size_t>& sizes : runs) {
        Folder dir;
        const std::string path = (dir.path() / "out").string();
        std::string expected;
        {
            OutputFile out;
            std::string error;
            ASSERT_TRUE(out.open(path, false, error)) << error;
            char fill = 'a';
            for (const std::size_t size : sizes) {
                const std::string piece(size, fill++);
                out.write(piece);
                expected += piece;
            }
            ASSERT_TRUE(out.commit(error)) << error;
        }
        std::ifstream in(path, std::ios::binary);
        const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(written == expected) << sizes.size() << " pieces, first " << sizes.front();
    }
}

}  // namespace
}  // namespace tarven
