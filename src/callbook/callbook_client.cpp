/*
 * Looks up one station at a time in an online callbook over libcurl and turns its XML into plain
 * fields. A lookup copies the shared key, logs in if there is none, fetches the URL with retries
 * and passes the body to the XML reader, whose verdict gives a result or another round with a new
 * login. The mutex guards the key and its generation number, which change together; a lookup's
 * request runs without it, while a login holds it throughout. Each connection has one curl handle,
 * so two threads must not use it at once.
 */
#include "callbook/callbook_client.h"

#include <chrono>
#include <cstdlib>
#include <pugixml.hpp>
#include <thread>

#include "callbook/curl_library.h"
#include "text/text.h"

namespace tarven {

namespace {

constexpr std::size_t kMaxAnswer = std::size_t{1} << 20;
constexpr int kMaxRedirects = 5;
constexpr const char* kAgent = "tarven";

bool lower_scheme_is_http(std::string_view url) { return shown_url(url).starts_with("http://"); }

bool same_name(const char* a, std::string_view b) {
    const std::string_view s(a);
    if (s.size() != b.size()) return false;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (upper(s[i]) != upper(b[i])) return false;
    return true;
}

// Gives the first match among the direct children, ignoring case. With no match the node is null,
// which pugixml reads as having no text and no children, so callers can go on without a test.
pugi::xml_node child_named(pugi::xml_node node, std::string_view name) {
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_element && same_name(child.name(), name)) return child;
    return {};
}

std::string text_of(pugi::xml_node node, std::string_view name) {
    return std::string(trim_space(child_named(node, name).child_value()));
}

bool contains_words(std::string_view text, std::string_view words) {
    const std::string a = upper_case(text), b = upper_case(words);
    return a.find(b) != std::string::npos;
}

// Zero stands for no number: empty text, a sign, a letter or more than four characters. That
// length keeps the sum at 9999 or less, so it cannot overflow. For `291`, n goes 2, 29, 291.
int number_of(std::string_view text) {
    text = trim_space(text);
    if (text.empty() || text.size() > 4) return 0;
    int n = 0;
    for (char c : text) {
        if (!is_digit(c)) return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

// The kind of an error the service wrote.
ServiceReply::Kind error_kind(std::string_view message) {
    // The groups are tried in order and the first hit decides, so moving one changes the kind of a
    // message that has words from two. In lookup() the kind expired leads to another login, the
    // others to a result.
    if (contains_words(message, "not found")) return ServiceReply::Kind::not_found;
    if (contains_words(message, "expired") || contains_words(message, "timeout") ||
        contains_words(message, "invalid session") || contains_words(message, "session does not exist"))
        return ServiceReply::Kind::expired;
    if (contains_words(message, "password") || contains_words(message, "user name") ||
        contains_words(message, "username"))
        return ServiceReply::Kind::wrong_login;
    if (contains_words(message, "limit") || contains_words(message, "exceeded"))
        return ServiceReply::Kind::used_up;
    return ServiceReply::Kind::refused;
}

// Percent-encodes a value so that a `&`, `;` or `/` in it cannot split the query: `AB/P` becomes
// `AB%2FP`. The buffer is libcurl's and goes back through its own free; a failed call gives an
// empty string.
std::string escaped(const CurlLibrary& c, std::string_view text) {
    char* e = c.easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    std::string out = e ? e : "";
    c.free(e);
    return out;
}

struct Body {
    std::string* text;
    bool too_large = false;
};

// libcurl calls this for each piece of the body, so the test is on the sum so far, and a piece
// that would pass the limit is dropped whole. Accepting means returning exactly n.
std::size_t keep_body(char* data, std::size_t size, std::size_t count, void* user) {
    Body& body = *static_cast<Body*>(user);
    const std::size_t n = size * count;
    if (body.text->size() + n > kMaxAnswer) {
        body.too_large = true;
        return 0;  // ends the transfer
    }
    body.text->append(data, n);
    return n;
}

}  // namespace

// A static local is initialised once even when several threads arrive together, so the global
// set-up runs a single time. A missing library is not reported here: the constructor below then
// leaves its handle null, and get() tells why.
void start_callbook_client() {
    static const bool started = [] {
        const CurlLibrary* c = curl_library();
        return c != nullptr && c->global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    }();
    (void)started;
}

ServiceReply read_service_reply(CallbookService service, std::string_view xml) {
    ServiceReply r;
    pugi::xml_document doc;
    // pugixml drops a DOCTYPE unless parse_doctype is set; it is kept so that the loop below can
    // see it and turn the document away.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_doctype, pugi::encoding_utf8);
    if (!parsed) {
        r.message = std::string("malformed XML: ") + parsed.description();
        return r;
    }
    for (pugi::xml_node node : doc.children()) {
        if (node.type() == pugi::node_doctype) {
            r.message = "the answer declares a DTD";
            return r;
        }
    }
    const bool qrz = service == CallbookService::qrz;
    const pugi::xml_node root = child_named(doc, qrz ? "QRZDatabase" : "HamQTH");
    if (!root) {
        r.message = qrz ? "no QRZDatabase element" : "no HamQTH element";
        return r;
    }
    const pugi::xml_node session = child_named(root, qrz ? "Session" : "session");
    const pugi::xml_node station = child_named(root, qrz ? "Callsign" : "search");
    const std::string error = session ? text_of(session, "Error") : std::string();
    // The order of the tests matters. A station comes first, as its answer may carry a session
    // element with a key too; then an error; a key counts as a login only when neither is there.
    if (station) {
        r.kind = ServiceReply::Kind::station;
        if (qrz) {
            r.zip = text_of(station, "zip");
            r.city = text_of(station, "addr2");
            r.county = text_of(station, "county");
            r.state = text_of(station, "state");
            r.grid = text_of(station, "grid");
            r.latitude = text_of(station, "lat");
            r.longitude = text_of(station, "lon");
            r.country = text_of(station, "country");
            r.dxcc = number_of(text_of(station, "dxcc"));
        } else {
            r.zip = text_of(station, "adr_zip");
            r.city = text_of(station, "adr_city");
            if (r.city.empty()) r.city = text_of(station, "qth");
            r.county = text_of(station, "us_county");
            r.state = text_of(station, "us_state");
            r.dok = text_of(station, "dok");
            r.grid = text_of(station, "grid");
            r.latitude = text_of(station, "latitude");
            r.longitude = text_of(station, "longitude");
            r.country = text_of(station, "adr_country");
            if (r.country.empty()) r.country = text_of(station, "country");
            r.dxcc = number_of(text_of(station, "adif"));
            // Zero covers both a missing and an unreadable adif, so either leads to adr_adif.
            if (r.dxcc == 0) r.dxcc = number_of(text_of(station, "adr_adif"));
        }
        return r;
    }
    if (!error.empty()) {
        r.kind = error_kind(error);
        r.message = error;
        return r;
    }
    const std::string key = session ? text_of(session, qrz ? "Key" : "session_id") : std::string();
    if (!key.empty()) {
        r.kind = ServiceReply::Kind::session;
        r.session = key;
        return r;
    }
    r.message = "neither a session, a station nor an error";
    return r;
}

HttpConnection::HttpConnection(const CallbookConfig& config) : config_(config) {
    start_callbook_client();
    if (const CurlLibrary* c = curl_library()) curl_ = c->easy_init();
}

HttpConnection::~HttpConnection() {
    if (curl_ != nullptr) curl_library()->easy_cleanup(static_cast<CURL*>(curl_));
}

// Makes at most six requests, the first and five redirects. An HTTP error such as 404 or 503 still
// counts as ok here; fetch() and http_fault() judge the status.
HttpAnswer HttpConnection::get(const std::string& url) {
    HttpAnswer answer;
    CURL* curl = static_cast<CURL*>(curl_);
    if (curl == nullptr) {
        answer.why = curl_library() ? "libcurl cannot be started" : std::string(kCurlLibraryName) + " cannot be loaded";
        return answer;
    }
    const CurlLibrary& c = *curl_library();
    const std::string host = url_host(config_.url);
    const bool plain = lower_scheme_is_http(config_.url);
    std::string target = url;
    for (int hop = 0; hop <= kMaxRedirects; ++hop) {
        // Clears the last request's options, among them the pointer to a Body that no longer
        // exists. libcurl keeps its open connections over a reset, so they can be used again.
        c.easy_reset(curl);
        answer.body.clear();
        Body body{&answer.body};
        c.easy_setopt(curl, CURLOPT_URL, target.c_str());
        // http only where the set-up allowed it (to this machine); a
        // redirect is followed here, never by libcurl.
        c.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, plain && hop == 0 ? "http,https" : "https");
        c.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        c.easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        c.easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!config_.ca_file.empty()) c.easy_setopt(curl, CURLOPT_CAINFO, config_.ca_file.c_str());
        // Keeps libcurl from using signals for time-outs, which would not do with several threads.
        c.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        c.easy_setopt(curl, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
        c.easy_setopt(curl, CURLOPT_USERAGENT, kAgent);
        c.easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxAnswer));
        // The limit holds for each request, so redirects and the retries of fetch() add to the
        // total.
        c.easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(config_.timeout_seconds * 1000));
        c.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(config_.timeout_seconds * 1000));
        c.easy_setopt(curl, CURLOPT_WRITEFUNCTION, keep_body);
        c.easy_setopt(curl, CURLOPT_WRITEDATA, &body);
        const CURLcode code = c.easy_perform(curl);
        received_ += answer.body.size();
        // Tested before the other codes: when keep_body() stops a transfer libcurl reports a write
        // error, which would otherwise come out as failed.
        if (body.too_large || code == CURLE_FILESIZE_EXCEEDED) {
            answer.kind = HttpAnswer::Kind::too_large;
            answer.why = "the answer is larger than 1 MiB";
            return answer;
        }
        if (code == CURLE_OPERATION_TIMEDOUT) {
            answer.kind = HttpAnswer::Kind::timed_out;
            answer.why = "no answer in time";
            return answer;
        }
        if (code != CURLE_OK) {
            answer.kind = HttpAnswer::Kind::failed;
            answer.why = c.easy_strerror(code);
            return answer;
        }
        c.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
        if (answer.status < 300 || answer.status >= 400) {
            answer.kind = HttpAnswer::Kind::ok;
            return answer;
        }
        // With FOLLOWLOCATION off, libcurl still works out the absolute target. The text belongs
        // to the handle, so it is copied before the next reset. A 3xx without a target leaves it
        // empty and is refused.
        char* location = nullptr;
        c.easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location);
        const std::string next = location ? location : "";
        if (next.empty() || shown_url(next) != "https://" + host || url_host(next) != host) {
            answer.kind = HttpAnswer::Kind::refused;
            answer.why = "a redirect to " + visible_text(shown_url(next)) + " is not followed (https on the same host only)";
            return answer;
        }
        target = next;
    }
    answer.kind = HttpAnswer::Kind::refused;
    answer.why = "too many redirects";
    return answer;
}

// By default four attempts with pauses of 500, 1000 and 2000 ms, 3.5 seconds of waiting in all.
// The last answer is returned as it is, even a 503, for the caller to judge. `retries` is added to
// and not reset, so one count spans login and lookup.
HttpAnswer CallbookSession::fetch(HttpConnection& connection, const std::string& url, int& retries) {
    int pause = backoff_ms_;
    for (int attempt = 1;; ++attempt) {
        HttpAnswer answer = connection.get(url);
        const bool again = answer.kind == HttpAnswer::Kind::timed_out ||
                           (answer.kind == HttpAnswer::Kind::ok && (answer.status >= 500 || answer.status == 429));
        if (!again || attempt >= attempts_) return answer;
        ++retries;
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
        pause *= 2;
    }
}

namespace {

std::string with_query(const std::string& base, const std::string& query) {
    return base + (base.find('?') == std::string::npos ? "?" : "&") + query;
}

// Why an HTTP answer gives no reply of the service; empty for one that does.
std::string http_fault(const HttpAnswer& a) {
    if (a.kind != HttpAnswer::Kind::ok) return a.why;
    if (a.status != 200) return "the server answered HTTP " + std::to_string(a.status);
    return {};
}

}  // namespace

std::string CallbookSession::lookup_url(std::string_view call, const std::string& key) const {
    const CurlLibrary* c = curl_library();
    if (c == nullptr) return config_.url;  // not fetched: the connection says why
    if (config_.service == CallbookService::qrz)
        return with_query(config_.url, "s=" + escaped(*c, key) + ";callsign=" + escaped(*c, call));
    return with_query(config_.url, "id=" + escaped(*c, key) + "&callsign=" + escaped(*c, call) + "&prg=tarven");
}

// Must be called without the mutex, which is not recursive, and holds it through the request and
// its retries. Connections that find the session expired together thus queue here: the first logs
// in and raises generation_, and the rest see that it differs from `seen` and return true without
// a request.
bool CallbookSession::log_in(HttpConnection& connection, std::uint64_t seen, std::string& why, int& retries) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (generation_ != seen && !key_.empty()) return true;  // another connection renewed it
    const CurlLibrary* c = curl_library();
    if (c == nullptr) {
        why = std::string(kCurlLibraryName) + " cannot be loaded";
        return false;
    }
    // The password goes in a URL built here, in memory only.
    const std::string url =
        config_.service == CallbookService::qrz
            ? with_query(config_.url, "username=" + escaped(*c, config_.user) + ";password=" +
                                          escaped(*c, config_.password) + ";agent=tarven")
            : with_query(config_.url, "u=" + escaped(*c, config_.user) + "&p=" + escaped(*c, config_.password));
    const HttpAnswer answer = fetch(connection, url, retries);
    why = http_fault(answer);
    if (!why.empty()) return false;
    const ServiceReply reply = read_service_reply(config_.service, answer.body);
    if (reply.kind == ServiceReply::Kind::session) {
        key_ = reply.session;
        ++generation_;
        return true;
    }
    if (reply.kind == ServiceReply::Kind::wrong_login || reply.kind == ServiceReply::Kind::refused ||
        reply.kind == ServiceReply::Kind::used_up || reply.kind == ServiceReply::Kind::expired)
        why = "the login is refused: " + visible_text(reply.message);
    else
        why = "the login's answer is not understood: " + visible_text(reply.message);
    return false;
}

StationLookup CallbookSession::lookup(HttpConnection& connection, std::string_view call) {
    StationLookup result;
    std::uint64_t used = 0;
    bool expired = false;
    // Other connections may use up a renewed session before this one does:
    // a few renewals are tried before the session counts as unusable.
    constexpr int kRounds = 4;
    // Example: with no key, generation 0 leads to a login and becomes 1. If the lookup then says
    // expired, `used` is 1; a next round that still reads 1 logs in again, while one that reads 2
    // takes the key another connection fetched.
    for (int round = 0; round < kRounds; ++round) {
        std::string key;
        std::uint64_t generation;
        {
            // Key and generation are copied under one lock so that they belong together; the block
            // ends before log_in(), which takes the same mutex.
            const std::lock_guard<std::mutex> lock(mutex_);
            key = key_;
            generation = generation_;
        }
        if (key.empty() || (expired && generation == used)) {
            std::string why;
            if (!log_in(connection, generation, why, result.retries)) {
                result.kind = StationLookup::Kind::stop;
                result.why = why;
                return result;
            }
            const std::lock_guard<std::mutex> lock(mutex_);
            key = key_;
            generation = generation_;
        }
        used = generation;
        const HttpAnswer answer = fetch(connection, lookup_url(call, key), result.retries);
        // An oversized answer concerns this one station, so it is malformed; the other transport
        // and HTTP faults give stop.
        if (answer.kind == HttpAnswer::Kind::too_large) {
            result.kind = StationLookup::Kind::malformed;
            result.why = answer.why;
            return result;
        }
        if (const std::string fault = http_fault(answer); !fault.empty()) {
            result.kind = StationLookup::Kind::stop;
            result.why = fault;
            return result;
        }
        result.reply = read_service_reply(config_.service, answer.body);
        switch (result.reply.kind) {
        case ServiceReply::Kind::station: result.kind = StationLookup::Kind::found; return result;
        case ServiceReply::Kind::not_found: result.kind = StationLookup::Kind::not_found; return result;
        case ServiceReply::Kind::expired: expired = true; continue;  // log in again
        case ServiceReply::Kind::wrong_login:
        case ServiceReply::Kind::used_up:
            result.kind = StationLookup::Kind::stop;
            result.why = visible_text(result.reply.message);
            return result;
        case ServiceReply::Kind::refused:
            result.kind = StationLookup::Kind::refused;
            result.why = visible_text(result.reply.message);
            return result;
        case ServiceReply::Kind::session:
        case ServiceReply::Kind::malformed:
            result.kind = StationLookup::Kind::malformed;
            result.why = visible_text(result.reply.message);
            return result;
        }
    }
    result.kind = StationLookup::Kind::stop;
    result.why = "every session opened expired at once";
    return result;
}

}  // namespace tarven
