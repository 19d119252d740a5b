// Batches over threads of their own, one solver each: every worker takes the
// next item not yet taken and writes its result in the item's place, so the
// order and the results do not depend on the threads. The threads and their
// tables are planned as the ddsolve program plans its batch's, from the
// memory the process may have.
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "ddsolve/ddsolve.h"
#include "solver/engine_memory.h"

namespace ddsolve {

namespace {

// cards: the most cards a hand holds in any item, for the tables' size.
template <class Result, class Item, class Solve>
std::vector<Result> run_batch(const std::vector<Item>& items, int threads, int cards, Solve solve) {
    std::vector<Result> results(items.size());
    if (items.empty()) return results;
    int wanted = static_cast<int>(
        std::min<std::size_t>(static_cast<std::size_t>(threads > 0 ? threads : default_threads()), items.size()));
    ::solver::engine_plan plan = ::solver::plan_engines(wanted, ::solver::memory_available());
    const std::size_t table_bytes = std::min(plan.table_bytes, ::solver::table_bytes_for_deal(cards));
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failure_lock;
    auto work = [&] {
        try {
            solver engine(table_bytes);
            for (std::size_t i; (i = next++) < items.size();) results[i] = solve(engine, items[i]);
        } catch (...) {
            std::lock_guard<std::mutex> hold(failure_lock);
            if (!failure) failure = std::current_exception();
            next = items.size();
        }
    };
    std::vector<std::thread> pool;
    try {
        for (int i = 1; i < plan.workers; i++) pool.emplace_back(work);
    } catch (const std::system_error&) {
        // A thread the system refuses is one fewer; this one always works.
    }
    work();
    for (std::thread& t : pool) t.join();
    if (failure) std::rethrow_exception(failure);
    return results;
}

}  // namespace

int default_threads() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

std::vector<tricks_table> tables(const std::vector<deal>& deals, int threads) {
    int cards = 0;
    for (const deal& d : deals) cards = std::max(cards, d.cards_per_hand());
    return run_batch<tricks_table>(deals, threads, cards, [](solver& engine, const deal& d) { return engine.table(d); });
}

std::vector<int> tricks_many(const std::vector<position>& positions, int threads) {
    int cards = 0;
    for (const position& p : positions) cards = std::max(cards, p.tricks_left());
    return run_batch<int>(positions, threads, cards, [](solver& engine, const position& p) { return engine.tricks(p); });
}

}  // namespace ddsolve
