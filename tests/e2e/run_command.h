// Runs a command without a terminal: standard input from /dev/null, its
// standard output and error caught in files. For the tests of what the
// program and the tools around it print.
#pragma once

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Must stay outside the namespace: declared inside, it would name another variable and not the C
// library's.
extern char** environ;

namespace tarven::test {

// If `started` is false there was no process, and the other fields keep their defaults.
struct CommandResult {
    bool started = false;
    int status = -1;  // the exit status, or 128 + the signal that ended it
    std::string out;
    std::string err;
};

// A name in both `env` and `unset` ends up set, since the `env` entries are added after the
// removals. A command still running after `timeout` is killed.
struct CommandOptions {
    std::vector<std::string> env;    // NAME=value entries added or replaced
    std::vector<std::string> unset;  // names removed from the environment
    std::string stdout_path;         // empty: caught in a file
    std::string stdin_path;          // empty: /dev/null
    std::filesystem::path cwd;       // empty: the current directory
    std::chrono::seconds timeout{60};
};

namespace detail {

// A file that cannot be opened reads as empty text, not as an error.
inline std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The '=' must follow the name at once, so LC does not match LC_ALL=C. The size test comes first
// to keep that index in range.
inline bool has_name(const std::string& entry, const std::string& name) {
    return entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
           entry[name.size()] == '=';
}

}  // namespace detail

inline CommandResult run_command(const std::vector<std::string>& argv, const CommandOptions& options = {}) {
    namespace fs = std::filesystem;
    CommandResult result;
    char dir_template[] = "/tmp/tarven-run-XXXXXX";
    if (mkdtemp(dir_template) == nullptr) return result;
    const fs::path dir = dir_template;
    const fs::path out_path = options.stdout_path.empty() ? dir / "out" : fs::path(options.stdout_path);
    const fs::path err_path = dir / "err";

    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        bool drop = false;
        for (const std::string& name : options.unset) drop = drop || detail::has_name(entry, name);
        for (const std::string& add : options.env)
            drop = drop || detail::has_name(entry, add.substr(0, add.find('=')));
        if (!drop) env.push_back(entry);
    }
    env.insert(env.end(), options.env.begin(), options.env.end());
    // An answers book of its own for each run, unless the test shares one
    // between runs: a run never sees what an earlier one remembered.
    bool own_book = true;
    for (const std::string& add : options.env) own_book = own_book && !detail::has_name(add, "XDG_DATA_HOME");
    for (const std::string& name : options.unset) own_book = own_book && name != "XDG_DATA_HOME";
    if (own_book) {
        for (auto it = env.begin(); it != env.end();) it = detail::has_name(*it, "XDG_DATA_HOME") ? env.erase(it) : it + 1;
        env.push_back("XDG_DATA_HOME=" + (dir / "data").string());
    }

    std::vector<char*> args, envp;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string in_path = options.stdin_path.empty() ? "/dev/null" : options.stdin_path;
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, in_path.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!options.cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.cwd.c_str());
    // A session of its own: no controlling terminal, so nothing can reach one.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);

    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (spawned == 0) {
        result.started = true;
        const auto deadline = std::chrono::steady_clock::now() + options.timeout;
        int wstatus = 0;
        for (;;) {
            const pid_t done = waitpid(pid, &wstatus, WNOHANG);
            if (done == pid) break;
            if (done < 0 || std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &wstatus, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
        if (options.stdout_path.empty()) result.out = detail::read_text(out_path);
        result.err = detail::read_text(err_path);
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return result;
}

// The built program with `args`, `input` (when given) as its standard input.
inline CommandResult run_tarven(std::vector<std::string> args, const std::string& input = {}) {
    args.insert(args.begin(), TARVEN_BINARY);
    CommandOptions options;
    std::filesystem::path in;
    // Empty input needs no file: /dev/null ends at once just the same.
    if (!input.empty()) {
        // The process id keeps test programs running side by side apart, the counter the runs
        // within one.
        static int made = 0;
        in = std::filesystem::temp_directory_path() /
             ("tarven-input-" + std::to_string(::getpid()) + "-" + std::to_string(++made) + ".txt");
        // The unnamed stream is closed at the end of this statement, so the whole input is on disk
        // before the program opens it.
        std::ofstream(in, std::ios::binary) << input;
        options.stdin_path = in.string();
    }
    CommandResult r = run_command(args, options);
    if (!in.empty()) std::filesystem::remove(in);
    return r;
}

}  // namespace tarven::test
