// Runs a part of a test as an ordinary user. The file-system cases of the
// deal file hinge on permissions, which root passes by; where the tests run as
// root, that part runs in a forked child that has dropped to the user nobody.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

namespace ordinary_user {

constexpr uid_t nobody = 65534;
// Exit status of a child that could not drop root.
constexpr int cannot_drop = 201;

// The user the child runs as: nobody under root, else the user running.
inline uid_t uid() { return geteuid() == 0 ? nobody : geteuid(); }
inline gid_t gid() { return geteuid() == 0 ? static_cast<gid_t>(nobody) : getegid(); }

// Gives a path set up by the test to that user.
inline bool own(const std::string& path) { return lchown(path.c_str(), uid(), gid()) == 0; }

// True once this process can no longer act as root.
inline bool drop_root() {
    if (geteuid() != 0) return true;
    if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0) return false;
    return geteuid() != 0 && setuid(0) != 0;
}

// Runs code (returning an int of 0 to 200) in a child as the ordinary user;
// gives its exit status, cannot_drop when dropping root failed, or 128 plus
// the signal that ended it. A child that hangs is ended after ten seconds.
template <typename F>
int run(F code) {
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (!drop_root()) _exit(cannot_drop);
        alarm(10);
        _exit(code());
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

}  // namespace ordinary_user
