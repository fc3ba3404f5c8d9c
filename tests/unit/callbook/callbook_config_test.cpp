// The callbook's set-up: a file with a password used only when others can
// neither read nor change it, a password command run without a shell, and
// only https addresses (http to this machine alone).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "callbook/callbook_config.h"
#include "support/temp_folder.h"

namespace tarven {
namespace {

struct ConfigCase {
    const char* name;
    std::string text;
    mode_t file_mode;
    mode_t folder_mode;
    ConfigRead read;
    const char* error_part;  // in the error, for a fault
};

class CallbookConfigFiles : public testing::TestWithParam<ConfigCase> {};

TEST_P(CallbookConfigFiles, AreUsedOnlyWhenSafe) {
    const ConfigCase& t = GetParam();
    test::TempFolder home;
    const auto folder = home.path() / "tarven";
    std::filesystem::create_directory(folder);
    const std::string path = (folder / "callbook.conf").string();
    home.write("tarven/callbook.conf", t.text);
    ASSERT_EQ(::chmod(path.c_str(), t.file_mode), 0);
    ASSERT_EQ(::chmod(folder.c_str(), t.folder_mode), 0);
    CallbookConfig config;
    std::string error;
    EXPECT_EQ(read_callbook_config(path, config, error), t.read) << error;
    if (t.read == ConfigRead::fault) {
        EXPECT_NE(error.find(t.error_part), std::string::npos) << error;
    }
    // The password is never told, whatever is wrong.
    EXPECT_EQ(error.find("hunter2"), std::string::npos) << error;
    ::chmod(folder.c_str(), 0700);
}

const std::string kGood = "# HamQTH\nservice = hamqth\nuser = DL1ABC\npassword = hunter2\n";
const std::string kCommand = "service = qrz\nuser = DL1ABC\npassword_command = pass show qrz\n";

INSTANTIATE_TEST_SUITE_P(
    Table, CallbookConfigFiles,
    testing::Values(
        ConfigCase{"PasswordOwnerOnly", kGood, 0600, 0700, ConfigRead::ok, ""},
        ConfigCase{"PasswordReadableByGroup", kGood, 0640, 0700, ConfigRead::fault, "others may read it"},
        ConfigCase{"PasswordReadableByAll", kGood, 0644, 0755, ConfigRead::fault, "chmod 600"},
        ConfigCase{"CommandReadableByAll", kCommand, 0644, 0755, ConfigRead::ok, ""},
        ConfigCase{"CommandWritableByGroup", kCommand, 0664, 0755, ConfigRead::fault, "others may change it"},
        ConfigCase{"FolderWritableByOthers", kGood, 0600, 0777, ConfigRead::fault, "its folder"},
        ConfigCase{"FolderWritableByGroup", kCommand, 0644, 0775, ConfigRead::fault, "its folder"},
        ConfigCase{"UnknownKey", kGood + "pasword = x\n", 0600, 0700, ConfigRead::fault, ":5: unknown key 'pasword'"},
        ConfigCase{"NotKeyValue", kGood + "qrz\n", 0600, 0700, ConfigRead::fault, ":5: not 'key = value'"},
        ConfigCase{"UnknownService", "service = callbook\nuser = A\npassword = hunter2\n", 0600, 0700,
                   ConfigRead::fault, "neither hamqth nor qrz"},
        ConfigCase{"NoService", "user = A\npassword = hunter2\n", 0600, 0700, ConfigRead::fault, "no service"},
        ConfigCase{"NoUser", "service = qrz\npassword = hunter2\n", 0600, 0700, ConfigRead::fault, "no user"},
        ConfigCase{"NoPassword", "service = qrz\nuser = A\n", 0600, 0700, ConfigRead::fault, "either password or"},
        ConfigCase{"BothPasswords", kGood + "password_command = pass qrz\n", 0600, 0700, ConfigRead::fault,
                   "either password or"},
        ConfigCase{"UnclosedQuote", "service = qrz\nuser = A\npassword_command = pass 'qrz\n", 0600, 0700,
                   ConfigRead::fault, "unclosed quote"},
        ConfigCase{"HttpsMirror", kGood + "url = https://mirror.example/xml.php\n", 0600, 0700, ConfigRead::ok, ""},
        ConfigCase{"HttpToLoopback", kGood + "url = http://127.0.0.1:8080/xml.php\n", 0600, 0700, ConfigRead::ok, ""},
        ConfigCase{"HttpElsewhere", kGood + "url = http://mirror.example/xml.php\n", 0600, 0700, ConfigRead::fault,
                   "is not https"},
        ConfigCase{"OtherScheme", kGood + "url = ftp://mirror.example/\n", 0600, 0700, ConfigRead::fault,
                   "not an https:// address"},
        ConfigCase{"PasswordInUrl", kGood + "url = https://u:hunter2@mirror.example/\n", 0600, 0700,
                   ConfigRead::fault, "holds a user or password"},
        ConfigCase{"BadTimeout", kGood + "timeout = soon\n", 0600, 0700, ConfigRead::fault, "timeout"}),
    [](const testing::TestParamInfo<ConfigCase>& info) { return std::string(info.param.name); });

TEST(CallbookConfig, MissingFileIsNoSetUpAndALinkIsNotFollowed) {
    test::TempFolder home;
    CallbookConfig config;
    std::string error;
    const std::string path = (home.path() / "callbook.conf").string();
    EXPECT_EQ(read_callbook_config(path, config, error), ConfigRead::missing);
    EXPECT_NE(callbook_config_hint(path).find(path), std::string::npos);
    home.write("elsewhere.conf", kGood);
    std::filesystem::create_symlink(home.path() / "elsewhere.conf", path);
    EXPECT_EQ(read_callbook_config(path, config, error), ConfigRead::fault);
    EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
}

TEST(CallbookConfig, TheServicesAddressesAreTheDefault) {
    test::TempFolder home;
    const std::string path = home.write("c.conf", kCommand).string();
    CallbookConfig config;
    std::string error;
    ASSERT_EQ(read_callbook_config(path, config, error), ConfigRead::ok) << error;
    EXPECT_EQ(config.service, CallbookService::qrz);
    EXPECT_EQ(config.url, "https://xmldata.qrz.com/xml/current/");
    EXPECT_EQ(config.password_command, (std::vector<std::string>{"pass", "show", "qrz"}));
}

TEST(PasswordCommand, RunsWithoutAShellAndTakesTheFirstLine) {
    struct Case {
        std::vector<std::string> command;
        bool ok;
        const char* password_or_error;
    };
    const Case cases[] = {
        // The words reach the program as they are: no shell reads ';' or '$'.
        {{"printf", "%s\\n%s\\n", "p;a$HOME s", "second line"}, true, "p;a$HOME s"},
        {{"printf", "crlf\\r\\n"}, true, "crlf"},
        {{"sh", "-c", "exit 3"}, false, "failed"},
        {{"/nonexistent/keyring"}, false, "cannot be run"},
        {{"true"}, false, "no password"},
    };
    for (const Case& c : cases) {
        CallbookConfig config;
        config.password_command = c.command;
        std::string error;
        EXPECT_EQ(obtain_password(config, error), c.ok) << c.command.front();
        if (c.ok) {
            EXPECT_EQ(config.password, c.password_or_error);
        } else {
            EXPECT_NE(error.find(c.password_or_error), std::string::npos) << error;
        }
    }
}

TEST(SplitWords, GroupsQuotedWords) {
    std::vector<std::string> words;
    ASSERT_TRUE(split_words("  secret-tool lookup 'service name' \"h q\"th  ", words));
    EXPECT_EQ(words, (std::vector<std::string>{"secret-tool", "lookup", "service name", "h qth"}));
    EXPECT_FALSE(split_words("pass \"open", words));
}

TEST(ShownUrl, IsTheSchemeAndHostAlone) {
    EXPECT_EQ(shown_url("https://xmldata.qrz.com/xml/current/?username=a;password=hunter2"), "https://xmldata.qrz.com");
    EXPECT_EQ(shown_url("https://u:hunter2@mirror.example:8443/x?p=hunter2"), "https://mirror.example");
    EXPECT_EQ(shown_url("http://127.0.0.1:5000/xml.php"), "http://127.0.0.1");
    std::string error;
    EXPECT_TRUE(acceptable_url("http://localhost:1/", error));
    EXPECT_TRUE(acceptable_url("http://[::1]:1/", error));
    EXPECT_FALSE(acceptable_url("http://127.0.0.1.example.com/", error));
    EXPECT_FALSE(acceptable_url("http://10.0.0.1/", error));
}

}  // namespace
}  // namespace tarven
