// A folder of its own for a test, removed with all it holds afterwards.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace tarven::test {

class TempFolder {
public:
    TempFolder() {
        std::string name = (std::filesystem::temp_directory_path() / "tarven-test-XXXXXX").string();
        path_ = ::mkdtemp(name.data());
    }
    ~TempFolder() {
        std::error_code ignored;
        // A test may have taken the write bit away.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // `text` as the file `name`, replacing it or added to its end; its path.
    std::filesystem::path write(const std::string& name, const std::string& text, bool append = false) const {
        const std::filesystem::path p = path_ / name;
        std::ofstream(p, std::ios::binary | (append ? std::ios::app : std::ios::trunc)) << text;
        return p;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The names in the folder (or in its folder `sub`), sorted.
    std::vector<std::string> names(const std::filesystem::path& sub = {}) const {
        std::vector<std::string> found;
        for (const auto& e : std::filesystem::directory_iterator(path_ / sub))
            found.push_back(e.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }

private:
    std::filesystem::path path_;
};

}  // namespace tarven::test
