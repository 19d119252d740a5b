// The files of a test: all in a folder of this test process's own under the
// system's temporary folder ($TMPDIR, else /tmp), made at first use and
// removed with all it holds when the process ends, whether its tests passed
// or failed.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace temp_folder_detail {

struct owned_folder {
    std::string path;
    pid_t owner = getpid();  // a death test's child leaves the folder to its parent
    owned_folder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/ddtest-XXXXXX";
        // Open to all: some tests run the programs as an ordinary user.
        if (mkdtemp(pattern.data()) != nullptr && chmod(pattern.c_str(), 0755) == 0) path = pattern;
    }
    ~owned_folder() {
        std::error_code ignored;
        if (!path.empty() && getpid() == owner) std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace temp_folder_detail

inline const std::string& test_folder() {
    static temp_folder_detail::owned_folder folder;
    return folder.path;
}

// A path for a file of the test, in its folder.
inline std::string test_file(const std::string& name) { return test_folder() + "/" + name; }

// A new empty folder inside the test's folder, "" when none can be made.
inline std::string make_test_subfolder(const std::string& prefix) {
    std::string pattern = test_folder() + "/" + prefix + "-XXXXXX";
    return mkdtemp(pattern.data()) != nullptr ? pattern : "";
}
