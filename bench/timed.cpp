// Runs a command with its standard input from a file and its output thrown
// away, and prints the wall time, the peak resident memory and the processor
// time (user and system, all its threads) it took.
//   timed INPUT COMMAND [ARG...]   ->   seconds=0.0812 maxrss_kib=2264 cpu_seconds=0.0790 status=0
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: timed INPUT COMMAND [ARG...]\n");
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
