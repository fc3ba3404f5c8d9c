// Checks the farewell tune as the sound device received it: S16_LE mono
// samples at 48000 Hz, as written by ALSA's file plugin. The tune is split
// into runs of tone (non-zero samples; the square wave never rests on zero)
// and of silence, and each run is compared with its length in the music:
// a note of length n lasts 192000/n frames at tempo 120, of which 7/8 sound;
// a rest is silent throughout. A note's silent eighth and a following rest
// join into one silent run, so they are compared as one.
//
//   tune_check FILE   prints runs=, expected_runs=, frames=, expected_frames=,
//                     max_error_frames=, and the first differing runs
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Run {
    bool tone;
    long frames;
};

void add(std::vector<Run>& runs, bool tone, long frames) {
    if (frames <= 0) return;
    if (!runs.empty() && runs.back().tone == tone) runs.back().frames += frames;
    else runs.push_back({tone, frames});
}

// The greeting "73 DE QL8MT": L n sets the note length, P n rests, F plays.
std::vector<Run> expected_runs() {
    const char* strings[] = {"L8ffL16fffP16L16fffL8ff", "P16", "L8fL16ffP16L16f", "P16",
                             "L8ffL16fL8fP16L16fL8fL16ffP16L8fffL16ffP16L8ffP16L8f", "P4"};
    constexpr long kWhole = 48000L * 60 * 4 / 120;  // a whole note's frames at tempo 120
    std::vector<Run> runs;
    int length = 4;
    for (const char* s : strings) {
        for (const char* p = s; *p;) {
            const char c = *p++;
            const int n = static_cast<int>(std::strtol(p, const_cast<char**>(&p), 10));
            if (c == 'L') length = n;
            else if (c == 'P') add(runs, false, kWhole / n);
            else if (c == 'f') {
                const long frames = kWhole / length;
                add(runs, true, frames * 7 / 8);
                add(runs, false, frames - frames * 7 / 8);
            }
        }
    }
    return runs;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tune_check FILE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<Run> got;
    long frames = 0;
    for (unsigned char b[2]; in.read(reinterpret_cast<char*>(b), 2); ++frames) {
        const auto sample = static_cast<std::int16_t>(b[0] | b[1] << 8);
        add(got, sample != 0, 1);
    }
    const std::vector<Run> want = expected_runs();
    long want_frames = 0;
    for (const Run& r : want) want_frames += r.frames;

    // Runs are compared in order; a missing or extra run counts as its length.
    long max_error = 0;
    int shown = 0;
    for (std::size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
        const long g = i < got.size() ? got[i].frames : 0;
        const long w = i < want.size() ? want[i].frames : 0;
        const bool kind_ok = i < got.size() && i < want.size() && got[i].tone == want[i].tone;
        const long error = kind_ok ? std::labs(g - w) : std::max(g, w);
        if (error > max_error) max_error = error;
        if (error != 0 && shown++ < 5)
            std::fprintf(stderr, "run %zu: %s %ld frames, expected %s %ld\n", i,
                         i < got.size() ? (got[i].tone ? "tone" : "silence") : "none", g,
                         i < want.size() ? (want[i].tone ? "tone" : "silence") : "none", w);
    }
    std::printf("runs=%zu expected_runs=%zu frames=%ld expected_frames=%ld max_error_frames=%ld\n",
                got.size(), want.size(), frames, want_frames, max_error);
    return max_error == 0 && frames == want_frames ? 0 : 1;
}
