// The ALSA speaker against the real library and devices that need no
// hardware: ALSA's file plugin (over the "null" device, or into a FIFO the
// test reads, or does not, or a server process reads and then stops) and its
// "shm" client (a sound server on a socket that accepts and never answers).
// Each test points HOME at its own .asoundrc. The tests that wait for a
// hanging device to be given up play the half-second short tune; the others
// the whole greeting.
#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <ctime>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "sound/sound.h"
#include "support/tune.h"

namespace tarven {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::steady_clock;
using testing::farewell_events;
using testing::short_tune_events;
// The most the farewell may outlast its tune, and the most a Ctrl+C may take.
constexpr milliseconds kMostLate{500};
constexpr milliseconds kMostAfterInterrupt{100};
constexpr std::size_t kTuneBytes = 342000 * 2;

double ms(steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Runs of tone (non-zero samples) and silence (zeros).
std::vector<ToneEvent> runs_of(const std::vector<std::int16_t>& samples) {
    std::vector<ToneEvent> runs;
    for (auto s : samples) {
        const bool sounding = s != 0;
        if (runs.empty() || runs.back().sounding != sounding) runs.push_back({sounding, 0});
        ++runs.back().frames;
    }
    return runs;
}

std::vector<ToneEvent> merged(const std::vector<ToneEvent>& events) {
    std::vector<ToneEvent> runs;
    for (const auto& e : events) {
        if (!runs.empty() && runs.back().sounding == e.sounding) {
            runs.back().frames += e.frames;
        } else {
            runs.push_back(e);
        }
    }
    return runs;
}

// Waits, with a generous limit, until no tune is left inside the library.
bool wait_until_idle(milliseconds limit = milliseconds(10000)) {
    const auto end = steady_clock::now() + limit;
    while (speaker_busy()) {
        if (steady_clock::now() > end) return false;
        std::this_thread::sleep_for(milliseconds(5));
    }
    return true;
}

class AlsaSpeakerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(speaker_busy());
        std::string pattern = (fs::temp_directory_path() / "tarven-alsa-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        home_ = pattern;
        raw_ = home_ / "tune.raw";
        if (const char* old = std::getenv("HOME")) old_home_ = old;
        ::setenv("HOME", home_.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home_ / ".config").c_str(), 1);
        ::unsetenv("ALSA_CONFIG_PATH");
    }
    void TearDown() override {
        // A tune left inside the library would read the configuration freed here.
        ASSERT_TRUE(wait_until_idle()) << "a tune is still inside the sound library";
        if (old_home_) ::setenv("HOME", old_home_->c_str(), 1);
        snd_config_update_free_global();
        std::error_code ignored;
        fs::remove_all(home_, ignored);
    }

    // Writes the .asoundrc and makes ALSA read its configuration afresh.
    void use_config(const std::string& text) {
        std::ofstream(home_ / ".asoundrc") << text;
        snd_config_update_free_global();
    }
    void use_file_device() { use_config(testing::file_device_config(raw_)); }

    std::vector<std::int16_t> played() const { return testing::raw_samples(raw_); }

    fs::path home_, raw_;
    std::optional<std::string> old_home_;
};

TEST_F(AlsaSpeakerTest, PlaysTheWholeTuneFrameExact) {
    use_file_device();
    const auto events = farewell_events();
    auto speaker = make_alsa_speaker();
    ASSERT_TRUE(speaker->play(events, [] { return false; }));

    const auto samples = played();
    ASSERT_EQ(samples.size(), 342000u);
    const auto runs = runs_of(samples);
    EXPECT_EQ(runs, merged(events));
    int tones = 0;
    for (const auto& r : runs) {
        if (!r.sounding) continue;
        ++tones;
        EXPECT_TRUE(r.frames == 5250 || r.frames == 10500) << r.frames;
    }
    EXPECT_EQ(tones, 30);  // the signs of 7 3 D E Q L 8 M T
    EXPECT_TRUE(samples == render_tones(events));

    // Sign changes over the first dah: 2 per period of 1397 Hz.
    int changes = 0;
    for (std::size_t i = 1; i < 10500; ++i) changes += (samples[i] > 0) != (samples[i - 1] > 0);
    EXPECT_NEAR(changes, 10500.0 * 2 * 1397 / kSampleRate, 2);

    // The device was closed after playing; the next tune opens it again.
    fs::remove(raw_);
    ASSERT_TRUE(speaker->play({{true, 6000}}, [] { return false; }));
    EXPECT_EQ(played().size(), 6000u);
}

TEST_F(AlsaSpeakerTest, DeviceThatCannotOpenIsSilentAndDoesNotWait) {
    const std::vector<std::string> configs = {
        "pcm.!default { type hw; card 99 }\n",
        "pcm.!default { type no_such_plugin }\n",
        "pcm.!default { type file; slave.pcm \"no_such_pcm\"; file \"/nonexistent/x.raw\" }\n",
        "pcm.!default { type \n",  // not even readable
    };
    for (const auto& config : configs) {
        use_config(config);
        auto speaker = make_alsa_speaker();
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const auto start = steady_clock::now();
        const bool finished = speaker->play(farewell_events(), [] { return false; });
        const auto took = steady_clock::now() - start;
        const std::string err = ::testing::internal::GetCapturedStderr();
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_TRUE(finished) << config;
        EXPECT_LT(took, milliseconds(2000)) << config;  // not the tune's 7 s
        EXPECT_EQ(err, "") << config;
        EXPECT_EQ(out, "") << config;
    }
}

// A FIFO as the file device's file, read by the test: at the pace of a
// sound card, not at all, or up to a point and then no more (a sound server
// that stopped). A FIFO read from the start holds a page: a writer whose
// reader stops blocks soon after, as on a sound card's buffer.
class Fifo {
public:
    explicit Fifo(fs::path path) : path_(std::move(path)) {
        EXPECT_EQ(::mkfifo(path_.c_str(), 0600), 0) << std::strerror(errno);
    }
    ~Fifo() {
        stop_reading();
        if (fd_ >= 0) ::close(fd_);
    }
    const fs::path& path() const { return path_; }

    // Reads on a thread, `bytes_per_second` at most (0: as fast as it
    // comes), until `limit` bytes, the end of the data or stop_reading().
    void start_reading(std::size_t limit, std::size_t bytes_per_second = 0) {
        open_end();
        EXPECT_GT(::fcntl(fd_, F_SETPIPE_SZ, kSmallPipe), 0) << std::strerror(errno);
        reader_ = std::thread([this, limit, bytes_per_second] {
            const auto start = steady_clock::now();
            while (!stop_ && !ended_ && read_ < limit) {
                std::size_t want = limit - read_;
                if (bytes_per_second > 0) {
                    const auto allowed = static_cast<std::size_t>(
                        ms(steady_clock::now() - start) * static_cast<double>(bytes_per_second) / 1000);
                    want = std::min(want, allowed > read_ ? allowed - read_ : 0);
                }
                read_some(want, milliseconds(5));
            }
        });
    }
    void stop_reading() {
        stop_ = true;
        if (reader_.joinable()) reader_.join();
        stop_ = false;
    }
    // Reads everything until the writer has closed and no tune is playing.
    void read_to_the_end() {
        stop_reading();
        open_end();
        const auto end = steady_clock::now() + milliseconds(10000);
        while ((speaker_busy() || !ended_) && steady_clock::now() < end) {
            read_some(1 << 16, milliseconds(5));
        }
    }
    std::size_t bytes_read() const { return read_; }
    // True once a writer had the FIFO open and closed it.
    bool writer_closed() const { return ended_; }

private:
    static constexpr int kSmallPipe = 4096;

    void open_end() {
        if (fd_ < 0) fd_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }
    void read_some(std::size_t want, milliseconds wait) {
        pollfd p{fd_, POLLIN, 0};
        if (want == 0 || ::poll(&p, 1, static_cast<int>(wait.count())) <= 0) {
            if (want == 0) std::this_thread::sleep_for(wait);
            return;
        }
        char buffer[1 << 16];
        const ssize_t n = ::read(fd_, buffer, std::min(want, sizeof buffer));
        if (n > 0) {
            read_ += static_cast<std::size_t>(n);
        } else if (n == 0 && (p.revents & POLLHUP)) {
            ended_ = true;  // a writer came and went, and all it wrote is read
        } else {
            std::this_thread::sleep_for(wait);
        }
    }

    fs::path path_;
    int fd_ = -1;
    std::thread reader_;
    std::atomic<bool> stop_{false};
    std::atomic<std::size_t> read_{0};
    std::atomic<bool> ended_{false};
};

// A Ctrl+C typed during a tune that is playing at the pace of a sound card
// stops the sound at once: the device is dropped and closed, not merely
// abandoned.
TEST_F(AlsaSpeakerTest, InterruptionStopsTheSoundAndReturnsFalse) {
    Fifo fifo(home_ / "card.fifo");
    use_config(testing::file_device_config(fifo.path()));
    fifo.start_reading(kTuneBytes, 2 * kSampleRate);

    auto speaker = make_alsa_speaker();
    const auto start = steady_clock::now();
    const auto typed = start + milliseconds(500);
    const bool finished = speaker->play(farewell_events(), [&] { return steady_clock::now() >= typed; });
    const auto returned = steady_clock::now();
    EXPECT_FALSE(finished);
    EXPECT_LE(ms(returned - typed), ms(kMostAfterInterrupt));

    // The writer closes the FIFO at once and the rest of the tune never comes.
    const auto end = steady_clock::now() + milliseconds(2000);
    while (!fifo.writer_closed() && steady_clock::now() < end) std::this_thread::sleep_for(milliseconds(5));
    EXPECT_TRUE(fifo.writer_closed());
    EXPECT_LT(fifo.bytes_read(), kTuneBytes / 4) << "the tune went on after the interruption";
    fifo.stop_reading();
}

// Sound devices that hang the library: the call blocks and cannot be
// interrupted from its thread, yet play returns on time.
enum class Hang { server_never_answers, fifo_nobody_reads, reader_stops_mid_tune, server_stopped };

// A sound server as a process of its own: it reads the FIFO at the pace of
// a sound card, stops itself (SIGSTOP) once an eighth
// of a second of sound has come, and once continued reads the rest as fast
// as it comes until the writer closes. Only async-signal-safe calls after
// the fork: the test is threaded.
pid_t start_server_that_stops(const fs::path& fifo) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    const int fd = ::open(fifo.c_str(), O_RDONLY);
    if (fd < 0) _exit(1);
    constexpr long kBytesPerSecond = 2L * kSampleRate;
    timespec start{};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    long total = 0;
    bool stopped = false;
    char buffer[4096];
    for (;;) {
        long want = sizeof buffer;
        if (!stopped) {
            timespec now{};
            ::clock_gettime(CLOCK_MONOTONIC, &now);
            const long elapsed_us = (now.tv_sec - start.tv_sec) * 1'000'000L + (now.tv_nsec - start.tv_nsec) / 1000;
            want = std::min(want, elapsed_us * kBytesPerSecond / 1'000'000L - total);
            if (total >= kBytesPerSecond / 8) {
                ::raise(SIGSTOP);
                stopped = true;
                continue;
            }
            if (want <= 0) {
                const timespec pause{0, 5'000'000};
                ::nanosleep(&pause, nullptr);
                continue;
            }
        }
        const ssize_t n = ::read(fd, buffer, static_cast<std::size_t>(want));
        if (n == 0) _exit(0);
        if (n < 0 && errno != EINTR) _exit(1);
        if (n > 0) total += n;
    }
}

// Lets the stopped server go on, and waits for it to read to the end.
bool continue_and_reap(pid_t pid) {
    ::kill(pid, SIGCONT);
    const auto end = steady_clock::now() + milliseconds(10000);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (steady_clock::now() > end) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(milliseconds(5));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct HangCase {
    const char* name;
    Hang hang;
    bool interrupt;  // a Ctrl+C into the tune; otherwise wait for the end
};
void PrintTo(const HangCase& c, std::ostream* os) { *os << c.name; }

class AlsaSpeakerHangs : public AlsaSpeakerTest, public ::testing::WithParamInterface<HangCase> {};

TEST_P(AlsaSpeakerHangs, PlayReturnsOnTime) {
    const HangCase& c = GetParam();
    int server = -1;
    pid_t stopped_server = -1;
    int held_fifo = -1;
    std::optional<Fifo> fifo;
    if (c.hang == Hang::server_never_answers) {
        // A socket that takes the connection and never answers: connect()
        // succeeds on the backlog, the open request waits for ever.
        const fs::path socket_path = home_ / "server.sock";
        server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
        ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(::listen(server, 4), 0);
        use_config("pcm.!default { type shm; server stalled; pcm \"hw:0\" }\n"
                   "server.stalled { host \"localhost\"; socket \"" + socket_path.string() + "\" }\n");
    } else if (c.hang == Hang::server_stopped) {
        const fs::path path = home_ / "server.fifo";
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << std::strerror(errno);
        use_config(testing::file_device_config(path));
        // The FIFO holds a page, as a sound card's buffer, from before the
        // device opens it: held open here until the end, so that the size
        // outlasts the server's own opening.
        held_fifo = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(held_fifo, 0) << std::strerror(errno);
        ASSERT_GT(::fcntl(held_fifo, F_SETPIPE_SZ, 4096), 0) << std::strerror(errno);
        stopped_server = start_server_that_stops(path);
        ASSERT_GT(stopped_server, 0);
    } else {
        fifo.emplace(home_ / "device.fifo");
        use_config(testing::file_device_config(fifo->path()));
        // An eighth of a second of the tune's half.
        if (c.hang == Hang::reader_stops_mid_tune) fifo->start_reading(12'000);
    }

    auto speaker = make_alsa_speaker();
    const auto start = steady_clock::now();
    // Once the server has stopped, when there is one.
    const auto typed = start + milliseconds(c.hang == Hang::server_stopped ? 400 : 300);
    const bool finished =
        speaker->play(short_tune_events(), [&] { return c.interrupt && steady_clock::now() >= typed; });
    const auto returned = steady_clock::now();
    EXPECT_TRUE(speaker_busy()) << "the device did not hang after all";

    if (c.interrupt) {
        EXPECT_FALSE(finished);
        EXPECT_LE(ms(returned - typed), ms(kMostAfterInterrupt));
    } else {
        EXPECT_TRUE(finished);
        EXPECT_LE(ms(returned - start), ms(testing::kShortTuneLength + kMostLate));
    }
    // A second tune meanwhile neither waits nor plays.
    const auto again = steady_clock::now();
    EXPECT_TRUE(speaker->play(farewell_events(), [] { return false; }));
    EXPECT_LT(ms(steady_clock::now() - again), 50.0);

    // Let the device go, so the tune can leave the library.
    if (server >= 0) ::close(server);
    if (fifo) fifo->read_to_the_end();
    if (stopped_server > 0) {
        EXPECT_TRUE(continue_and_reap(stopped_server)) << "the device was never closed";
    }
    if (held_fifo >= 0) ::close(held_fifo);
    EXPECT_TRUE(wait_until_idle());
}

INSTANTIATE_TEST_SUITE_P(
    Devices, AlsaSpeakerHangs,
    ::testing::Values(HangCase{"ServerNeverAnswersCtrlC", Hang::server_never_answers, true},
                      HangCase{"ServerNeverAnswersToTheEnd", Hang::server_never_answers, false},
                      HangCase{"FifoNobodyReadsCtrlC", Hang::fifo_nobody_reads, true},
                      HangCase{"FifoNobodyReadsToTheEnd", Hang::fifo_nobody_reads, false},
                      HangCase{"ReaderStopsMidTuneCtrlC", Hang::reader_stops_mid_tune, true},
                      HangCase{"ReaderStopsMidTuneToTheEnd", Hang::reader_stops_mid_tune, false},
                      HangCase{"ServerStoppedMidTuneCtrlC", Hang::server_stopped, true},
                      HangCase{"ServerStoppedMidTuneToTheEnd", Hang::server_stopped, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarven
