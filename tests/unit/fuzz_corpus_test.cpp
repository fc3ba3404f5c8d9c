// Replays every input of the fuzz corpus, so a crash once found stays fixed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/targets.h"

namespace tarven {
namespace {

namespace fs = std::filesystem;

// The name serves both as the folder under fuzz/corpus and as the test's name, so it must match
// the folder exactly.
struct Target {
    const char* name;
    int (*run)(const std::uint8_t*, std::size_t);
};
void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }

class FuzzCorpus : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzCorpus, EveryInputPasses) {
    const fs::path folder = fs::path(TARVEN_SOURCE_DIR) / "fuzz" / "corpus" / GetParam().name;
    // Has to be fatal, since iterating over a missing folder would throw instead of giving this
    // message.
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    int replayed = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        SCOPED_TRACE(entry.path().string());
        // Binary mode keeps line endings and other bytes exactly as stored.
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        // The target runs inside the test process, so a crash ends the whole run; a result other
        // than 0 only fails this input.
        EXPECT_EQ(GetParam().run(bytes.data(), bytes.size()), 0);
        ++replayed;
    }
    // An empty folder would otherwise pass without testing anything.
    EXPECT_GT(replayed, 0) << "no seed inputs in " << folder;
}

// A new target needs an entry here and a folder with at least one input.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus,
                         ::testing::Values(Target{"text_answer", fuzz::text_answer},
                                           Target{"number_answer", fuzz::number_answer},
                                           Target{"key_decoding", fuzz::key_decoding},
                                           Target{"program", fuzz::program},
                                           // ADIF logs.
                                           Target{"adif", fuzz::adif}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarven
