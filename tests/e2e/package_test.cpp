// The installation and the Debian package, made from this build: the files
// land where a system looks for them and go again on removal, the program
// is hardened and stripped, the package carries its licence and changelog,
// and lintian has nothing to say against it.
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/options.h"
#include "e2e/run_command.h"

namespace tarven::test {
namespace {

namespace fs = std::filesystem;

// Whether this build fortifies libc calls: the tests are compiled with the
// program's flags. The Debug and sanitizer builds do not, as fortifying
// needs the optimiser and would hide faults from the sanitizers.
#if defined(_FORTIFY_SOURCE) && _FORTIFY_SOURCE > 0
constexpr bool kFortified = true;
#else
constexpr bool kFortified = false;
#endif

const fs::path kBuildDir = fs::path(TARVEN_BINARY).parent_path();
const fs::path kSourceDir = TARVEN_SOURCE_DIR;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string first_line(const std::string& text) { return text.substr(0, text.find('\n')); }

// The regular files and symbolic links below `root`, as paths relative to it.
std::set<std::string> files_below(const fs::path& root) {
    std::set<std::string> found;
    if (!fs::exists(root)) return found;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (!entry.is_directory()) found.insert(fs::relative(entry.path(), root).string());
    return found;
}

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
    void SetUp() override { ASSERT_FALSE(dir_.path().empty()); }

    // The .deb made by CPack from this build, under the given umask; empty
    // when it could not be made.
    fs::path make_package(const char* umask = "022") {
        const fs::path config = kBuildDir / "CPackConfig.cmake";
        EXPECT_TRUE(fs::exists(config)) << config;
        const fs::path out = dir_.path() / "deb";
        CommandOptions options;
        options.cwd = dir_.path();
        options.timeout = std::chrono::seconds(100);
        const CommandResult made = run_command(
            {"sh", "-c", "umask \"$1\" && exec cpack --config \"$2\" -G DEB -B \"$3\"", "sh", umask,
             config.string(), out.string()},
            options);
        EXPECT_EQ(made.status, 0) << made.out << made.err;
        fs::path deb;
        if (fs::exists(out))
            for (const auto& entry : fs::directory_iterator(out))
                if (entry.path().extension() == ".deb") deb = entry.path();
        EXPECT_FALSE(deb.empty()) << made.out;
        return deb;
    }

    // The program's tree as installed below `root` with the given prefix.
    static void expect_installed_tree(const fs::path& root, const std::string& prefix) {
        const fs::path base = root / fs::path(prefix).relative_path();
        const fs::path program = base / "bin/tarven";
        ASSERT_TRUE(fs::is_regular_file(program)) << program;
        const CommandResult r = run_command({program.string(), "--version"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(first_line(r.out), "tarven (TARVEN Tool) " TARVEN_VERSION);

        const std::pair<const char*, const char*> compressed[] = {
            {"share/man/man1/tarven.1.gz", "doc/tarven.1"},
            {"share/doc/tarven/changelog.gz", "packaging/changelog"},
        };
        for (const auto& [installed, source] : compressed) {
            SCOPED_TRACE(installed);
            const CommandResult unpacked = run_command({"gzip", "-dc", (base / installed).string()});
            EXPECT_EQ(unpacked.status, 0) << unpacked.err;
            EXPECT_EQ(unpacked.out, read_file(kSourceDir / source));
        }
        EXPECT_EQ(read_file(base / "share/doc/tarven/copyright"), read_file(kSourceDir / "packaging/copyright"));
    }

    TempDir dir_;
};

TEST_F(Package, InstallStripsAndUninstallRemovesExactlyWhatItPut) {
    const fs::path root = dir_.path() / "root";
    const std::string prefix = "/opt/tarven";
    CommandOptions install;
    install.env = {"DESTDIR=" + root.string()};
    const CommandResult installed =
        run_command({"cmake", "--install", kBuildDir.string(), "--prefix", prefix, "--strip"}, install);
    ASSERT_EQ(installed.status, 0) << installed.out << installed.err;
    expect_installed_tree(root, prefix);
    const CommandResult sections = run_command({"readelf", "-SW", (root / "opt/tarven/bin/tarven").string()});
    ASSERT_EQ(sections.status, 0) << sections.err;
    for (const char* section : {" .symtab ", " .debug_info ", " .comment "})
        EXPECT_EQ(sections.out.find(section), std::string::npos) << section << " is left in the program";

    // Files of others beside ours stay, and so do their directories.
    fs::create_directories(root / "opt/tarven/share/doc/other");
    std::ofstream(root / "opt/tarven/bin/other") << "another program\n";
    std::ofstream(root / "opt/tarven/share/doc/other/README") << "another's documentation\n";

    CommandOptions make;
    make.unset = {"MAKEFLAGS", "MFLAGS", "MAKELEVEL"};
    const std::vector<std::string> uninstall = {
        "make", "--no-print-directory", "-C", kSourceDir.string(), "uninstall", "PREFIX=" + prefix,
        "DESTDIR=" + root.string()};
    const CommandResult removed = run_command(uninstall, make);
    ASSERT_EQ(removed.status, 0) << removed.out << removed.err;
    EXPECT_EQ(files_below(root), (std::set<std::string>{"opt/tarven/bin/other", "opt/tarven/share/doc/other/README"}));
    EXPECT_FALSE(fs::exists(root / "opt/tarven/share/doc/tarven"));

    // A second uninstall finds nothing to do and says so by succeeding.
    const CommandResult again = run_command(uninstall, make);
    EXPECT_EQ(again.status, 0) << again.out << again.err;
    EXPECT_EQ(again.out, "");
}

TEST_F(Package, HoldsTheProgramItsDocumentsAndComputedDepends) {
    const fs::path deb = make_package();
    ASSERT_FALSE(deb.empty());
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
    // The description's own punctuation survives the build.
    EXPECT_NE(field("Description").find("keyboard; without a terminal"), std::string::npos) << field("Description");

    // Computed from the binary by dpkg-shlibdeps, not written by hand.
    const std::string depends = field("Depends");
    EXPECT_TRUE(depends.find("libncursesw6") != std::string::npos ||
                depends.find("libtinfo6") != std::string::npos)
        << depends;
    EXPECT_NE(depends.find("libc6"), std::string::npos) << depends;
    // The sound library is loaded only for the farewell's tune.
    EXPECT_EQ(depends.find("libasound2"), std::string::npos) << depends;
    EXPECT_NE(field("Recommends").find("libasound2"), std::string::npos);

    // dpkg installs it into a root of its own and removes it without a trace.
    const fs::path root = dir_.path() / "root";
    const fs::path admin = root / "var/lib/dpkg";
    fs::create_directories(admin / "info");
    fs::create_directories(admin / "updates");
    std::ofstream(admin / "status");
    std::ofstream(admin / "available");
    auto dpkg = [&root](const std::vector<std::string>& action) {
        std::vector<std::string> argv = {"dpkg", "--root=" + root.string(), "--log=/dev/null",
                                         "--force-not-root", "--force-depends"};
        argv.insert(argv.end(), action.begin(), action.end());
        return run_command(argv);
    };
    const CommandResult installed = dpkg({"--install", deb.string()});
    ASSERT_EQ(installed.status, 0) << installed.out << installed.err;
    expect_installed_tree(root, "/usr");
    EXPECT_EQ(files_below(root / "usr"), (std::set<std::string>{"bin/tarven", "share/doc/tarven/changelog.gz",
                                                                 "share/doc/tarven/copyright",
                                                                 "share/man/man1/tarven.1.gz"}));

    const CommandResult purged = dpkg({"--purge", "tarven"});
    ASSERT_EQ(purged.status, 0) << purged.out << purged.err;
    EXPECT_FALSE(fs::exists(root / "usr")) << "left behind: " << testing::PrintToString(files_below(root / "usr"));
}

TEST_F(Package, LintianFindsNoErrorOrWarningEvenUnderAStrictUmask) {
    // Built by someone whose umask keeps others out of new directories: the
    // package's directories must still be open to everyone.
    const fs::path deb = make_package("077");
    ASSERT_FALSE(deb.empty());

    CommandOptions options;
    options.timeout = std::chrono::seconds(100);
    const CommandResult lintian =
        run_command({"lintian", "--display-info", "--no-tag-display-limit", deb.string()}, options);
    ASSERT_TRUE(lintian.started) << "lintian is not installed (scripts/deps.sh --tests installs it)";
    std::istringstream lines(lintian.out);
    std::vector<std::string> complaints;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("E: ", 0) == 0 || line.rfind("W: ", 0) == 0 ||
            (line.find(" hardening-") != std::string::npos &&
             (kFortified || line.find(" hardening-no-fortify-functions ") == std::string::npos)))
            complaints.push_back(line);
    EXPECT_EQ(lintian.status, 0) << lintian.out << lintian.err;
    EXPECT_TRUE(complaints.empty()) << testing::PrintToString(complaints);

    const CommandResult listing = run_command({"dpkg-deb", "--contents", deb.string()});
    ASSERT_EQ(listing.status, 0) << listing.err;
    std::istringstream entries(listing.out);
    int seen = 0;
    for (std::string entry; std::getline(entries, entry); ++seen) {
        SCOPED_TRACE(entry);
        EXPECT_NE(entry.find(" root/root "), std::string::npos);
        const std::string mode = entry.substr(0, 10);
        if (entry.back() == '/')
            EXPECT_EQ(mode, "drwxr-xr-x");
        else if (entry.find("./usr/bin/") != std::string::npos)
            EXPECT_EQ(mode, "-rwxr-xr-x");
        else
            EXPECT_EQ(mode, "-rw-r--r--");
    }
    EXPECT_GT(seen, 0);
}

// How the packaged program is linked, as readelf shows it.
struct ElfCase {
    const char* what;
    const char* readelf_option;
    const char* text;
    bool present;
};

TEST_F(Package, ProgramIsHardenedAndStripped) {
    const fs::path deb = make_package();
    ASSERT_FALSE(deb.empty());
    const fs::path root = dir_.path() / "unpacked";
    const CommandResult unpacked = run_command({"dpkg-deb", "-x", deb.string(), root.string()});
    ASSERT_EQ(unpacked.status, 0) << unpacked.err;
    const std::string program = (root / "usr/bin/tarven").string();

    const ElfCase cases[] = {
        {"a position-independent executable", "--file-header", "DYN (Position-Independent Executable", true},
        {"marked PIE", "--dynamic", "PIE", true},
        {"relocations read-only after start", "--program-headers", "GNU_RELRO", true},
        {"every symbol bound at start", "--dynamic", "BIND_NOW", true},
        {"no segment both writable and executable", "--program-headers", " RWE ", false},
        {"the stack protector", "--dyn-syms", "__stack_chk_fail@", true},
        {"no symbol table", "--section-headers", " .symtab ", false},
        {"no debugging information", "--section-headers", " .debug_", false},
        {"no compiler comment", "--section-headers", " .comment ", false},
    };
    for (const ElfCase& c : cases) {
        SCOPED_TRACE(c.what);
        const CommandResult r = run_command({"readelf", "--wide", c.readelf_option, program});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.find(c.text) != std::string::npos, c.present) << c.text << "\n" << r.out;
    }

    // Fortified libc calls: checked variants such as __snprintf_chk.
    const CommandResult symbols = run_command({"readelf", "--wide", "--dyn-syms", program});
    ASSERT_EQ(symbols.status, 0) << symbols.err;
    std::istringstream lines(symbols.out);
    std::vector<std::string> fortified;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t at = line.find("_chk@");
        if (at != std::string::npos && line.find("__stack_chk_fail@") == std::string::npos)
            fortified.push_back(line.substr(line.rfind(' ', at) + 1));
    }
    EXPECT_EQ(!fortified.empty(), kFortified) << testing::PrintToString(fortified);
}

// The copyright and the licence read the same in every place that states them.
TEST(Licence, LicenceFileVersionManualAndPackageAgree) {
    const std::string licence = read_file(kSourceDir / "LICENSE");
    ASSERT_EQ(first_line(licence), "MIT License");
    // The year and the holder, as LICENSE states them.
    const std::string notice = "\nCopyright (c) ";
    const std::size_t at = licence.find(notice);
    ASSERT_NE(at, std::string::npos);
    const std::string holder = first_line(licence.substr(at + notice.size()));
    EXPECT_NE(holder.find(" the TARVEN Tool maintainers"), std::string::npos) << holder;

    EXPECT_NE(version_text().find("Copyright (C) " + holder + ".\nLicense MIT: "), std::string::npos)
        << version_text();
    const std::string manual = read_file(kSourceDir / "doc/tarven.1");
    EXPECT_NE(manual.find(".SH COPYRIGHT\nCopyright \\(co " + holder + ".\n"), std::string::npos);
    EXPECT_NE(manual.find("License MIT: <https://opensource.org/license/mit>."), std::string::npos);

    // The Debian copyright file gives the same text, in its own layout: one
    // space before each line, and a full stop for an empty one.
    const std::string copyright = read_file(kSourceDir / "packaging/copyright");
    EXPECT_NE(copyright.find("\nFiles: *\nCopyright: " + holder + "\nLicense: Expat\n"), std::string::npos);
    const std::size_t permission = licence.find("Permission is hereby granted");
    ASSERT_NE(permission, std::string::npos);
    std::istringstream body(licence.substr(permission));
    std::string expected;
    for (std::string line; std::getline(body, line);) expected += line.empty() ? " .\n" : " " + line + "\n";
    EXPECT_NE(copyright.find("License: Expat\n" + expected), std::string::npos) << expected;
}

TEST(Licence, ChangelogNamesThisVersion) {
    const CommandResult version = run_command(
        {"dpkg-parsechangelog", "--file", (kSourceDir / "packaging/changelog").string(), "--show-field", "Version"});
    ASSERT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.out, TARVEN_VERSION "\n") << "the changelog has no entry for this version";
}

}  // namespace
}  // namespace tarven::test
