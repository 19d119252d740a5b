#include "solver/engine_memory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "solver/solver.h"

namespace solver {

namespace {

constexpr std::size_t mib = std::size_t{1} << 20;
constexpr std::size_t unknown = SIZE_MAX;
// A thread's stack and the rest a thread takes beside its engine's table.
constexpr std::size_t thread_overhead = 16 * mib;
constexpr std::size_t tables_budget = std::size_t{2} << 30;

// What the address-space limit leaves beside the address space in use.
std::size_t address_space_left() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return unknown;
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    if (!(statm >> pages)) return unknown;
    std::size_t used = pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return limit.rlim_cur > used ? limit.rlim_cur - used : 0;
}

// A number in a cgroup's file, or unknown ("max", or no such file).
std::size_t cgroup_number(const std::string& path) {
    std::ifstream file(path);
    std::string text;
    if (!(file >> text) || text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return unknown;
    return std::stoull(text);
}

// What the memory limits of the process's cgroup and of those above it
// leave, in the hierarchy mounted at root: from the cgroup's path up to the
// mount's own top, which a container shows as its cgroup.
std::size_t memory_left_below(const std::string& root, std::string path, const char* limit, const char* usage) {
    std::size_t least = unknown;
    for (;; path.resize(path.rfind('/'))) {
        const std::string dir = root + path;
        std::size_t max = cgroup_number(dir + "/" + limit);
        std::size_t current = cgroup_number(dir + "/" + usage);
        if (max != unknown && current != unknown) least = std::min(least, max > current ? max - current : 0);
        if (path.empty() || path[0] != '/') return least;
    }
}

}  // namespace

std::size_t cgroup_memory_left(const std::string& self_file, const std::string& mounts) {
    std::ifstream self(self_file);
    std::size_t least = unknown;
    for (std::string line; std::getline(self, line);) {
        if (line.rfind("0::", 0) == 0)
            least = std::min(least, memory_left_below(mounts, line.substr(3), "memory.max", "memory.current"));
        std::size_t at = line.find(":memory:");
        if (at != std::string::npos)
            least = std::min(least, memory_left_below(mounts + "/memory", line.substr(at + 8),
                                                      "memory.limit_in_bytes", "memory.usage_in_bytes"));
    }
    return least;
}

namespace {

std::size_t system_memory_available() {
    std::ifstream meminfo("/proc/meminfo");
    std::string name;
    std::size_t kib = 0;
    std::string unit;
    while (meminfo >> name >> kib >> unit)
        if (name == "MemAvailable:") return kib * 1024;
    return unknown;
}

}  // namespace

std::size_t memory_available() {
    return std::min(
        {address_space_left(), cgroup_memory_left("/proc/self/cgroup", "/sys/fs/cgroup"), system_memory_available()});
}

std::size_t table_bytes_for_deal(int cards_per_hand) {
    int beyond_ten = std::clamp(cards_per_hand - 10, 0, 3);
    return std::min(default_table_bytes, least_table_bytes << (2 * beyond_ten));
}

engine_plan plan_engines(int workers_wanted, std::size_t available) {
    std::size_t usable = available == unknown ? unknown : available - available / 4;
    std::size_t most = std::min(usable / (thread_overhead + least_table_bytes), tables_budget / least_table_bytes);
    std::size_t n = std::min(static_cast<std::size_t>(std::max(1, workers_wanted)), std::max<std::size_t>(1, most));
    int workers = static_cast<int>(n);
    std::size_t share = usable / n > thread_overhead ? usable / n - thread_overhead : 0;
    std::size_t bytes = std::min({default_table_bytes, tables_budget / n, share});
    return {workers, std::max(bytes, least_table_bytes)};
}

}  // namespace solver
