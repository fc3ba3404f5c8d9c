// The batch shared between threads: the same results in the same order as
// one thread gives, whatever the size of the jobs, and a failing output
// ends the run without waiting for ever.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "app/front_ends.h"
#include "app/options.h"

namespace tarven {
namespace {

struct BatchRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string read_back(std::FILE* f) {
    std::string text;
    std::rewind(f);
    char block[65536];
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;) text.append(block, n);
    return text;
}

BatchRun run_batch(const std::string& input, Format format, BatchSettings settings) {
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), in);
    std::fflush(in);
    ::lseek(fileno(in), 0, SEEK_SET);
    Options options;
    options.format = format;
    BatchRun r;
    r.status = batch_command(options, fileno(in), out, err, settings);
    r.out = read_back(out);
    r.err = read_back(err);
    std::fclose(in);
    std::fclose(out);
    std::fclose(err);
    return r;
}

// Every kind of line, bad ones with their numbers among them, and no line
// end at the very end.
std::string mixed_input(int lines) {
    const char* kinds[] = {"DL1ABC c", "# a comment", "", "G3ABC 41\r", "SM7ABC", "W1AW", "a,b", "LY2ABC 43",
                           "DL1\x01" "ABC", "IK2ABC RM", "F5ABC 75", "OH2ABC 100"};
    std::string input;
    for (int i = 0; i < lines; ++i) {
        if (i % 997 == 0) input += std::string(5000, 'x');  // too long
        else input += kinds[i % std::size(kinds)];
        input += '\n';
    }
    return input + "CU2ABC";
}

TEST(BatchThreads, GiveWhatOneThreadGivesInTheSameOrder) {
    const std::string input = mixed_input(20000);
    for (Format format : {Format::text, Format::tsv, Format::json}) {
        const BatchRun alone = run_batch(input, format, {0, 512});
        ASSERT_EQ(alone.status, 1);  // the bad lines
        ASSERT_NE(alone.out.find("line 998: the line is longer than 4096 bytes"), std::string::npos);
        const BatchSettings shared[] = {{1, 1}, {3, 7}, {4, 512}, {8, 100000}};
        for (const BatchSettings& s : shared) {
            const BatchRun r = run_batch(input, format, s);
            EXPECT_EQ(r.status, alone.status) << s.workers << " workers, " << s.lines_per_job << " lines a job";
            EXPECT_TRUE(r.out == alone.out) << s.workers << " workers, " << s.lines_per_job << " lines a job";
            EXPECT_EQ(r.err, "");
        }
    }
    const BatchRun empty = run_batch("", Format::tsv, {4, 3});
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.out, "call\tanswer\tstatus\tregion\tname\tcountry\tquestion\tmessage\n");
}

TEST(BatchThreads, AFailingOutputEndsTheRun) {
    std::FILE* in = std::tmpfile();
    const std::string input = mixed_input(200000);
    std::fwrite(input.data(), 1, input.size(), in);
    std::fflush(in);
    ::lseek(fileno(in), 0, SEEK_SET);
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    std::FILE* err = std::tmpfile();
    Options options;
    options.format = Format::json;
    EXPECT_EQ(batch_command(options, fileno(in), full, err, {4, 16}), 1);
    EXPECT_NE(read_back(err).find("write error"), std::string::npos);
    std::fclose(in);
    std::fclose(full);
    std::fclose(err);
}

}  // namespace
}  // namespace tarven
