// The callbook through the built program, against a server on 127.0.0.1
// that answers as HamQTH's and QRZ's XML services do: the stations of a
// log looked up and kept, used by the logbook front ends, and every way
// the service can fail told and survived. No test reaches a real service.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <filesystem>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "e2e/run_command.h"
#include "support/pty_harness.h"
#include "support/temp_folder.h"

namespace tarven::test {
namespace {

const std::string kServer = std::string(TARVEN_SOURCE_DIR) + "/tests/tools/callbook_server.py";
// In a URL query & separates the fields, and ; does in some parsers, so a password sent unencoded
// would be cut short. The tests also search for this text in messages and database files, where it
// must not turn up.
const std::string kPassword = "s3cret;&x";

// The test server, run for one test and ended with it.
class CallbookServer {
public:
    // Writes the stations to a file, starts the server and waits until it has told its port. When
    // the start fails or takes longer than 20 seconds nothing is thrown here: port_ stays 0, so a
    // test must check port() before it goes on.
    CallbookServer(const TempFolder& dir, const std::string& service, const std::string& stations,
                   std::vector<std::string> extra = {})
        : dir_(dir) {
        // The count gives each server of the process its own file names, so two of them can share
        // a folder.
        const std::string name = "server" + std::to_string(++made_);
        dir.write(name + ".json", stations);
        port_file_ = dir.path() / (name + ".port");
        log_ = dir.path() / (name + ".log");
        std::vector<std::string> argv = {"python3",   kServer,           "--service", service,
                                         "--stations", (dir.path() / (name + ".json")).string(),
                                         "--port-file", port_file_.string(), "--log", log_.string()};
        argv.insert(argv.end(), extra.begin(), extra.end());
        // These pointers lead into the strings of argv, so argv must be complete by now and must
        // outlive the spawn. The list ends with a null pointer, as posix_spawnp requires.
        std::vector<char*> args;
        for (std::string& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        // posix_spawnp returns an error number on failure. Setting pid_ to -1 then skips the wait
        // below and keeps the destructor from signalling anything.
        if (posix_spawnp(&pid_, "python3", nullptr, nullptr, args.data(), environ) != 0) pid_ = -1;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The port is known only once the server has written its port file, so the file's
        // appearance is what the wait looks for, every 20 ms.
        while (pid_ > 0 && !std::filesystem::exists(port_file_) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (std::filesystem::exists(port_file_)) port_ = std::stoi(dir.read(name + ".port"));
    }
    // The check on pid_ matters: kill with -1 would signal every process the user may signal.
    // waitpid reaps the child, so no server outlives its test and no zombie stays behind.
    ~CallbookServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    int port() const { return port_; }
    // The scheme has to match how the server was started: a test that passes --cert asks for
    // "https" here.
    std::string url(const std::string& scheme = "http") const {
        return scheme + "://127.0.0.1:" + std::to_string(port_) + "/xml.php";
    }
    // The requests' queries, one JSON object a line, the password starred.
    std::string requests() const { return dir_.read(log_.filename().string()); }

private:
    // Held by reference, so the folder must outlive the server. The tests declare their Home
    // first, which makes it the last to be destroyed.
    const TempFolder& dir_;
    pid_t pid_ = -1;
    int port_ = 0;
    std::filesystem::path port_file_, log_;
    static inline int made_ = 0;
};

// A home with its set-up and its database, for runs of the program.
class Home {
public:
    // create_directories goes by the umask, so both folders are then closed to other users
    // explicitly.
    Home() {
        std::filesystem::create_directories(dir.path() / "config" / "tarven");
        ::chmod((dir.path() / "config").c_str(), 0700);
        ::chmod((dir.path() / "config" / "tarven").c_str(), 0700);
    }
    // Writes the set-up file as given, replacing an earlier one. The mode is set after the write,
    // because a new file's mode depends on the umask; the default leaves it to its owner alone.
    void set_up(const std::string& text, mode_t mode = 0600) const {
        const auto path = dir.write("config/tarven/callbook.conf", text);
        ::chmod(path.c_str(), mode);
    }
    // Builds a set-up with the valid user and password. Anything in more follows the url line as
    // it stands, so each setting in it needs its own line end.
    void set_up(const std::string& service, const std::string& url, const std::string& more = "") const {
        set_up("service = " + service + "\nuser = good\npassword = " + kPassword + "\nurl = " + url + "\n" + more);
    }
    // Runs the program with its home, data and configuration inside this folder. Runs of one Home
    // therefore share a database, and a later run sees what an earlier one fetched. The working
    // folder lets a test name its log simply as log.adi.
    CommandResult run(std::vector<std::string> args) const {
        args.insert(args.begin(), TARVEN_BINARY);
        CommandOptions options;
        options.cwd = dir.path();
        options.env = {"HOME=" + dir.path().string(), "XDG_DATA_HOME=" + (dir.path() / "data").string(),
                       "XDG_CONFIG_HOME=" + (dir.path() / "config").string()};
        return run_command(args, options);
    }
    // Joins the bytes of the files directly in the database folder, whatever their names, so a
    // search also covers files the database keeps beside its main one. The result is empty when
    // the folder does not exist.
    std::string book_bytes() const {
        const auto db = dir.path() / "data" / "tarven";
        std::string all;
        if (!std::filesystem::exists(db)) return all;
        for (const auto& f : std::filesystem::directory_iterator(db)) all += detail::read_text(f.path());
        return all;
    }
    TempFolder dir;
};

// Counts overlapping matches too, as the search resumes one character after the last hit: "aa" is
// found twice in "aaa".
std::size_t count_of(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// F5ABC and DL1ABC lead to an answer. F6XYZ is found, but its address lies abroad for its call, so
// it gives none. The last two entries make the server send replies that cannot be understood, and
// F9NOT of the log is left out so that it is not found.
const std::string kStations = R"({
  "F5ABC": {"adr_zip": "75001", "adr_city": "Paris", "adif": 227, "grid": "JN18eu"},
  "DL1ABC": {"dok": "C01", "adr_zip": "80331", "adif": 230},
  "F6XYZ": {"adr_zip": "98000", "adif": 260},
  "F1BAD": {"malformed": true},
  "F2BIG": {"huge": true}
})";
// Eight contacts lead to six lookups: F5ABC/P shares the home call F5ABC, and G4XYZ already
// carries its answer. The number in each tag is the length of its value, so a changed call needs a
// changed number, as with the 7 of F5ABC/P.
const std::string kLog =
    "<CALL:5>F5ABC <QSO_DATE:8>20240411 <EOR>\n"
    "<CALL:7>F5ABC/P <QSO_DATE:8>20240412 <EOR>\n"
    "<CALL:6>DL1ABC <QSO_DATE:8>20240411 <EOR>\n"
    "<CALL:5>F6XYZ <QSO_DATE:8>20240411 <EOR>\n"
    "<CALL:5>F1BAD <QSO_DATE:8>20240411 <EOR>\n"
    "<CALL:5>F2BIG <QSO_DATE:8>20240411 <EOR>\n"
    "<CALL:5>F9NOT <QSO_DATE:8>20240411 <EOR>\n"
    "<CALL:5>G4XYZ <QSO_DATE:8>20240411 <APP_TARVEN_ANSWER:2>41 <EOR>\n";

// A certificate for 127.0.0.1, made for the test; its path (the key beside it).
std::string make_certificate(const TempFolder& dir) {
    const std::string cert = (dir.path() / "cert.pem").string(), key = (dir.path() / "key.pem").string();
    // The key is left unencrypted so that it can be loaded without a passphrase. The address
    // stands in subjectAltName because that is where a client looks when it checks an IP address.
    // Being self-signed, the certificate is trusted only by a client that is given it.
    const CommandResult made =
        run_command({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                     "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
    // An ASSERT cannot be used here, since it needs a function that returns void. A failure is
    // recorded and the path is returned all the same.
    EXPECT_EQ(made.status, 0) << made.err;
    return cert;
}

// One home goes through the whole life of the callbook: fetch, use, fetch the rest, refresh, list,
// forget. Each step builds on the database left by the one before, so the order cannot be changed
// freely.
TEST(Callbook, LooksUpOverHttpsKeepsEveryAnswerAndTheFrontEndsUseThem) {
    Home home;
    home.dir.write("log.adi", kLog);
    const std::string cert = make_certificate(home.dir);
    // Each session answers two lookups, then says it expired.
    CallbookServer server(home.dir, "hamqth", kStations,
                          {"--cert", cert, "--key", (home.dir.path() / "key.pem").string(), "--expire-after", "2"});
    ASSERT_GT(server.port(), 0);
    // Naming the certificate as ca_file is what makes the connection succeed; the next test leaves
    // it out and is refused.
    home.set_up("hamqth", server.url("https"), "ca_file = " + cert + "\n");

    const CommandResult looked = home.run({"--lookup", "--lookup-jobs", "2", "log.adi"});
    EXPECT_EQ(looked.status, 0) << looked.err;
    EXPECT_NE(looked.err.find("6 of 6 stations looked up"), std::string::npos) << looked.err;
    // The six add up: F5ABC, DL1ABC and F6XYZ found, F9NOT not found, F1BAD and F2BIG not
    // understood. Of the three found, F6XYZ gives no answer. Replies that cannot be understood do
    // not make the run fail.
    EXPECT_NE(looked.err.find("3 found, 1 not found; 2 give an answer"), std::string::npos) << looked.err;
    EXPECT_NE(looked.err.find("2 answers not understood"), std::string::npos) << looked.err;
    EXPECT_EQ(count_of(looked.err, "\n"), 2u) << looked.err;  // in a pipe: no progress line, the summary
    // Sent: the login, then each call once (a portable one by its home call)
    // with the session; the session renewed when it expired.
    const std::string requests = server.requests();
    // Six lookups at two a session need at least three logins.
    EXPECT_GE(count_of(requests, R"({"p": "*", "u": "good"})"), 3u) << requests;
    // Once, or again each time its session expired under it: with two
    // connections the other may use up a renewed session first, so a call
    // may meet expiry more than once, in at most four rounds.
    EXPECT_LE(count_of(requests, R"("callsign": "F5ABC")"), 4u) << requests;
    EXPECT_GE(count_of(requests, R"("callsign": "F5ABC")"), 1u) << requests;
    EXPECT_EQ(requests.find("F5ABC/P"), std::string::npos) << requests;
    EXPECT_EQ(requests.find("G4XYZ"), std::string::npos) << requests;  // answered by the log
    // Equal counts show that the lookups carry the program's name.
    EXPECT_EQ(count_of(requests, "\"prg\": \"tarven\""), count_of(requests, "\"callsign\""));
    // The password is in no file the program wrote.
    EXPECT_EQ(home.book_bytes().find(kPassword), std::string::npos);

    const CommandResult annotated = home.run({"--annotate", "log.adi"});
    EXPECT_EQ(annotated.status, 0) << annotated.err;
    EXPECT_NE(annotated.out.find("<CALL:5>F5ABC <QSO_DATE:8>20240411 <APP_TARVEN_ER:2>23"), std::string::npos);
    EXPECT_NE(annotated.out.find("placed: by the callbook's address for F5ABC (hamqth, "), std::string::npos);
    // The portable call has no entry of its own: it is placed through its home call, and the
    // reason names both steps.
    EXPECT_NE(annotated.out.find("placed: by its home call F5ABC, by the callbook's address for F5ABC"),
              std::string::npos);
    EXPECT_NE(annotated.out.find("placed: by the callbook's DOK for DL1ABC"), std::string::npos);
    // Of the eight contacts three are placed by the callbook and one carries its own answer, which
    // leaves four.
    EXPECT_EQ(count_of(annotated.out, "needs_answer"), 4u) << annotated.out;  // abroad, not found, two failed
    // The entries are still in the database at this point, so the option alone keeps them out of
    // the result.
    const CommandResult without = home.run({"--annotate", "--no-callbook", "log.adi"});
    EXPECT_EQ(without.out.find("callbook"), std::string::npos);

    const CommandResult report = home.run({"--report", "log.adi"});
    // Contacts are counted here, not stations: F5ABC, F5ABC/P and DL1ABC make three from two
    // entries.
    EXPECT_NE(report.out.find("Placed by the callbook: 3 contacts, check them before you claim"), std::string::npos)
        << report.out;
    const CommandResult sheet = home.run({"--needed", "log.adi"});
    EXPECT_NE(sheet.out.find("\nF5ABC\t75001\tFrance\t"), std::string::npos) << sheet.out;
    EXPECT_NE(sheet.out.find("\tcallbook\n"), std::string::npos) << sheet.out;

    // The next run goes on from there: what is held is not asked again;
    // what failed is.
    const CommandResult again = home.run({"--lookup", "log.adi"});
    EXPECT_EQ(again.status, 0) << again.err;
    // The four held are the three found and F9NOT, whose "not found" counts as an answer. F1BAD
    // and F2BIG are the two asked again.
    EXPECT_NE(again.err.find("2 of 2 stations looked up"), std::string::npos) << again.err;
    EXPECT_NE(again.err.find("(4 already fetched)"), std::string::npos) << again.err;

    // With --refresh the held entries are asked for again as well, so the count is back to six.
    const CommandResult refreshed = home.run({"--lookup", "--refresh", "--lookup-jobs", "1", "log.adi"});
    EXPECT_NE(refreshed.err.find("6 of 6 stations looked up"), std::string::npos) << refreshed.err;
    const CommandResult json = home.run({"--book", "-f", "json"});
    // The text stops at the opening quote of the time, which differs from run to run.
    EXPECT_NE(json.out.find(R"({"callbook":"DL1ABC","service":"hamqth","fetched":")"), std::string::npos) << json.out;
    EXPECT_NE(json.out.find(R"("dok":"C01")"), std::string::npos) << json.out;

    const CommandResult listed = home.run({"--book"});
    EXPECT_NE(listed.out.find("# F5ABC\thamqth\t"), std::string::npos) << listed.out;
    // A station that was not found is listed too; this kept entry is what spares it a second
    // lookup.
    EXPECT_NE(listed.out.find("# F9NOT\thamqth\t"), std::string::npos) << listed.out;
    EXPECT_EQ(home.run({"--book", "--forget", "F5ABC"}).status, 0);
    EXPECT_EQ(home.run({"--book"}).out.find("F5ABC"), std::string::npos);
}

// The same server and certificate as above, but without ca_file, so nothing vouches for the
// self-signed certificate.
TEST(Callbook, RefusesACertificateItDoesNotTrust) {
    Home home;
    home.dir.write("log.adi", kLog);
    const std::string cert = make_certificate(home.dir);
    CallbookServer server(home.dir, "hamqth", kStations, {"--cert", cert, "--key", (home.dir.path() / "key.pem").string()});
    ASSERT_GT(server.port(), 0);
    home.set_up("hamqth", server.url("https"));
    const CommandResult r = home.run({"--lookup", "log.adi"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("tarven: cannot reach the callbook at https://127.0.0.1: "), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(kPassword), std::string::npos);
    // The handshake fails before any request is sent, so the server has logged nothing, not even a
    // login.
    EXPECT_EQ(server.requests(), "");
}

// One row of the table below: how the server behaves, what is set up, and what the run must report
// and keep. The name becomes part of the test's name, so it may hold only letters, digits and
// underscores. No pointer may be null; an unused text is "".
struct FaultCase {
    const char* name;
    const char* stations;
    const char* password;
    const char* more;  // more lines of the set-up
    int status;
    const char* told;
    const char* kept;  // a station whose entry --book lists afterwards, or ""
};

class CallbookFaults : public testing::TestWithParam<FaultCase> {};

// With a single connection the stations are asked one after the other, F1AAA first. Its entry is
// thus already held when F5ZZZ meets the fault, and the listing afterwards shows whether it
// survived.
TEST_P(CallbookFaults, AreToldAndKeepWhatWasFetched) {
    const FaultCase& t = GetParam();
    Home home;
    home.dir.write("log.adi", "<CALL:5>F1AAA <QSO_DATE:8>20240411 <EOR>\n<CALL:5>F5ZZZ <QSO_DATE:8>20240411 <EOR>\n");
    CallbookServer server(home.dir, "qrz", t.stations);
    ASSERT_GT(server.port(), 0);
    // The set-up is written out in full because the password differs by case.
    home.set_up("service = qrz\nuser = good\npassword = " + std::string(t.password) + "\nurl = " + server.url() +
                "\n" + t.more);
    const CommandResult r = home.run({"--lookup", "--lookup-jobs", "1", "log.adi"});
    EXPECT_EQ(r.status, t.status) << r.err;
    EXPECT_NE(r.err.find(t.told), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(kPassword), std::string::npos) << r.err;
    const std::string listed = home.run({"--book"}).out;
    if (*t.kept) {
        EXPECT_NE(listed.find(std::string("# ") + t.kept + "\t"), std::string::npos) << listed;
    } else {
        // Both calls of the log begin with F, so this finds an entry for either of them.
        EXPECT_EQ(listed.find("# F"), std::string::npos) << listed;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CallbookFaults,
    testing::Values(
        FaultCase{"WrongPassword", R"({"F1AAA": {"zip": "75001", "dxcc": 227}})", "wrong", "", 1,
                  "cannot reach the callbook at http://127.0.0.1: the login is refused: Username/password incorrect",
                  ""},
        FaultCase{"LookupsUsedUp", R"({"F1AAA": {"zip": "75001", "dxcc": 227}, "F5ZZZ": {"used_up": true}})",
                  "s3cret;&x", "", 1, "cannot reach the callbook at http://127.0.0.1: Daily lookup limit exceeded",
                  "F1AAA"},
        FaultCase{"ServerErrorEveryTime", R"({"F1AAA": {"zip": "75001", "dxcc": 227}, "F5ZZZ": {"status": 500}})",
                  "s3cret;&x", "", 1, "cannot reach the callbook at http://127.0.0.1: the server answered HTTP 500",
                  "F1AAA"},
        FaultCase{"ServerErrorOnce", R"({"F1AAA": {"zip": "75001", "dxcc": 227, "fail": 1}})", "s3cret;&x", "", 0,
                  "1 found, 1 not found; 1 give an answer", "F5ZZZ"},
        FaultCase{"SlowAnswer", R"({"F1AAA": {"zip": "75001", "dxcc": 227}, "F5ZZZ": {"sleep": 2}})", "s3cret;&x",
                  "timeout = 0.3\n", 1, "cannot reach the callbook at http://127.0.0.1: no answer in time", "F1AAA"},
        FaultCase{"RedirectToPlainHttp",
                  R"({"F1AAA": {"zip": "75001", "dxcc": 227}, "F5ZZZ": {"redirect": "http://127.0.0.1:1/x"}})",
                  "s3cret;&x", "", 1, "a redirect to http://127.0.0.1 is not followed (https on the same host only)",
                  "F1AAA"},
        FaultCase{"RedirectToAnotherHost",
                  R"({"F5ZZZ": {"redirect": "https://callbook.example/xml.php?p=s3cret"}})", "s3cret;&x", "", 1,
                  "a redirect to https://callbook.example is not followed", "F1AAA"},
        FaultCase{"AnswerTooLarge", R"({"F5ZZZ": {"huge": true}})", "s3cret;&x", "", 0, "1 answers not understood",
                  "F1AAA"}),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST(Callbook, AServiceThatCannotBeReachedIsTold) {
    Home home;
    home.dir.write("log.adi", "<CALL:5>F1AAA <QSO_DATE:8>20240411 <EOR>\n");
    // A port nothing listens on.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroing the address leaves the port at 0, which asks the kernel for a free one.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
    ::close(s);
    // getsockname has filled in the port that was chosen, in network byte order. The socket was
    // closed without ever listening, so a connection to that port is refused.
    home.set_up("hamqth", "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/xml.php");
    const CommandResult r = home.run({"--lookup", "log.adi"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("tarven: cannot reach the callbook at http://127.0.0.1: "), std::string::npos) << r.err;
}

// libcurl is loaded by the first lookup: where it cannot be (here an empty
// file stands in for it), --lookup says so and the other front ends, which
// never load it, work as before.
TEST(Callbook, WithoutLibcurlALookupSaysSoAndNothingElseNeedsIt) {
    Home home;
    home.dir.write("log.adi", "<CALL:5>F1AAA <QSO_DATE:8>20240411 <EOR>\n");
    std::filesystem::create_directories(home.dir.path() / "lib");
    // The folder goes into LD_LIBRARY_PATH below, which the loader searches before the system's
    // own folders, so it meets this file first.
    home.dir.write("lib/libcurl.so.4", "");
    home.set_up("hamqth", "https://callbook.example/xml.php");
    // Does what Home::run does, with the library folder added to the environment.
    auto run = [&](std::vector<std::string> args) {
        args.insert(args.begin(), TARVEN_BINARY);
        CommandOptions options;
        options.cwd = home.dir.path();
        options.env = {"HOME=" + home.dir.path().string(), "XDG_DATA_HOME=" + (home.dir.path() / "data").string(),
                       "XDG_CONFIG_HOME=" + (home.dir.path() / "config").string(),
                       "LD_LIBRARY_PATH=" + (home.dir.path() / "lib").string()};
        return run_command(args, options);
    };
    const CommandResult lookup = run({"--lookup", "log.adi"});
    // A missing library ends with 2, like a fault in the set-up, while a service that cannot be
    // reached ends with 1.
    EXPECT_EQ(lookup.status, 2);
    EXPECT_NE(lookup.err.find("the callbook needs libcurl (libcurl.so.4), which cannot be loaded"), std::string::npos)
        << lookup.err;
    EXPECT_EQ(lookup.err.find(kPassword), std::string::npos);
    EXPECT_EQ(run({"--report", "log.adi"}).status, 0);
    EXPECT_EQ(run({"OE1ABC"}).status, 0);
}

TEST(Callbook, SetUpFaultsAreUsageErrors) {
    Home home;
    home.dir.write("log.adi", "<CALL:5>F1AAA <QSO_DATE:8>20240411 <EOR>\n");
    // Home has made only the folders so far, so there is no file to read. The message must name
    // the path to write and show a sample line.
    const CommandResult none = home.run({"--lookup", "log.adi"});
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.err.find("no callbook is set up: write " + (home.dir.path() / "config/tarven/callbook.conf").string()),
              std::string::npos)
        << none.err;
    EXPECT_NE(none.err.find("service = hamqth"), std::string::npos);

    // Mode 0644 lets the group and others read a file that holds a password; the program refuses
    // it and must not repeat the password in its message.
    home.set_up("service = qrz\nuser = good\npassword = " + kPassword + "\n", 0644);
    const CommandResult loose = home.run({"--lookup", "log.adi"});
    EXPECT_EQ(loose.status, 2);
    EXPECT_NE(loose.err.find("others may read it"), std::string::npos) << loose.err;
    EXPECT_EQ(loose.err.find(kPassword), std::string::npos);

    home.set_up("hamqth", "http://callbook.example/xml.php");
    const CommandResult plain = home.run({"--lookup", "log.adi"});
    EXPECT_EQ(plain.status, 2);
    EXPECT_NE(plain.err.find("http://callbook.example is not https"), std::string::npos) << plain.err;
    // Without --lookup, nothing of it is read: the front ends work as before.
    EXPECT_EQ(home.run({"--report", "log.adi"}).status, 0);
}

// F1AAA is answered at once and F2AAA after 30 seconds. With one connection the progress stands
// still at 1 of 3, which leaves time to press Ctrl-C in the middle of a lookup.
TEST(Callbook, ShowsProgressOnATerminalAndCtrlCKeepsWhatWasFetched) {
    Home home;
    home.dir.write("log.adi",
                   "<CALL:5>F1AAA <QSO_DATE:8>20240411 <EOR>\n<CALL:5>F2AAA <QSO_DATE:8>20240411 <EOR>\n"
                   "<CALL:5>F3AAA <QSO_DATE:8>20240411 <EOR>\n");
    CallbookServer server(home.dir, "hamqth",
                          R"({"F1AAA": {"adr_zip": "75001", "adif": 227}, "F2AAA": {"sleep": 30}})");
    ASSERT_GT(server.port(), 0);
    home.set_up("hamqth", server.url());
    PtyOptions options;
    // The log is given by its full path, since no working folder is set for the terminal session.
    options.args = {"--lookup", "--lookup-jobs", "1", (home.dir.path() / "log.adi").string()};
    options.home = home.dir.path().string();
    options.env = {{"XDG_CONFIG_HOME", (home.dir.path() / "config").string()},
                   {"XDG_DATA_HOME", (home.dir.path() / "data").string()}};
    PtySession session(options);
    // Redrawn in place: the line begins with a carriage return.
    ASSERT_TRUE(session.wait_for_text("tarven: looking up 1 of 3 stations, 1 found, 0 not found")) << session.screen_text();
    // The escape sequence after the carriage return clears the line, so a shorter text leaves no
    // remains of a longer one.
    EXPECT_NE(session.output().find("\r\033[Ktarven: looking up 1 of 3 stations"), std::string::npos);
    session.press(KeyName::ctrl_c);
    const ExitStatus end = session.wait_exit();
    EXPECT_FALSE(end.timed_out);
    // Either ending is right: killed by SIGINT, or an exit with 130, which is 128 plus signal
    // number 2.
    EXPECT_TRUE(end.signal == SIGINT || end.code == 130) << end.code << " " << end.signal;
    const std::string listed = home.run({"--book"}).out;
    // The session was cut off before its end, so the entry must have been stored as it arrived.
    // The pending F2AAA leaves none.
    EXPECT_NE(listed.find("# F1AAA\thamqth\t"), std::string::npos) << listed;
    EXPECT_EQ(listed.find("F2AAA"), std::string::npos) << listed;
}

}  // namespace
}  // namespace tarven::test
