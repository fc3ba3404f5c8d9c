// The terminal's signal state: what the signal handlers set (a resize, a
// stop asked for, a continue), the pipe that wakes the wait for a key, and
// the reset a termination signal writes before the program ends by it.
// Process-wide, as signals are.
#pragma once

#include <string>
#include <termios.h>

namespace tarven::terminal_signals {

// Saves the terminal's modes, makes the wake pipe and installs the
// handlers (leaving alone the signals that are ignored, as under nohup).
// Before curses starts, so that it keeps its own hands off them. False,
// with the reason in `error`, when it cannot.
bool install(int in_fd, int out_fd, std::string& error);

// The modes the terminal had when install() ran.
const termios& saved_modes();

// The end of the pipe a handler writes to; drain_wake() empties it.
int wake_fd();
void drain_wake();

// Each true once for every signal of its kind since it was last taken.
bool take_resized();
bool take_stop_requested();
bool take_continued();

// Whether SIGTSTP was ignored when the program started.
bool stop_ignored();

// Stops the process as SIGTSTP by default would, and returns once it is
// continued, with the program's handler back.
void stop_process();

// The reset sequence for this terminal (curses must have set it up): cancel
// a half-written escape sequence, plain attributes, the cursor shown,
// keypad mode off, the normal screen, a fresh line.
void prepare_reset();
// Whether a termination signal resets the terminal (while curses owns it).
void arm(bool armed);

// The reset sequence if the terminal takes it now, the saved modes, and no
// typed keys left for the shell; once per arming. Async-signal-safe, never
// blocks.
void reset_at_once();

}  // namespace tarven::terminal_signals
