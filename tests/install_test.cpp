// The install rules: the programs and their manual pages under a prefix.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "temp_folder.h"

namespace {

// A file that cannot be opened reads as empty text, so a missing page or version output shows up
// as a failed comparison in the test.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Install, PutsTheProgramsAndTheirManualPagesUnderThePrefix) {
    // An empty prefix would make the paths built below relative to the working directory, so the
    // test stops here.
    const std::filesystem::path prefix = make_test_subfolder("install");
    ASSERT_FALSE(prefix.empty());
    // The shell opens the log before the install starts, so the prefix folder must already exist.
    // Both output streams go there for the failure message to quote.
    const std::string command = std::string("'") + DD_CMAKE_COMMAND + "' --install '" + DD_BUILD_DIR + "' --prefix '" +
                                prefix.string() + "' >'" + (prefix / "log").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << read_file(prefix / "log");

    for (const char* program : {"ddanalyse", "ddsolve", "ddexplore"}) {
        SCOPED_TRACE(program);
        const std::filesystem::path binary = prefix / "bin" / program;
        struct stat info {};
        ASSERT_EQ(stat(binary.c_str(), &info), 0);
        EXPECT_TRUE(info.st_mode & S_IXUSR);
        const std::string version = binary.string() + " --version >'" + (prefix / "version").string() + "'";
        EXPECT_EQ(std::system(version.c_str()), 0);
        EXPECT_EQ(read_file(prefix / "version"), std::string(program) + " " + DD_VERSION + "\n");

        const std::filesystem::path page = prefix / "share" / "man" / "man1" / (std::string(program) + ".1");
        const std::string text = read_file(page);
        std::string upper = program;
        // Works because the three names hold only lower-case letters: ddsolve becomes DDSOLVE,
        // while a digit or hyphen would turn into another character.
        for (char& ch : upper) ch = static_cast<char>(ch - 'a' + 'A');
        // Searching backwards from position 0 can match only at the start, so the page must begin
        // with this header.
        EXPECT_EQ(text.rfind(".TH " + upper + " 1 ", 0), 0u) << page;
        // Every option the program takes is described in its page.
        for (const char* option : {"\\-\\-help", "\\-\\-version"}) EXPECT_NE(text.find(option), std::string::npos) << option;
        if (std::system("command -v groff >/dev/null 2>&1") == 0) {
            // Warnings alone need not change the exit status, so the error output must be empty as
            // well.
            const std::string check = "groff -man -ww -z '" + page.string() + "' 2>'" + (prefix / "warnings").string() + "'";
            EXPECT_EQ(std::system(check.c_str()), 0);
            EXPECT_EQ(read_file(prefix / "warnings"), "");
        }
    }
    // A failed ASSERT returns before this and leaves the folder with its log; failed EXPECTs still
    // reach it.
    std::filesystem::remove_all(prefix);
}

}  // namespace
