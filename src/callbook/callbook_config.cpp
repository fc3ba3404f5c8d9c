/*
 * Reads and checks the callbook's configuration file and gets the password that goes with it.
 * read_callbook_config() parses every line first and then judges the whole: ownership and
 * permissions, required keys, a single source for the password, and the address. obtain_password()
 * comes after a successful read and runs the configured command if there is one. The URL helpers
 * let libcurl split addresses, so the checks read an address with the library that later fetches
 * it.
 */
#include "callbook/callbook_config.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "callbook/curl_library.h"
#include "text/text.h"

namespace tarven {

namespace {

constexpr std::size_t kMaxConfig = 64 * 1024;
constexpr std::size_t kMaxPasswordOutput = 64 * 1024;

constexpr std::string_view kHamqthUrl = "https://www.hamqth.com/xml.php";
constexpr std::string_view kQrzUrl = "https://xmldata.qrz.com/xml/current/";

// The part `part` of `url` as curl reads it; empty when it has none.
std::string url_part(std::string_view url, CURLUPart part) {
    // An empty result also means that the library is missing or the address cannot be parsed; with
    // flags 0 libcurl does not guess a missing scheme.
    const CurlLibrary* c = curl_library();
    if (c == nullptr) return {};
    CURLU* handle = c->url();
    if (handle == nullptr) return {};
    std::string out;
    const std::string text(url);
    if (c->url_set(handle, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK) {
        char* value = nullptr;
        if (c->url_get(handle, part, &value, 0) == CURLUE_OK && value != nullptr) out = value;
        c->free(value);
    }
    c->url_cleanup(handle);
    return out;
}

std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool is_loopback(std::string_view host) {
    if (host == "localhost" || host == "[::1]" || host == "::1") return true;
    // 127.0.0.0/8, written as four numbers.
    if (!host.starts_with("127.")) return false;
    int dots = 0;
    for (char c : host) {
        if (c == '.') ++dots;
        else if (!is_digit(c)) return false;
    }
    return dots == 3;
}

// The limit is tested before a block is added, so exactly `limit` bytes pass and one more fails.
// On false, `out` may hold the part read so far.
bool read_all(int fd, std::string& out, std::size_t limit) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        if (out.size() + static_cast<std::size_t>(n) > limit) return false;
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

// The file and its folder as the file's contents require: owned by the
// user, writable by nobody else; readable by nobody else when it holds
// the password itself.
bool safe_enough(const std::string& path, const struct stat& file, bool holds_password, std::string& error) {
    // In the mode bits, 022 is writing by group or others and 077 any right of theirs. Mode 0644
    // passes with a password_command, but with a password in the file 0644 & 077 is 044 and it is
    // refused; 0600 passes.
    const uid_t me = ::geteuid();
    if (file.st_uid != me) {
        error = path + ": it does not belong to the user";
        return false;
    }
    if ((file.st_mode & 022) != 0) {
        error = path + ": others may change it (chmod go-w " + path + ")";
        return false;
    }
    if (holds_password && (file.st_mode & 077) != 0) {
        error = path + ": it holds a password and others may read it (chmod 600 " + path + ")";
        return false;
    }
    // Whoever may write to the folder could put another file in this one's place, so it is checked
    // too. `callbook.conf` gives `.`, and `/callbook.conf` gives `/`.
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) != 0) {
        error = folder + ": " + std::strerror(errno);
        return false;
    }
    if (dir.st_uid != me || (dir.st_mode & 022) != 0) {
        error = path + ": its folder " + folder + " is not the user's alone (it must belong to the user and be "
                "writable by nobody else)";
        return false;
    }
    return true;
}

}  // namespace

std::string_view service_name(CallbookService service) {
    return service == CallbookService::qrz ? "qrz" : "hamqth";
}

std::string default_callbook_config_path(std::string& why) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (config != nullptr && config[0] == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/') {
            why = "HOME is not set";
            return {};
        }
        base = std::string(home) + "/.config";
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + "/tarven/callbook.conf";
}

std::string callbook_config_hint(const std::string& path) {
    return "no callbook is set up: write " + path +
           " (chmod 600) with\n"
           "  service = hamqth          (or qrz)\n"
           "  user = YOURCALL\n"
           "  password_command = secret-tool lookup service hamqth\n"
           "or password = ... in place of password_command";
}

// Works without a shell: no variables, wildcards or backslashes. Quotes only join and may start
// inside a word, so `a'b c'd` is the one word `ab cd`, and `''` is an empty one.
bool split_words(std::string_view line, std::vector<std::string>& words) {
    words.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && is_blank(line[i])) ++i;
        if (i == line.size()) break;
        std::string word;
        while (i < line.size() && !is_blank(line[i])) {
            const char c = line[i];
            if (c == '\'' || c == '"') {
                const std::size_t end = line.find(c, i + 1);
                if (end == std::string_view::npos) return false;
                word.append(line.substr(i + 1, end - i - 1));
                i = end + 1;
            } else {
                word += c;
                ++i;
            }
        }
        words.push_back(std::move(word));
    }
    return true;
}

bool acceptable_url(std::string_view url, std::string& error) {
    // Comes first because url_part() returns empty without the library, which would put the blame
    // on the address.
    if (curl_library() == nullptr) {
        error = std::string("the callbook needs libcurl (") + kCurlLibraryName + "), which cannot be loaded";
        return false;
    }
    const std::string scheme = lower(url_part(url, CURLUPART_SCHEME));
    const std::string host = url_part(url, CURLUPART_HOST);
    if (host.empty() || (scheme != "https" && scheme != "http")) {
        error = "the url '" + visible_text(shown_url(url)) + "' is not an https:// address";
        return false;
    }
    if (scheme == "http" && !is_loopback(host)) {
        error = "the url " + visible_text(shown_url(url)) + " is not https (http only to this machine, 127.0.0.1)";
        return false;
    }
    if (!url_part(url, CURLUPART_USER).empty() || !url_part(url, CURLUPART_PASSWORD).empty()) {
        error = "the url " + visible_text(shown_url(url)) + " holds a user or password: give them as user and password";
        return false;
    }
    return true;
}

std::string url_host(std::string_view url) { return url_part(url, CURLUPART_HOST); }

std::string shown_url(std::string_view url) {
    const std::string scheme = url_part(url, CURLUPART_SCHEME);
    const std::string host = url_part(url, CURLUPART_HOST);
    if (scheme.empty() || host.empty()) return "(an address that cannot be read)";
    return scheme + "://" + host;
}

ConfigRead read_callbook_config(const std::string& path, CallbookConfig& config, std::string& error) {
    config = CallbookConfig{};
    config.path = path;
    // O_NONBLOCK keeps the open from hanging on a FIFO, which S_ISREG then turns away; O_NOFOLLOW
    // makes a symbolic link at the end of the path fail with ELOOP.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return ConfigRead::missing;
        error = path + ": " + (errno == ELOOP ? std::string("a symbolic link is not followed") : std::strerror(errno));
        return ConfigRead::fault;
    }
    struct stat st {};
    std::string text;
    // fstat() on the descriptor describes the very file that is read, whatever the path names
    // meanwhile; the permission check further down uses the same `st`.
    const bool read = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && read_all(fd, text, kMaxConfig);
    ::close(fd);
    if (!read) {
        error = path + ": not a regular file of at most 64 KiB that can be read";
        return ConfigRead::fault;
    }
    bool service_given = false;
    std::size_t line_number = 0;
    std::string_view rest = text;
    while (!rest.empty()) {
        // The last line may lack its newline: for `b=2`, `end` is 3 and the removal below is
        // min(4, 3), which empties `rest` and ends the loop.
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        std::string_view line = trim_space(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
        ++line_number;
        if (line.empty() || line[0] == '#') continue;
        const std::string where = path + ":" + std::to_string(line_number) + ": ";
        // Only the first `=` divides, so a value may contain more of them, and a `#` too. A key
        // given twice keeps its last value.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            error = where + "not 'key = value'";
            return ConfigRead::fault;
        }
        const std::string_view key = trim_space(line.substr(0, equals));
        const std::string_view value = trim_space(line.substr(equals + 1));
        if (key == "service") {
            if (value == "hamqth") config.service = CallbookService::hamqth;
            else if (value == "qrz") config.service = CallbookService::qrz;
            else {
                error = where + "service '" + visible_text(value) + "' is neither hamqth nor qrz";
                return ConfigRead::fault;
            }
            service_given = true;
        } else if (key == "user") {
            config.user = value;
        } else if (key == "password") {
            // The value is never shown, not even when refused.
            config.password = value;
        } else if (key == "password_command") {
            if (!split_words(value, config.password_command) || config.password_command.empty()) {
                error = where + "password_command is empty or has an unclosed quote";
                return ConfigRead::fault;
            }
        } else if (key == "url") {
            config.url = value;
        } else if (key == "ca_file") {
            config.ca_file = value;
        } else if (key == "timeout") {
            char* stop = nullptr;
            const std::string number(value);
            config.timeout_seconds = std::strtod(number.c_str(), &stop);
            // `30s` stops strtod() at the `s` and is refused. Written as !(x > 0) and not x <= 0,
            // the test also catches NaN, for which both comparisons are false.
            if (number.empty() || *stop != '\0' || !(config.timeout_seconds > 0) || config.timeout_seconds > 600) {
                error = where + "timeout is not a number of seconds (up to 600)";
                return ConfigRead::fault;
            }
        } else {
            error = where + "unknown key '" + visible_text(key) +
                    "' (service, user, password, password_command, url, ca_file, timeout)";
            return ConfigRead::fault;
        }
    }
    const bool holds_password = !config.password.empty();
    if (holds_password || !config.password_command.empty()) {
        if (!safe_enough(path, st, holds_password, error)) return ConfigRead::fault;
    }
    if (!service_given) {
        error = path + ": no service (service = hamqth or service = qrz)";
        return ConfigRead::fault;
    }
    if (config.user.empty()) {
        error = path + ": no user (user = YOURCALL)";
        return ConfigRead::fault;
    }
    // Equal means both are given (true == true) or neither (false == false); one alone makes the
    // sides differ and passes. An empty `password =` counts as not given.
    if (holds_password == !config.password_command.empty()) {
        error = path + ": give the password as either password or password_command";
        return ConfigRead::fault;
    }
    if (config.url.empty()) config.url = config.service == CallbookService::qrz ? kQrzUrl : kHamqthUrl;
    if (!acceptable_url(config.url, error)) {
        error = path + ": " + error;
        return ConfigRead::fault;
    }
    return ConfigRead::ok;
}

// Has nothing to do for a plain password. A command keeps this process's input and error output,
// so it can still ask the user.
bool obtain_password(CallbookConfig& config, std::string& error) {
    if (config.password_command.empty()) return true;
    const std::string& program = config.password_command.front();
    int out[2];
    // O_CLOEXEC closes both pipe ends in the started program; the copy dup2() makes lacks that
    // flag and stays open as its standard output.
    if (::pipe2(out, O_CLOEXEC) != 0) {
        error = std::string("password_command: ") + std::strerror(errno);
        return false;
    }
    // Built before fork(), since allocating in the child could hang if another thread held the
    // heap's lock at that moment. The pointers lead into password_command, which must stay
    // unchanged until the exec.
    std::vector<char*> argv;
    for (std::string& word : config.password_command) argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        error = std::string("password_command: ") + std::strerror(errno);
        ::close(out[0]);
        ::close(out[1]);
        return false;
    }
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::execvp(argv[0], argv.data());
        // Reached only if the exec failed. _exit() skips exit handlers and the flushing of buffers
        // copied from the parent; the status test below reads 127 as `cannot be run`.
        _exit(127);
    }
    ::close(out[1]);
    std::string text;
    // The parent's write end is closed by now, or the read would not see the end. Reading comes
    // before waitpid(), as a child that fills the pipe would block while the parent waits for it.
    const bool read = read_all(out[0], text, kMaxPasswordOutput);
    ::close(out[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const std::string name = "password_command " + visible_text(program);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = name + (WIFEXITED(status) && WEXITSTATUS(status) == 127 ? ": cannot be run" : ": failed");
        return false;
    }
    if (!read) {
        error = name + ": its output cannot be read or is too long";
        return false;
    }
    // `secret\r\nnote` gives `secret`. Without a newline substr() takes everything. Blanks are
    // kept, as they may belong to the password.
    std::string_view line = std::string_view(text).substr(0, text.find('\n'));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) {
        error = name + ": it printed no password";
        return false;
    }
    config.password.assign(line);
    return true;
}

}  // namespace tarven
