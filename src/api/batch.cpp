// Batches over threads of their own, one solver each: every worker takes the
// next item not yet taken and writes its result in the item's place, so the
// order and the results do not depend on the threads.
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

#include "ddsolve/ddsolve.h"

namespace ddsolve {

namespace {

// Together the workers' tables stay within a budget fit for a small machine,
// as in the ddsolve program's batches.
std::size_t table_bytes_for(int workers) {
    const std::size_t budget = std::size_t{2} << 30;
    const std::size_t least = std::size_t{32} << 20;
    return std::max(least, std::min(default_table_bytes, budget / static_cast<std::size_t>(workers)));
}

template <class Result, class Item, class Solve>
std::vector<Result> run_batch(const std::vector<Item>& items, int threads, Solve solve) {
    std::vector<Result> results(items.size());
    int workers = threads > 0 ? threads : default_threads();
    workers = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(workers), items.size()));
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failure_lock;
    auto work = [&] {
        try {
            solver engine(table_bytes_for(workers));
            for (std::size_t i; (i = next++) < items.size();) results[i] = solve(engine, items[i]);
        } catch (...) {
            std::lock_guard<std::mutex> hold(failure_lock);
            if (!failure) failure = std::current_exception();
            next = items.size();
        }
    };
    std::vector<std::thread> pool;
    for (int i = 1; i < workers; i++) pool.emplace_back(work);
    if (workers > 0) work();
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
    return run_batch<tricks_table>(deals, threads, [](solver& engine, const deal& d) { return engine.table(d); });
}

std::vector<int> tricks_many(const std::vector<position>& positions, int threads) {
    return run_batch<int>(positions, threads, [](solver& engine, const position& p) { return engine.tricks(p); });
}

}  // namespace ddsolve
