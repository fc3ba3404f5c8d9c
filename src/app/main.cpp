// TARVEN Tool: which Euro-Region a station worked belongs to.
#include <clocale>
#include <cstdio>
#include <ctime>
#include <exception>
#include <string>
#include <sys/time.h>

#include "app/music.h"
#include "app/options.h"
#include "app/session.h"
#include "console/curses_terminal.h"

namespace {

tarven::LocalTime system_time() {
    timeval now{};
    gettimeofday(&now, nullptr);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec,
            static_cast<int>(now.tv_usec / 10000)};
}

}  // namespace

int main(int argc, char** argv) {
    const tarven::Options options = tarven::parse_options(argc, argv);
    if (options.action != tarven::Action::run) return tarven::answer_options(options);

    std::setlocale(LC_ALL, "");

    std::string error;
    auto terminal = tarven::CursesTerminal::open(error, tarven::colour_wanted());
    if (!terminal) {
        std::fprintf(stderr, "tarven: %s\n", error.c_str());
        return 2;
    }

    auto speaker = tarven::make_alsa_speaker();
    tarven::Console console(*terminal);
    tarven::Session session{console, *speaker, system_time};

    int status = 1;
    try {
        status = tarven::run_program(session);
    } catch (const tarven::ProgramEnd& end) {
        status = end.status;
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
