// The temporary files of -o OUT as the signals see them: each name is
// recorded while it exists, so that a signal that ends the program removes
// it first. For the output code only; the front ends use files.h.
#pragma once

#include <csignal>
#include <cstddef>
#include <string>
#include <string_view>

namespace tarven {

constexpr std::string_view kTemporaryMark = ".tarven-";

// Every signal whose default ends the program and that a user or the
// system may send while a log is written.
constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ, SIGUSR1, SIGUSR2, SIGALRM};

// Sets, once, the handlers that remove the recorded files and end the
// program by the same signal.
void install_cleanup_handlers();

// Records `path` for the handlers: its slot, or -1 when none is free.
int claim_slot(const std::string& path);
void release_slot(int slot);

std::string pid_text(long pid);

// The longest name the folder takes.
std::size_t name_max_of(const std::string& dir);

}  // namespace tarven
