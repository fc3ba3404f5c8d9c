// The whole test run gets a home of its own, set before any test starts:
// whatever a test runs (the program, a front end called in process) finds
// its answers book there, never in the real user's home.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

class OwnHome {
public:
    OwnHome() {
        std::string name = (std::filesystem::temp_directory_path() / "tarven-home-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr) std::abort();
        path_ = name;
        owner_ = ::getpid();
        ::setenv("HOME", name.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (path_ / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (path_ / "config").c_str(), 1);
    }
    ~OwnHome() {
        // A forked child that exits does not take its parent's home away.
        if (::getpid() != owner_) return;
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

private:
    std::filesystem::path path_;
    pid_t owner_ = 0;
};

const OwnHome own_home;

}  // namespace
