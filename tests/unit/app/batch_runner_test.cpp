// The batch shared between threads: the same results in the same order as
// one thread gives, whatever the size of the jobs, and a failing output
// ends the run without waiting for ever.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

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

// A deterministic set of batch lines: calls of every member state and of
// elsewhere, answers right and wrong, outcomes that differ only by country
// (W1AW and HAAABC give the same message), blanks, tabs, quotes, commas,
// backslashes, CR line ends, bytes that are not UTF-8, control characters,
// answers as long as they may be, and lines too long to take.
std::vector<std::string> generated_lines(int count) {
    static const char* const kCalls[] = {
        "DL1ABC", "dk2xy", "DP0GVN", "F5ABC", "FG5ABC", "HW1ABC", "TO5ABC", "G3ABC", "M0XYZ", "2E0AAA", "GM4ABC",
        "GW3ABC", "GI4ABC", "GB2ABC", "EI2ABC", "I1A^", "IK2ABC", "IZ8ABC", "IB1ABC", "EA4ABC", "CT1ABC", "CU2ABC",
        "ON4ABC", "PA3ABC", "OZ1ABC", "OH2ABC", "SM7ABC", "ES1ABC", "YL2ABC", "LY2ABC", "OE1ABC", "HA5ABC",
        "HAAABC", "S51ABC", "SV1ABC", "5B4ABC", "9H1ABC", "YO3ABC", "LZ1ABC", "SP5ABC", "OK1ABC", "OM3ABC",
        "LX1ABC", "Y21ABC", "W1AW", "JA1ABC", "HB9ABC", "DL1ABC/P", "F5ABC/3", "a,b", "x\"y", "ab\\cd",
        "DL1\xC3\xA4", "DL1\xE9", "SM7\xFF\xFE"};
    static const char* const kAnswers[] = {
        "c", "C", "j", "Z", "C01", "75", "100", "-40000", "41", "six", "RM", "rm", "XX", "x", "F", "49", "43",
        "\"quoted\"", "a, b", "\xC3\xA9", "\xE9", "1 2", "&H10", "  padded  ", "tab\there", "back\\slash"};
    std::uint64_t state = 0x5EED'1958'2004ULL;
    auto below = [&state](std::size_t n) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::size_t>((state >> 33) % n);
    };
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        std::string line;
        switch (below(20)) {
        case 0: line = below(2) ? "" : " \t "; break;
        case 1: line = "# a comment, with \"quotes\""; break;
        case 2: line = std::string(4097 + below(3000), 'D'); break;
        case 3: line = "DL1\x01" "ABC c"; break;
        case 4: line = std::string(256, 'F') + " 75"; break;
        // The longest answer, six times as long once written as JSON.
        case 5: line = "EA4ABC " + std::string(127, '"') + std::string(128, '\x80'); break;
        default:
            line = below(4) == 0 ? "  " : "";
            line += kCalls[below(std::size(kCalls))];
            if (below(3) != 0) line += std::string(1 + below(2), below(2) ? ' ' : '\t') + kAnswers[below(std::size(kAnswers))];
            if (below(8) == 0) line += below(2) ? "\r" : "  ";
        }
        lines.push_back(line);
    }
    return lines;
}

// What a batch of the one line gives, numbered as line `number` would be.
std::string alone(const std::string& line, std::size_t number, Format format) {
    std::string out = run_batch(line + "\n", format, {0, 512}).out;
    if (format == Format::tsv) out.erase(0, out.find('\n') + 1);
    const std::string first = "line 1: ";
    if (const std::size_t at = out.find(first); at != std::string::npos)
        out.replace(at, first.size(), "line " + std::to_string(number) + ": ");
    return out;
}

// The batch judges each line as if it stood alone, whatever the format, the
// number of workers and the size of their runs: nothing learnt from one
// line may change the result of another.
TEST(BatchThreads, EachLineGivesWhatItGivesAlone) {
    const std::vector<std::string> lines = generated_lines(700);
    std::string input;
    for (const std::string& line : lines) input += line + "\n";
    for (Format format : {Format::text, Format::tsv, Format::json}) {
        std::string expected = format == Format::tsv ? "call\tanswer\tstatus\tregion\tname\tcountry\tquestion\tmessage\n" : "";
        for (std::size_t i = 0; i < lines.size(); ++i) expected += alone(lines[i], i + 1, format);
        for (const BatchSettings s : {BatchSettings{0, 512}, BatchSettings{0, 1}, BatchSettings{1, 3},
                                      BatchSettings{2, 5}, BatchSettings{4, 2}, BatchSettings{4, 64}}) {
            const BatchRun r = run_batch(input, format, s);
            const std::string label = std::to_string(static_cast<int>(format)) + " format, " +
                                      std::to_string(s.workers) + " workers, " + std::to_string(s.lines_per_job) +
                                      " lines a run";
            ASSERT_EQ(r.out, expected) << label;
            EXPECT_EQ(r.status, 1) << label;  // some lines cannot be used
        }
    }
}

TEST(BatchThreads, GiveWhatOneThreadGivesInTheSameOrder) {
    const std::string input = mixed_input(20000);
    for (Format format : {Format::text, Format::tsv, Format::json}) {
        const BatchRun alone = run_batch(input, format, {0, 512});
        ASSERT_EQ(alone.status, 1);  // the bad lines
        ASSERT_NE(alone.out.find("line 998: the line is longer than 4096 bytes"), std::string::npos);
        const BatchSettings shared[] = {{1, 1}, {3, 7}, {4, 512}, {8, 100000}, {16, 1}, {16, 512}};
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
