// The speaker as ALSA's "default" PCM. The library is loaded and the device
// opened only when a tune is played, so the program starts quickly and runs,
// silent, where ALSA is not installed; nothing ALSA (or a sound-server plugin
// behind it) says may reach the terminal.
#include <alsa/asoundlib.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <type_traits>

#include "sound/sound.h"

namespace tarven {

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr unsigned kLatencyMicros = 100'000;
// Written at a time, so `interrupted` is asked at least every 20 ms of audio.
constexpr snd_pcm_uframes_t kChunkFrames = kSampleRate / 50;
constexpr int kPollMillis = 10;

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

// Points the process's stderr at /dev/null for its lifetime. ALSA's own
// messages are already muted by the error handler; this also mutes the
// sound-server libraries behind its plugins, which print on their own.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null_fd >= 0) ::dup2(null_fd, STDERR_FILENO);
        if (null_fd >= 0) ::close(null_fd);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

class Pcm {
public:
    explicit Pcm(const Alsa& alsa) : alsa_(alsa) {
        if (alsa_.pcm_open(&pcm_, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
            pcm_ = nullptr;
            return;
        }
        // Exactly the rendered format; ALSA's plug layer converts if the
        // device needs something else.
        if (alsa_.pcm_set_params(pcm_, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                                 kSampleRate, 1, kLatencyMicros) < 0) {
            alsa_.pcm_close(pcm_);
            pcm_ = nullptr;
        }
    }
    ~Pcm() {
        if (pcm_) alsa_.pcm_close(pcm_);
    }
    Pcm(const Pcm&) = delete;
    Pcm& operator=(const Pcm&) = delete;

    snd_pcm_t* get() const { return pcm_; }

private:
    const Alsa& alsa_;
    snd_pcm_t* pcm_ = nullptr;
};

class AlsaSpeaker final : public Speaker {
public:
    bool play(const std::vector<ToneEvent>& events,
              const std::function<bool()>& interrupted) override {
        if (events.empty()) return true;
        QuietStderr quiet;
        const Alsa* loaded = Alsa::get();
        if (!loaded) return true;  // no ALSA: the tune stays silent
        const Alsa& alsa = *loaded;

        Pcm device(alsa);
        snd_pcm_t* pcm = device.get();
        if (!pcm) return true;  // no sound device: the tune stays silent

        auto stop = [&] {
            if (!interrupted || !interrupted()) return false;
            alsa.pcm_drop(pcm);
            return true;
        };

        const std::vector<std::int16_t> samples = render_tones(events);
        std::size_t written = 0;
        while (written < samples.size()) {
            if (stop()) return false;
            const auto count = std::min<std::size_t>(kChunkFrames, samples.size() - written);
            const snd_pcm_sframes_t n = alsa.pcm_writei(pcm, samples.data() + written, count);
            if (n == -EAGAIN) {
                alsa.pcm_wait(pcm, 2 * kPollMillis);
            } else if (n < 0) {
                // An underrun or a suspend; anything else ends the tune.
                if (alsa.pcm_recover(pcm, static_cast<int>(n), 1) < 0) return true;
            } else {
                written += static_cast<std::size_t>(n);
            }
        }

        // Let the last tone sound to its end. In non-blocking mode the drain
        // only starts; its end is polled, as is `interrupted`.
        snd_pcm_sframes_t delay = 0;
        if (alsa.pcm_delay(pcm, &delay) < 0) delay = 0;
        const auto deadline = steady_clock::now() +
                              milliseconds(std::int64_t{delay} * 1000 / kSampleRate) +
                              std::chrono::seconds(2);
        const int drained = alsa.pcm_drain(pcm);
        if (drained < 0 && drained != -EAGAIN) return true;
        while (alsa.pcm_state(pcm) == SND_PCM_STATE_DRAINING) {
            if (stop()) return false;
            if (steady_clock::now() > deadline) {  // a device that never finishes
                alsa.pcm_drop(pcm);
                break;
            }
            std::this_thread::sleep_for(milliseconds(kPollMillis));
        }
        return true;
    }
};

}  // namespace

std::unique_ptr<Speaker> make_alsa_speaker() { return std::make_unique<AlsaSpeaker>(); }

}  // namespace tarven
