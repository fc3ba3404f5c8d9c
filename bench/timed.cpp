// Runs a command with its standard input from a file and its output thrown
// away, and prints the wall time, the peak resident memory and the processor
// time (user and system, all its threads) it took.
//   timed INPUT COMMAND [ARG...]   ->   seconds=0.0812 maxrss_kib=2264 cpu_seconds=0.0790 status=0
// With --latency, writes the input's first COUNT lines to the command one at
// a time through a pipe, reading each result line back before writing the
// next, and prints the median and the worst time from a line written to its
// result read.
//   timed --latency COUNT INPUT COMMAND [ARG...]   ->   lines=300 median_ms=0.081 worst_ms=0.412 status=0
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

int latency(long count, const char* input, char** command) {
    std::vector<std::string> lines;
    std::ifstream in(input);
    for (std::string line; static_cast<long>(lines.size()) < count && std::getline(in, line);) {
        // Only lines that give a result: not blank, not a comment.
        if (!line.empty() && line[0] != '#') lines.push_back(line + "\n");
    }
    int to[2], from[2];
    if (pipe(to) != 0 || pipe(from) != 0) return 1;
    const pid_t pid = fork();
    if (pid < 0) return 1;
    if (pid == 0) {
        dup2(to[0], STDIN_FILENO);
        dup2(from[1], STDOUT_FILENO);
        close(to[0]), close(to[1]), close(from[0]), close(from[1]);
        execvp(command[0], command);
        _exit(127);
    }
    close(to[0]);
    close(from[1]);
    std::vector<double> took;
    std::string pending;
    // The next line of output, taken off `pending`; false at its end.
    auto read_line = [&](std::string& line) {
        std::size_t nl;
        while ((nl = pending.find('\n')) == std::string::npos) {
            char block[4096];
            const ssize_t n = read(from[0], block, sizeof block);
            if (n <= 0) return false;
            pending.append(block, static_cast<std::size_t>(n));
        }
        line = pending.substr(0, nl);
        pending.erase(0, nl + 1);
        return true;
    };
    bool first = true;
    for (const std::string& line : lines) {
        const auto start = std::chrono::steady_clock::now();
        if (write(to[1], line.data(), line.size()) != static_cast<ssize_t>(line.size())) break;
        std::string result;
        if (!read_line(result)) break;
        // A TSV header comes with the first result: it is not a result.
        if (first && result.rfind("call\tanswer\t", 0) == 0 && !read_line(result)) break;
        first = false;
        took.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    close(to[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    close(from[0]);
    std::vector<double> sorted = took;
    std::sort(sorted.begin(), sorted.end());
    std::printf("lines=%zu median_ms=%.3f worst_ms=%.3f status=%d\n", sorted.size(),
                sorted.empty() ? 0.0 : sorted[sorted.size() / 2], sorted.empty() ? 0.0 : sorted.back(),
                WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    return sorted.size() == lines.size() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 5 && std::string(argv[1]) == "--latency") return latency(std::atol(argv[2]), argv[3], argv + 4);
    if (argc < 3) {
        std::fprintf(stderr, "usage: timed INPUT COMMAND [ARG...]\n       timed --latency COUNT INPUT COMMAND [ARG...]\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) return 1;
    if (pid == 0) {
        const int in = open(argv[1], O_RDONLY);
        const int out = open("/dev/null", O_WRONLY);
        if (in < 0 || out < 0) _exit(127);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return 1;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    auto secs = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    std::printf("seconds=%.4f maxrss_kib=%ld cpu_seconds=%.4f status=%d\n", took.count(), usage.ru_maxrss,
                secs(usage.ru_utime) + secs(usage.ru_stime),
                WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    return 0;
}
