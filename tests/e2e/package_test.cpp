// The installation and the Debian package, made from this build: the files
// land where a system looks for them, the package's dependencies are those
// of the binary, and the packaged program runs.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "e2e/run_command.h"

#if defined(__SANITIZE_ADDRESS__)
#define TARVEN_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVEN_SANITIZED 1
#endif
#endif

namespace tarven::test {
namespace {

namespace fs = std::filesystem;

const fs::path kBuildDir = fs::path(TARVEN_BINARY).parent_path();

// A fresh directory under /tmp, removed with the object.
class TempDir {
public:
    TempDir() {
        char name[] = "/tmp/tarven-package-XXXXXX";
        if (mkdtemp(name) != nullptr) path_ = name;
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

class Package : public testing::Test {
protected:
    void SetUp() override {
#ifdef TARVEN_SANITIZED
        GTEST_SKIP() << "the package is made from the normal build, not the sanitizer build";
#endif
        ASSERT_FALSE(dir_.path().empty());
    }

    // The manual as installed is the one in the source tree.
    static void expect_manual(const fs::path& gz) {
        ASSERT_TRUE(fs::is_regular_file(gz)) << gz;
        const CommandResult unpacked = run_command({"gzip", "-dc", gz.string()});
        const CommandResult source = run_command({"cat", std::string(TARVEN_SOURCE_DIR) + "/doc/tarven.1"});
        EXPECT_EQ(unpacked.status, 0);
        EXPECT_FALSE(source.out.empty());
        EXPECT_EQ(unpacked.out, source.out);
    }

    static void expect_version(const fs::path& program) {
        ASSERT_TRUE(fs::is_regular_file(program)) << program;
        const CommandResult r = run_command({program.string(), "--version"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "tarven (TARVEN Tool) " TARVEN_VERSION);
    }

    TempDir dir_;
};

TEST_F(Package, InstallHonoursPrefixAndDestdir) {
    const fs::path root = dir_.path() / "root";
    CommandOptions options;
    options.env = {"DESTDIR=" + root.string()};
    const CommandResult r =
        run_command({"cmake", "--install", kBuildDir.string(), "--prefix", "/opt/tarven"}, options);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    expect_version(root / "opt/tarven/bin/tarven");
    expect_manual(root / "opt/tarven/share/man/man1/tarven.1.gz");
}

TEST_F(Package, DebianPackageHoldsProgramManualAndComputedDepends) {
    const fs::path config = kBuildDir / "CPackConfig.cmake";
    ASSERT_TRUE(fs::exists(config)) << config;
    CommandOptions options;
    options.cwd = dir_.path();
    options.timeout = std::chrono::seconds(100);
    const CommandResult made = run_command(
        {"cpack", "--config", config.string(), "-G", "DEB", "-B", dir_.path().string()}, options);
    ASSERT_EQ(made.status, 0) << made.out << made.err;

    fs::path deb;
    for (const auto& entry : fs::directory_iterator(dir_.path()))
        if (entry.path().extension() == ".deb") deb = entry.path();
    ASSERT_FALSE(deb.empty()) << made.out;
    EXPECT_EQ(deb.filename().string().rfind("tarven_" TARVEN_VERSION "_", 0), 0u) << deb;

    auto field = [&deb](const std::string& name) {
        const CommandResult r = run_command({"dpkg-deb", "-f", deb.string(), name});
        EXPECT_EQ(r.status, 0) << name << ": " << r.err;
        return r.out.empty() ? r.out : r.out.substr(0, r.out.size() - 1);
    };
    EXPECT_EQ(field("Package"), "tarven");
    EXPECT_EQ(field("Version"), TARVEN_VERSION);
    EXPECT_EQ(field("Section"), "hamradio");
    EXPECT_NE(field("Maintainer").find('<'), std::string::npos);
    EXPECT_FALSE(field("Description").empty());

    // Computed from the binary by dpkg-shlibdeps, not written by hand.
    const std::string depends = field("Depends");
    EXPECT_TRUE(depends.find("libncursesw6") != std::string::npos ||
                depends.find("libtinfo6") != std::string::npos)
        << depends;
    EXPECT_NE(depends.find("libc6"), std::string::npos) << depends;
    // The sound library is loaded only for the farewell's tune.
    EXPECT_EQ(depends.find("libasound2"), std::string::npos) << depends;
    EXPECT_NE(field("Recommends").find("libasound2"), std::string::npos);

    const fs::path root = dir_.path() / "unpacked";
    const CommandResult unpacked = run_command({"dpkg-deb", "-x", deb.string(), root.string()});
    ASSERT_EQ(unpacked.status, 0) << unpacked.err;
    expect_version(root / "usr/bin/tarven");
    expect_manual(root / "usr/share/man/man1/tarven.1.gz");
}

}  // namespace
}  // namespace tarven::test
