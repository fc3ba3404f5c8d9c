// TARVEN Tool: which Euro-Region a station worked belongs to.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <string>
#include <sys/time.h>
#include <unistd.h>

#include "app/files.h"
#include "app/front_ends.h"
#include "app/lookup_run.h"
#include "app/options.h"
#include "console/curses_terminal.h"
#include "screens/screens.h"
#include "sound/sound.h"

namespace {

// The calendar fields come from localtime_r, whose year counts from 1900 and whose month counts
// from 0, hence the two additions. gettimeofday supplies the fraction: 0 to 999999 microseconds
// divided by 10000 give 0 to 99 hundredths, so 250000 becomes 25.
tarven::LocalTime system_time() {
    timeval now{};
    gettimeofday(&now, nullptr);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec,
            static_cast<int>(now.tv_usec / 10000)};
}

// The last resort when an exception escapes a noexcept boundary or nothing
// catches it: the terminal's modes back first, then the message.
[[noreturn]] void on_fatal_error() {
    tarven::CursesTerminal::restore_at_once();
    tarven::remove_temporaries_now();
    std::fputs("tarven: unexpected error\n", stderr);
    // abort runs no destructors and no atexit handlers, so the terminal and the temporary files
    // have to be dealt with by the calls above.
    std::abort();
}

int interactive() {
    // The terminal's character set is all the screens take from the
    // locale: curses and the glyphs read LC_CTYPE. The other categories
    // stay "C", as in the front ends (and loading each was a file opened
    // and mapped at every start).
    std::setlocale(LC_CTYPE, "");

    std::string error;
    auto terminal = tarven::CursesTerminal::open(error, tarven::colour_wanted());
    if (!terminal) {
        std::fprintf(stderr, "tarven: %s\n", error.c_str());
        return tarven::kExitUsage;
    }

    int status = 1;
    try {
        auto speaker = tarven::make_alsa_speaker();
        tarven::Console console(*terminal);
        tarven::Session session{console, *speaker, system_time};
        status = tarven::run_program(session);
    } catch (const std::exception& e) {
        terminal->restore();
        std::fprintf(stderr, "tarven: %s\n", e.what());
        return 1;
    } catch (...) {
        terminal->restore();
        std::fprintf(stderr, "tarven: unexpected error\n");
        return 1;
    }
    terminal->restore();
    return status;
}

// A front end that reads standard input or writes its result to standard
// output, when that was closed: the one line on standard error, status 1.
bool refused_for_closed_descriptor(const tarven::Options& options) {
    using tarven::Action;
    const bool reads_input = options.action == Action::batch;
    const bool writes_output = options.action == Action::resolve || options.action == Action::batch ||
                               options.action == Action::help || options.action == Action::version;
    // Input is tested first, so a batch with both streams closed names standard input. A usage
    // error sets neither flag and passes, to be answered later.
    const char* closed = reads_input && !tarven::standard_input_usable()     ? "standard input"
                         : writes_output && !tarven::standard_output_usable() ? "standard output"
                                                                               : nullptr;
    if (closed == nullptr) return false;
    std::fprintf(stderr, "tarven: %s: closed\n", closed);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything opens a file: a closed 0, 1 or 2 would be given to it.
    tarven::secure_standard_descriptors();
    std::set_terminate(on_fatal_error);
    try {
        const tarven::Options options = tarven::parse_options(argc, argv);
        if (refused_for_closed_descriptor(options)) return tarven::kExitNotPlaced;
        if (options.action != tarven::Action::run) tarven::end_quietly_when_output_is_gone();
        switch (options.action) {
        case tarven::Action::run: return interactive();
        case tarven::Action::resolve: return tarven::resolve_command(options, stdout, stderr);
        case tarven::Action::batch: return tarven::batch_command(options, STDIN_FILENO, stdout, stderr);
        case tarven::Action::annotate: return tarven::annotate_command(options, stderr);
        case tarven::Action::report: return tarven::report_command(options, stdout, stderr);
        case tarven::Action::needed: return tarven::needed_command(options, stderr);
        case tarven::Action::book: return tarven::book_command(options, stdout, stderr);
        case tarven::Action::claim: return tarven::claim_command(options, stdout, stderr);
        case tarven::Action::lookup: return tarven::lookup_command(options, stderr);
        case tarven::Action::help:
        case tarven::Action::version:
        case tarven::Action::usage_error: break;
        }
        return tarven::answer_options(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarven: %s\n", e.what());
        return 1;
    } catch (...) {
        std::fprintf(stderr, "tarven: unexpected error\n");
        return 1;
    }
}
