// The online callbook over HTTPS: its XML answers read, a session opened
// once and renewed when the service says it expired, one station looked
// up at a time on each connection.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "callbook/callbook_config.h"

namespace tarven {

// What the service said, read from its XML.
struct ServiceReply {
    enum class Kind : std::uint8_t {
        session,      // a login answered: `session` holds the key
        station,      // a station's record, in the fields below
        not_found,    // no such station
        expired,      // the session is no longer valid: log in again
        wrong_login,  // the user or the password is wrong
        used_up,      // the account's lookups are used up
        refused,      // another error the service gave (in `message`)
        malformed,    // not the service's XML
    };
    Kind kind = Kind::malformed;
    std::string session;
    std::string message;  // the service's own words, as it wrote them
    std::string zip, city, county, state, dok, grid, latitude, longitude, country;
    int dxcc = 0;
};

// Reads an answer of `service`. The XML is parsed whole, without a DTD:
// a document that declares one is malformed, and only XML's own five
// entities and character references are read.
ServiceReply read_service_reply(CallbookService service, std::string_view xml);

// One HTTP answer, or why there is none.
struct HttpAnswer {
    enum class Kind : std::uint8_t {
        ok,         // `status` and `body`
        timed_out,  // worth trying again
        too_large,  // more than 1 MiB
        refused,    // a redirect elsewhere than https on the same host
        failed,     // no connection, a certificate refused, ...: `why`
    };
    Kind kind = Kind::failed;
    long status = 0;
    std::string body;
    std::string why;
};

// One connection to the service: a libcurl handle of its own.
class HttpConnection {
public:
    explicit HttpConnection(const CallbookConfig& config);
    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;
    // GET `url` (built in memory, never shown), following redirects only
    // to https on the same host.
    HttpAnswer get(const std::string& url);
    // Bytes received, for the summary.
    std::uint64_t received() const { return received_; }

private:
    const CallbookConfig& config_;
    void* curl_ = nullptr;
    std::uint64_t received_ = 0;
};

// What looking up one station came to.
struct StationLookup {
    enum class Kind : std::uint8_t { found, not_found, malformed, refused, stop };
    Kind kind = Kind::malformed;
    ServiceReply reply;  // found: the record
    std::string why;     // malformed, refused, stop: what to tell
    int retries = 0;
};

// The session shared by every connection of a run.
class CallbookSession {
public:
    explicit CallbookSession(const CallbookConfig& config) : config_(config) {}
    // Looks up `call` on `connection`, logging in first when no session is
    // open, and again when the service says it expired (a few times at
    // most, for the renewed session may be used up by other connections). Time-outs and
    // server errors are tried again after a pause that doubles.
    StationLookup lookup(HttpConnection& connection, std::string_view call);
    // The pause before the first retry, in milliseconds (then doubled);
    // the attempts in all.
    void set_backoff(int first_ms, int attempts) {
        backoff_ms_ = first_ms;
        attempts_ = attempts;
    }
    const CallbookConfig& config() const { return config_; }

private:
    // The answer to `url`, tried again on time-outs and server errors.
    HttpAnswer fetch(HttpConnection& connection, const std::string& url, int& retries);
    // Opens a session unless one newer than `seen` is open; false with `why`
    // (then `stop` tells whether the run must end).
    bool log_in(HttpConnection& connection, std::uint64_t seen, std::string& why, int& retries);
    std::string lookup_url(std::string_view call, const std::string& key) const;

    const CallbookConfig& config_;
    std::mutex mutex_;
    std::string key_;
    std::uint64_t generation_ = 0;  // counts the sessions opened
    int backoff_ms_ = 500;
    int attempts_ = 4;
};

// Called once before any connection (libcurl's global set-up).
void start_callbook_client();

}  // namespace tarven
