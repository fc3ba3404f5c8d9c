// The speaker as ALSA's "default" PCM. The device is opened only when a tune
// is played and closed afterwards; nothing ALSA (or a sound-server plugin
// behind it) says may reach the terminal.
#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/music.h"

namespace tarven {

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr unsigned kLatencyMicros = 100'000;
// Written at a time, so `interrupted` is asked at least every 20 ms of audio.
constexpr snd_pcm_uframes_t kChunkFrames = kSampleRate / 50;
constexpr int kPollMillis = 10;

void silent_alsa_error(const char*, int, const char*, int, const char*, ...) {}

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
    Pcm() {
        if (snd_pcm_open(&pcm_, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
            pcm_ = nullptr;
            return;
        }
        // Exactly the rendered format; ALSA's plug layer converts if the
        // device needs something else.
        if (snd_pcm_set_params(pcm_, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                               kSampleRate, 1, kLatencyMicros) < 0) {
            snd_pcm_close(pcm_);
            pcm_ = nullptr;
        }
    }
    ~Pcm() {
        if (pcm_) snd_pcm_close(pcm_);
    }
    Pcm(const Pcm&) = delete;
    Pcm& operator=(const Pcm&) = delete;

    snd_pcm_t* get() const { return pcm_; }

private:
    snd_pcm_t* pcm_ = nullptr;
};

class AlsaSpeaker final : public Speaker {
public:
    bool play(const std::vector<ToneEvent>& events,
              const std::function<bool()>& interrupted) override {
        if (events.empty()) return true;
        QuietStderr quiet;
        snd_lib_error_set_handler(&silent_alsa_error);

        Pcm device;
        snd_pcm_t* pcm = device.get();
        if (!pcm) return true;  // no sound device: the tune stays silent

        auto stop = [&] {
            if (!interrupted || !interrupted()) return false;
            snd_pcm_drop(pcm);
            return true;
        };

        const std::vector<std::int16_t> samples = render_tones(events);
        std::size_t written = 0;
        while (written < samples.size()) {
            if (stop()) return false;
            const auto count = std::min<std::size_t>(kChunkFrames, samples.size() - written);
            const snd_pcm_sframes_t n = snd_pcm_writei(pcm, samples.data() + written, count);
            if (n == -EAGAIN) {
                snd_pcm_wait(pcm, 2 * kPollMillis);
            } else if (n < 0) {
                // An underrun or a suspend; anything else ends the tune.
                if (snd_pcm_recover(pcm, static_cast<int>(n), 1) < 0) return true;
            } else {
                written += static_cast<std::size_t>(n);
            }
        }

        // Let the last tone sound to its end. In non-blocking mode the drain
        // only starts; its end is polled, as is `interrupted`.
        snd_pcm_sframes_t delay = 0;
        if (snd_pcm_delay(pcm, &delay) < 0) delay = 0;
        const auto deadline = steady_clock::now() +
                              milliseconds(std::int64_t{delay} * 1000 / kSampleRate) +
                              std::chrono::seconds(2);
        const int drained = snd_pcm_drain(pcm);
        if (drained < 0 && drained != -EAGAIN) return true;
        while (snd_pcm_state(pcm) == SND_PCM_STATE_DRAINING) {
            if (stop()) return false;
            if (steady_clock::now() > deadline) {  // a device that never finishes
                snd_pcm_drop(pcm);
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
