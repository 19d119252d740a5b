// run.sh as a new user meets it: one line saying what the first build does
// and how long it takes, the compiler's output only when the build fails.
// A stand-in cmake on PATH plays the build, so the test takes no time.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ddsolve_support.h"

namespace {

namespace fs = std::filesystem;

// A copy of run.sh and what it sources, and a cmake that prints chatter and,
// for --build, makes a ddanalyse that says it started (or fails, where
// FAIL_BUILD is set).
std::string prepare_root() {
    const fs::path source = fs::path(DD_TEST_DATA_DIR).parent_path().parent_path();
    const fs::path root = make_test_subfolder("run");
    fs::create_directories(root / "scripts");
    fs::create_directories(root / "stubs");
    fs::copy_file(source / "run.sh", root / "run.sh");
    fs::copy_file(source / "scripts" / "packages.sh", root / "scripts" / "packages.sh");
    std::ofstream(root / "stubs" / "cmake") << "#!/bin/sh\n"
                                               "echo \"compiler chatter: $*\"\n"
                                               "[ -n \"$FAIL_BUILD\" ] && { echo 'error: it broke'; exit 1; }\n"
                                               "if [ \"$1\" = --build ]; then\n"
                                               "  printf '#!/bin/sh\\necho analyser started\\n' >\"$2/ddanalyse\"\n"
                                               "  chmod +x \"$2/ddanalyse\"\n"
                                               "fi\n";
    chmod((root / "stubs" / "cmake").c_str(), 0755);
    return root.string();
}

struct script_run {
    std::string out;
    std::string err;
    int status;
};

script_run run_script(const std::string& root, const std::string& environment) {
    const std::string err = root + "/err.txt";
    // The build folder and jobs of a test.sh around the tests are not this run's.
    run_result run = run_command("env -u BUILD_DIR -u JOBS " + environment + " PATH='" + root + "/stubs':\"$PATH\" '" + root + "/run.sh' 2>'" + err +
                                 "' </dev/null");
    return {run.out, read_whole_file(err), run.status};
}

TEST(RunScript, SaysWhatTheFirstBuildDoesAndShowsTheCompilerOnlyOnFailure) {
    const std::string root = prepare_root();
    script_run first = run_script(root, "");
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.out, "analyser started\n");
    ASSERT_EQ(lines_of(first.err).size(), 1u) << first.err;
    EXPECT_EQ(first.err.rfind("Building ddanalyse in " + root + "/build (the first build takes up to a minute)...", 0),
              0u)
        << first.err;

    // Built already: no line, straight to the analyser.
    script_run again = run_script(root, "");
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, "analyser started\n");
    EXPECT_EQ(again.err, "");

    std::filesystem::remove_all(root + "/build");
    script_run failed = run_script(root, "FAIL_BUILD=1");
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.out, "");
    EXPECT_NE(failed.err.find("Building ddanalyse in "), std::string::npos) << failed.err;
    EXPECT_NE(failed.err.find("error: it broke"), std::string::npos) << failed.err;
    EXPECT_NE(failed.err.find("The build failed"), std::string::npos) << failed.err;
}

}  // namespace
