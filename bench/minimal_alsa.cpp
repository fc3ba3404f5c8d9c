// The reference for the memory of the tune: the least an ALSA program does to
// play the farewell greeting through the "default" device. It opens the
// device as the program does (S16_LE, mono, 48000 Hz, 100 ms of latency),
// renders the square wave a period (20 ms) at a time, writes it, drains and
// closes.
#include <alsa/asoundlib.h>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr long kRate = 48000;
constexpr long kPitch = 1397;
constexpr std::int16_t kAmplitude = 8000;
constexpr long kPeriod = kRate / 50;

// The greeting "73 DE QL8MT": L n sets the note length, P n rests, f plays a
// note sounding 7/8 of its length.
const char* const kTune[] = {"L8ffL16fffP16L16fffL8ff", "P16", "L8fL16ffP16L16f", "P16",
                             "L8ffL16fL8fP16L16fL8fL16ffP16L8fffL16ffP16L8ffP16L8f", "P4"};

snd_pcm_t* g_pcm = nullptr;
std::int16_t g_period[kPeriod];
long g_filled = 0;

void flush() {
    long done = 0;
    while (done < g_filled) {
        snd_pcm_sframes_t n = snd_pcm_writei(g_pcm, g_period + done, g_filled - done);
        if (n < 0) n = snd_pcm_recover(g_pcm, static_cast<int>(n), 1);
        if (n < 0) std::exit(1);
        done += n;
    }
    g_filled = 0;
}

void play(bool tone, long frames) {
    for (long i = 0; i < frames; ++i) {
        // Two half-waves a cycle, starting high.
        const bool high = (i * 2 * kPitch / kRate) % 2 == 0;
        g_period[g_filled++] = tone ? (high ? kAmplitude : -kAmplitude) : 0;
        if (g_filled == kPeriod) flush();
    }
}

}  // namespace

int main() {
    if (snd_pcm_open(&g_pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) return 1;
    if (snd_pcm_set_params(g_pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate, 1,
                           100'000) < 0)
        return 1;
    constexpr long kWhole = kRate * 60 * 4 / 120;  // a whole note at tempo 120
    long length = 4;
    for (const char* text : kTune) {
        for (const char* p = text; *p;) {
            const char c = *p++;
            char* end = nullptr;
            const long n = std::strtol(p, &end, 10);
            p = end;
            if (c == 'L') {
                length = n;
            } else if (c == 'P') {
                play(false, kWhole / n);
            } else {
                const long frames = kWhole / length;
                play(true, frames * 7 / 8);
                play(false, frames - frames * 7 / 8);
            }
        }
    }
    flush();
    snd_pcm_drain(g_pcm);
    snd_pcm_close(g_pcm);
    return 0;
}
