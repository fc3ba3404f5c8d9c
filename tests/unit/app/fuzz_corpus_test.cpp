// Replays every input of the fuzz corpus, so a fault once found stays fixed.
// The inputs run in a forked child, so that a target that aborts, crashes or
// trips a sanitizer fails the replay and names the input, and the replay
// goes on with the next one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "fuzz/targets.h"
#include "support/sanitizer.h"

#ifdef TARVEN_ASAN
#include <sanitizer/lsan_interface.h>
#endif

namespace tarven {
namespace {

namespace fs = std::filesystem;

using TargetFunction = int (*)(const std::uint8_t*, std::size_t);

struct Input {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

struct Failure {
    std::string input;  // the input's name; "" when no single input is to blame
    std::string why;    // how the child ended, and what it wrote to stderr
};

std::string describe(int raw) {
    if (WIFEXITED(raw)) {
        switch (WEXITSTATUS(raw)) {
        case 3: return "the target returned non-zero";
        case 4: return "memory leaked";
        default: return "exit status " + std::to_string(WEXITSTATUS(raw));
        }
    }
    if (WIFSIGNALED(raw)) return std::string("killed by ") + strsignal(WTERMSIG(raw));
    return "ended oddly";
}

std::string read_all(std::FILE* file) {
    std::string text;
    std::rewind(file);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    return text;
}

// Runs `inputs` through `target`, each once, in forked children: a child
// runs inputs until one fails, telling the parent which it is about to run;
// after a failure a new child carries on with the next input.
std::vector<Failure> replay(TargetFunction target, const std::vector<Input>& inputs) {
    std::vector<Failure> failures;
    std::size_t next = 0;
    while (next < inputs.size()) {
        int progress[2];
        if (pipe(progress) != 0) return {{"", "pipe failed"}};
        std::FILE* errors = std::tmpfile();
        if (errors == nullptr) return {{"", "tmpfile failed"}};
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid < 0) return {{"", "fork failed"}};
        if (pid == 0) {
            close(progress[0]);
            dup2(fileno(errors), STDERR_FILENO);
            for (std::size_t i = next; i < inputs.size(); ++i) {
                [[maybe_unused]] ssize_t w = write(progress[1], &i, sizeof i);
                if (target(inputs[i].bytes.data(), inputs[i].bytes.size()) != 0) _exit(3);
            }
#ifdef TARVEN_ASAN
            if (__lsan_do_recoverable_leak_check() != 0) _exit(4);
#endif
            _exit(0);
        }
        close(progress[1]);
        std::size_t last = next;
        bool started = false;
        for (std::size_t i; read(progress[0], &i, sizeof i) == static_cast<ssize_t>(sizeof i);) {
            last = i;
            started = true;
        }
        close(progress[0]);
        int raw = 0;
        while (waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
        }
        const std::string stderr_text = read_all(errors);
        std::fclose(errors);
        if (WIFEXITED(raw) && WEXITSTATUS(raw) == 0) break;
        if (WIFEXITED(raw) && WEXITSTATUS(raw) == 4) {
            failures.push_back({"", describe(raw) + "\n" + stderr_text});
            break;
        }
        failures.push_back({started ? inputs[last].name : "", describe(raw) + "\n" + stderr_text});
        next = last + 1;
    }
    return failures;
}

std::vector<Input> corpus(const char* target) {
    std::vector<Input> inputs;
    const fs::path folder = fs::path(TARVEN_SOURCE_DIR) / "fuzz" / "corpus" / target;
    if (!fs::is_directory(folder)) return inputs;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        inputs.push_back({entry.path().filename().string(), {std::istreambuf_iterator<char>(in), {}}});
    }
    std::sort(inputs.begin(), inputs.end(), [](const Input& a, const Input& b) { return a.name < b.name; });
    return inputs;
}

struct Target {
    const char* name;
    TargetFunction run;
    const char* seeds = nullptr;  // the corpus folder, when it is not `name`
};
void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }

class FuzzCorpus : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzCorpus, EveryInputPasses) {
    const std::vector<Input> inputs = corpus(GetParam().seeds ? GetParam().seeds : GetParam().name);
    ASSERT_FALSE(inputs.empty()) << "no seed inputs for " << GetParam().name;
    for (const Failure& failure : replay(GetParam().run, inputs))
        ADD_FAILURE() << "input " << (failure.input.empty() ? "(the run)" : failure.input) << ": " << failure.why;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus,
                         ::testing::Values(Target{"text_answer", fuzz::text_answer},
                                           Target{"number_answer", fuzz::number_answer},
                                           Target{"key_decoding", fuzz::key_decoding},
                                           Target{"program", fuzz::program},
                                           Target{"resolver", fuzz::resolver},
                                           // ADIF logs, read whole and in every other way.
                                           Target{"adif", fuzz::adif},
                                           Target{"adif_readings", fuzz::adif_every_reading, "adif"},
                                           // Hostile input of the front ends.
                                           Target{"answers_sheet", fuzz::answers_sheet},
                                           Target{"batch_line", fuzz::batch_line},
                                           Target{"award_page", fuzz::award_page}),
                         [](const auto& info) { return std::string(info.param.name); });

// A target with faults on purpose: the replay must see each one, name its
// input, and still run the inputs after it.
int faulty_target(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (text == "abort") {
        std::fprintf(stderr, "fuzz invariant broken: on purpose\n");
        std::abort();
    }
    if (text == "crash") raise(SIGSEGV);
    return text == "fail" ? 1 : 0;
}

TEST(FuzzReplay, FindsEveryFaultAndNamesItsInput) {
    auto input = [](std::string text) { return Input{text, {text.begin(), text.end()}}; };
    const std::vector<Input> inputs = {input("fine"), input("abort"), input("fine too"), input("crash"),
                                       input("fail"), input("fine at last")};
    const std::vector<Failure> failures = replay(faulty_target, inputs);
    ASSERT_EQ(failures.size(), 3u);
    EXPECT_EQ(failures[0].input, "abort");
    EXPECT_NE(failures[0].why.find("on purpose"), std::string::npos) << failures[0].why;
    EXPECT_EQ(failures[1].input, "crash");
    // Killed by the signal, or, under a sanitizer, its report of it.
    const bool seen = failures[1].why.find("killed by") != std::string::npos ||
                      failures[1].why.find("SEGV") != std::string::npos;
    EXPECT_TRUE(seen) << failures[1].why;
    EXPECT_EQ(failures[2].input, "fail");
    EXPECT_TRUE(replay(faulty_target, {input("fine"), input("fine at last")}).empty());
}

}  // namespace
}  // namespace tarven
