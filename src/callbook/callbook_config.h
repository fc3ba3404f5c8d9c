// The callbook's set-up: $XDG_CONFIG_HOME/tarven/callbook.conf, lines
// "key = value". It names the service, the user and how to get the
// password; a file holding a password is used only when nobody but its
// owner can read it, and one holding a way to the password only when
// nobody else can change it or its folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarven {

enum class CallbookService { hamqth, qrz };
std::string_view service_name(CallbookService service);

struct CallbookConfig {
    std::string path;  // the file read
    CallbookService service = CallbookService::hamqth;
    std::string user;
    std::string password;                       // `password`, or what the command gave
    std::vector<std::string> password_command;  // its words, run without a shell
    std::string url;                            // the service's address, or `url`
    std::string ca_file;                        // certificates to trust instead of the system's
    double timeout_seconds = 20;                // one request, `timeout`
};

// The file's place, or empty with `why` when neither XDG_CONFIG_HOME nor
// HOME is set.
std::string default_callbook_config_path(std::string& why);

enum class ConfigRead { missing, ok, fault };
// Reads `path` into `config`: missing when there is no such file; fault,
// with `error` (naming the file), when it cannot be used.
ConfigRead read_callbook_config(const std::string& path, CallbookConfig& config, std::string& error);

// What to write, and where, when there is no set-up.
std::string callbook_config_hint(const std::string& path);

// Runs `password_command` (when the file gives one) and keeps the first
// line of its output as the password; false with `error`.
bool obtain_password(CallbookConfig& config, std::string& error);

// Whether `url` may be used: https, or http to a loopback address; false
// with `error` (the URL shown by its scheme and host alone).
bool acceptable_url(std::string_view url, std::string& error);
// `url` as a message shows it: its scheme and host alone ("https://HOST").
std::string shown_url(std::string_view url);
// The host of `url`, empty when it has none.
std::string url_host(std::string_view url);

// A command line split into words at blanks; '…' and "…" group words.
// False for an unclosed quote.
bool split_words(std::string_view line, std::vector<std::string>& words);

}  // namespace tarven
