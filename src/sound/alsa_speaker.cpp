// The speaker as ALSA's "default" PCM, played on a thread of its own.
//
// A call into the sound library can block for as long as the device, or a
// sound server behind a plugin, pleases: a server that accepts and never
// answers, a file device on a pipe nobody reads, a server stopped mid-tune.
// Such a call cannot be interrupted from the thread that made it. So the
// tune is written by a sound thread that the caller never has to wait for:
// play() watches it, the caller's interruption, a deadline of the tune's
// length and a memory budget, and returns on time whatever the library is
// doing. A sound thread still inside the library when the program exits is
// not waited for either (see leave_without_waiting).
//
// libasound is loaded when the first tune plays (dlopen), so the program
// starts quickly and runs, silent, where ALSA is not installed. Nothing ALSA
// or a plugin says may reach the terminal: ALSA's error handler is silenced
// and stderr points at /dev/null while a sound thread lives.
#include <alsa/asoundlib.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <type_traits>

#include "sound/sound.h"

namespace tarven {

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// The device buffers this much ahead of what is heard.
constexpr unsigned kLatencyMicros = 100'000;
// Written at a time: 20 ms of sound.
constexpr std::size_t kPeriodFrames = kSampleRate / 50;
// How often the caller's interruption is asked and a full device waited for.
constexpr milliseconds kPoll{10};
// A device that takes no sound for this long is given up.
constexpr milliseconds kStallLimit{1000};
// How long play waits past the tune's length. Together with kStopGrace it
// keeps the end of the farewell within half a second of the tune's length.
constexpr milliseconds kLateLimit{350};
// How long a stopped sound thread is given to drop the sound and close the
// device before it is left behind.
constexpr milliseconds kStopGrace{40};
// The sound library may grow the program by this much. Beyond it (a
// configuration that never ends, say) the tune is given up.
constexpr long kMemoryBudgetKib = 64 * 1024;

void silent_alsa_error(const char*, int, const char*, int, const char*, ...) {}

// The few ALSA functions the speaker calls, taken from libasound at the
// first tune. Each pointer has the type of the function it stands for.
struct Alsa {
    decltype(&snd_lib_error_set_handler) lib_error_set_handler;
    decltype(&snd_pcm_open) pcm_open;
    decltype(&snd_pcm_set_params) pcm_set_params;
    decltype(&snd_pcm_close) pcm_close;
    decltype(&snd_pcm_writei) pcm_writei;
    decltype(&snd_pcm_wait) pcm_wait;
    decltype(&snd_pcm_recover) pcm_recover;
    decltype(&snd_pcm_delay) pcm_delay;
    decltype(&snd_pcm_drain) pcm_drain;
    decltype(&snd_pcm_drop) pcm_drop;
    decltype(&snd_pcm_state) pcm_state;

    // The library, or nullptr when it or one of its functions is missing.
    static const Alsa* get() {
        static const Alsa* const alsa = load();
        return alsa;
    }

private:
    static const Alsa* load() {
        void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) return nullptr;
        static Alsa a;
        bool complete = true;
        auto take = [&](auto& pointer, const char* name) {
            pointer = reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(dlsym(library, name));
            complete = complete && pointer != nullptr;
        };
        take(a.lib_error_set_handler, "snd_lib_error_set_handler");
        take(a.pcm_open, "snd_pcm_open");
        take(a.pcm_set_params, "snd_pcm_set_params");
        take(a.pcm_close, "snd_pcm_close");
        take(a.pcm_writei, "snd_pcm_writei");
        take(a.pcm_wait, "snd_pcm_wait");
        take(a.pcm_recover, "snd_pcm_recover");
        take(a.pcm_delay, "snd_pcm_delay");
        take(a.pcm_drain, "snd_pcm_drain");
        take(a.pcm_drop, "snd_pcm_drop");
        take(a.pcm_state, "snd_pcm_state");
        if (!complete) return nullptr;
        // Before any other ALSA call: its own error printing goes nowhere.
        a.lib_error_set_handler(&silent_alsa_error);
        return &a;
    }
};

// Sound threads that have not finished. A process-wide count: the exit
// handler reads it.
std::atomic<int> g_sound_threads{0};

// Registered with on_exit before the first sound thread starts. Exit
// handlers run on the exiting thread while the others go on; a sound thread
// blocked inside the library must neither hold the exit up nor be pulled
// out from under by the destructors of the library and the program. So
// while one lives, the process ends here, with the status it was given,
// once what the program wrote is flushed (the terminal has been restored by
// then).
void leave_without_waiting(int status, void*) {
    if (g_sound_threads.load() == 0) return;
    std::fflush(stdout);
    _exit(status);
}

// Points stderr at /dev/null; returns the descriptor to put back, or -1.
// ALSA's own messages are already silenced by the error handler; this also
// silences the sound-server libraries behind its plugins, which print on
// their own.
int mute_stderr() {
    std::fflush(stderr);
    const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null_fd < 0) return -1;
    const int saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved >= 0) ::dup2(null_fd, STDERR_FILENO);
    ::close(null_fd);
    return saved;
}

void unmute_stderr(int saved) {
    if (saved < 0) return;
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
}

// The program's resident memory, in KiB; 0 when it cannot be read.
long resident_kib() {
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char text[128];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) return 0;
    text[n] = '\0';
    long size = 0, resident = 0;
    if (std::sscanf(text, "%ld %ld", &size, &resident) != 2) return 0;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// What the caller and the sound thread share. Either may be the last to
// let go of it.
class Job {
public:
    Job(const std::vector<ToneEvent>& events, int saved_stderr)
        : stream_(events), saved_stderr_(saved_stderr) {}

    ToneStream& stream() { return stream_; }

    void stop() { stop_.store(true); }
    bool stopped() const { return stop_.load(); }

    // Called once by the sound thread, after its last library call.
    void finish() {
        unmute_stderr(saved_stderr_);
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
            g_sound_threads.fetch_sub(1);
        }
        done_.notify_all();
    }
    bool wait_finished(milliseconds timeout) {
        std::unique_lock lock(mutex_);
        return done_.wait_for(lock, timeout, [this] { return finished_; });
    }

private:
    ToneStream stream_;
    int saved_stderr_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
};

// Writes the whole tune a period at a time. False when the tune was given
// up (stopped, a device error, or a device that takes nothing for
// kStallLimit); what was queued is then dropped.
bool write_tune(const Alsa& alsa, snd_pcm_t* pcm, Job& job) {
    std::array<std::int16_t, kPeriodFrames> period{};
    std::size_t filled = 0, sent = 0;
    auto progress = steady_clock::now();
    int idle = 0;  // tries in a row that wrote nothing
    for (;;) {
        if (job.stopped()) break;
        if (sent == filled) {
            filled = job.stream().fill(period);
            sent = 0;
            if (filled == 0) return true;
        }
        const snd_pcm_sframes_t n = alsa.pcm_writei(pcm, period.data() + sent, filled - sent);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            progress = steady_clock::now();
            idle = 0;
            continue;
        }
        if (n == -EAGAIN || n == 0) {
            // The buffer is full: wait for room. A device that says there is
            // room and still takes nothing must not make a busy loop.
            if (n == -EAGAIN) alsa.pcm_wait(pcm, static_cast<int>(kPoll.count()));
            if (++idle > 1) std::this_thread::sleep_for(kPoll);
        } else if (alsa.pcm_recover(pcm, static_cast<int>(n), 1) < 0) {
            break;  // not an underrun or a suspend
        }
        if (steady_clock::now() - progress > kStallLimit) break;
    }
    alsa.pcm_drop(pcm);
    return false;
}

// Lets the last tone sound to its end. In non-blocking mode the drain only
// starts; its end is polled, as is the stop.
void drain_tune(const Alsa& alsa, snd_pcm_t* pcm, Job& job) {
    snd_pcm_sframes_t delay = 0;
    if (alsa.pcm_delay(pcm, &delay) < 0 || delay < 0) delay = 0;
    const auto deadline = steady_clock::now() + milliseconds(std::int64_t{delay} * 1000 / kSampleRate) +
                          kStallLimit;
    const int drained = alsa.pcm_drain(pcm);
    if (drained < 0 && drained != -EAGAIN) return;
    while (alsa.pcm_state(pcm) == SND_PCM_STATE_DRAINING) {
        if (job.stopped() || steady_clock::now() > deadline) {
            alsa.pcm_drop(pcm);
            return;
        }
        std::this_thread::sleep_for(kPoll);
    }
}

// The sound thread's work: every library call of the tune.
void play_on_device(Job& job) {
    const Alsa* alsa = Alsa::get();
    if (alsa == nullptr || job.stopped()) return;  // no ALSA: the tune stays silent
    snd_pcm_t* pcm = nullptr;
    if (alsa->pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return;
    // Exactly the rendered format; ALSA's plug layer converts if the device
    // needs something else.
    if (!job.stopped() &&
        alsa->pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kSampleRate,
                             1, kLatencyMicros) >= 0 &&
        write_tune(*alsa, pcm, job)) {
        drain_tune(*alsa, pcm, job);
    }
    alsa->pcm_close(pcm);
}

// Starts the sound thread with every signal blocked, so that the program's
// signal handlers run on its main thread and the sound library's own
// threads inherit the mask. False when no thread could be started.
bool start_sound_thread(const std::shared_ptr<Job>& job) {
    static std::once_flag registered;
    std::call_once(registered, [] { ::on_exit(&leave_without_waiting, nullptr); });

    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);
    g_sound_threads.fetch_add(1);
    bool started = true;
    try {
        std::thread([job] {
            play_on_device(*job);
            job->finish();
        }).detach();
    } catch (const std::system_error&) {
        g_sound_threads.fetch_sub(1);
        started = false;
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return started;
}

class AlsaSpeaker final : public Speaker {
public:
    bool play(const std::vector<ToneEvent>& events,
              const std::function<bool()>& interrupted) override {
        const auto start = steady_clock::now();
        if (events.empty() || speaker_busy()) return true;

        const int saved_stderr = mute_stderr();
        auto job = std::make_shared<Job>(events, saved_stderr);
        if (!start_sound_thread(job)) {
            unmute_stderr(saved_stderr);
            return true;
        }
        const auto length = milliseconds(job->stream().total_frames() * 1000 / kSampleRate);
        const auto deadline = start + length + kLateLimit;
        const long memory_at_start = resident_kib();

        for (;;) {
            if (job->wait_finished(kPoll)) return true;
            if (interrupted && interrupted()) {
                stop(*job);
                return false;
            }
            const long grown = resident_kib() - memory_at_start;
            if (steady_clock::now() >= deadline || grown > kMemoryBudgetKib) {
                stop(*job);
                return true;  // the tune is over, heard or not
            }
        }
    }

private:
    // Asks the sound thread to stop and gives it a moment to drop the sound
    // and close the device; a thread blocked in the library is left behind.
    static void stop(Job& job) {
        job.stop();
        job.wait_finished(kStopGrace);
    }
};

}  // namespace

std::unique_ptr<Speaker> make_alsa_speaker() { return std::make_unique<AlsaSpeaker>(); }

bool speaker_busy() { return g_sound_threads.load() > 0; }

}  // namespace tarven
