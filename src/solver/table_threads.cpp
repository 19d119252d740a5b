// One deal's table spread over threads, an engine each, and the threads and
// memory that a machine gives it.
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "solver/engine_types.h"
#include "solver/searcher.h"

namespace solver {

namespace {

// A table's counts in the order the threads take them: strain by strain,
// the leaders as table() has them, so that a count's partner on lead is
// usually known (or under way) when it starts.
constexpr int table_leaders[4] = {1, 3, 2, 0};

struct table_work {
    position deal;
    int n;
    std::atomic<int> next{0};
    std::atomic<int> ns[5][4];

    // The first guess of a count: its leader's partner's count when known,
    // else the estimate.
    int guess(int strain, int leader) const {
        int partner = ns[strain][leader ^ 2].load(std::memory_order_relaxed);
        if (partner >= 0) return partner;
        position q = deal;
        q.trumps = strain;
        q.trick_leader = leader;
        return estimate(q, n);
    }
};

void take_counts(searcher& state, table_work& work) {
    for (int k; (k = work.next.fetch_add(1)) < 20;) {
        int strain = k / 4;
        int leader = table_leaders[k % 4];
        position q = work.deal;
        q.trumps = strain;
        q.trick_leader = leader;
        state.load(q);
        work.ns[strain][leader].store(state.count(work.guess(strain, leader)), std::memory_order_relaxed);
    }
}

}  // namespace

// Each thread keeps its engine's table from count to count, as table()
// does: entries hold in any strain and for any leader.
deal_table table_on_threads(engine& own, const position& p, int threads, std::size_t helper_table_bytes) {
    if (threads <= 1) return own.table(p);
    table_work work;
    work.deal = p;
    work.deal.n_played = 0;
    work.deal.ns_tricks_won = 0;
    work.n = 0;
    for (int s = 0; s < 4; s++) work.n += __builtin_popcount(p.holding[0][s] & rank_bits);
    for (auto& strain : work.ns)
        for (auto& x : strain) x.store(-1);
    std::vector<std::thread> helpers;
    for (int i = 1; i < std::min(threads, 20); i++)
        helpers.emplace_back([&work, helper_table_bytes] {
            engine helper(helper_table_bytes);
            take_counts(*helper.state_, work);
        });
    take_counts(*own.state_, work);
    for (std::thread& t : helpers) t.join();
    deal_table out{};
    for (int strain = 0; strain < 5; strain++)
        for (int leader = 0; leader < 4; leader++) {
            int ns = work.ns[strain][leader].load();
            int declarer = (leader + 3) & 3;
            out.tricks[strain][declarer] = (declarer & 1) == 0 ? ns : work.n - ns;
        }
    return out;
}

deal_table table_on_threads(const position& p) {
    engine own;
    int threads = table_threads();
    return table_on_threads(own, p, threads, table_bytes_for_threads(threads));
}

namespace {

constexpr std::size_t least_table_bytes = std::size_t{32} << 20;

std::size_t memory_budget() {
    std::size_t memory = static_cast<std::size_t>(sysconf(_SC_PHYS_PAGES)) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return std::max(least_table_bytes, std::min(memory / 4, std::size_t{2} << 30));
}

}  // namespace

int table_threads() {
    int cores = 0;
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) cores = CPU_COUNT(&set);
    if (cores <= 0) cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    int fit = static_cast<int>(memory_budget() / least_table_bytes);
    return std::min({cores, fit, 20});
}

std::size_t table_bytes_for_threads(int threads) {
    std::size_t share = memory_budget() / static_cast<std::size_t>(std::max(1, threads));
    return std::clamp(share, least_table_bytes, default_table_bytes);
}

}  // namespace solver
