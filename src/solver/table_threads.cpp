// One deal's table spread over threads, an engine each, and the threads and
// memory that a machine gives it.
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "solver/engine_memory.h"
#include "solver/engine_types.h"
#include "solver/searcher.h"
#include "solver/shared_table.h"
#include "solver/table_plan.h"

namespace solver {

namespace {

constexpr std::size_t shared_table_bytes = std::size_t{32} << 20;
constexpr int few_cards = 7;

// The plan under one lock, and a signal for the threads that wait on work
// still under way elsewhere.
struct shared_plan {
    explicit shared_plan(const position& deal) : plan(deal) {}
    table_plan plan;
    std::mutex lock;
    std::condition_variable changed;
};

void take_pieces(engine& e, shared_plan& work) {
    std::unique_lock<std::mutex> held(work.lock);
    int strain = -1;
    while (!work.plan.settled()) {
        table_piece piece;
        if (!work.plan.next(piece, strain)) {
            work.changed.wait(held);
            continue;
        }
        position start = work.plan.start_of(piece);
        held.unlock();
        bool yes = e.ns_at_least(start, piece.threshold);
        held.lock();
        work.plan.answer(piece, yes);
        strain = work.plan.strain_of(piece);
        work.changed.notify_all();
    }
}

}  // namespace

struct table_team::crew {
    crew(int helpers, std::size_t table_bytes) : shared(shared_table_bytes) {
        // Fewer helpers where the memory for all of them cannot be had.
        try {
            for (int i = 0; i < helpers; i++) engines.push_back(std::make_unique<engine>(table_bytes));
        } catch (const std::bad_alloc&) {
        }
        helpers = static_cast<int>(engines.size());
        try {
            for (int i = 0; i < helpers; i++)
                threads.emplace_back([this, i] { serve(*engines[static_cast<std::size_t>(i)]); });
        } catch (...) {
            stop();  // the threads already started, where the system gives no more
            throw;
        }
    }
    ~crew() { stop(); }

    void stop() {
        {
            std::lock_guard<std::mutex> held(lock);
            stopping = true;
        }
        wake.notify_all();
        for (std::thread& t : threads) t.join();
        threads.clear();
    }

    // A helper waits for each deal, takes its pieces, and says when it is
    // through.
    void serve(engine& e) {
        e.share(&shared);
        long seen = 0;
        std::unique_lock<std::mutex> held(lock);
        for (;;) {
            wake.wait(held, [&] { return stopping || deals != seen; });
            if (stopping) return;
            seen = deals;
            shared_plan* work = current;
            held.unlock();
            e.clear();
            take_pieces(e, *work);
            held.lock();
            if (--busy == 0) through.notify_all();
        }
    }

    deal_table table(engine& own, const position& p) {
        shared_plan work(p);
        shared.renew();
        {
            std::lock_guard<std::mutex> held(lock);
            current = &work;
            busy = static_cast<int>(threads.size());
            deals++;
        }
        wake.notify_all();
        own.share(&shared);
        take_pieces(own, work);
        own.share(nullptr);
        std::unique_lock<std::mutex> held(lock);
        through.wait(held, [&] { return busy == 0; });
        return work.plan.table();
    }

    shared_table shared;
    std::vector<std::unique_ptr<engine>> engines;
    std::vector<std::thread> threads;
    std::mutex lock;
    std::condition_variable wake, through;
    shared_plan* current = nullptr;
    long deals = 0;
    int busy = 0;
    bool stopping = false;
};

// Where not even the shared table can be had, the team is the calling
// thread alone.
table_team::table_team(int threads, std::size_t helper_table_bytes) {
    if (threads <= 1) return;
    try {
        crew_ = std::make_unique<crew>(threads - 1, helper_table_bytes);
    } catch (const std::bad_alloc&) {
    }
}

table_team::~table_team() = default;

deal_table table_team::table(engine& own, const position& p) {
    if (crew_ == nullptr) return own.table(p);
    return crew_->table(own, p);
}

deal_table table_on_threads(engine& own, const position& p, int threads, std::size_t helper_table_bytes) {
    if (threads <= 1) return own.table(p);
    table_team team(threads, helper_table_bytes);
    return team.table(own, p);
}

deal_table table_on_threads(engine& own, const position& p) {
    // A deal of a few cards takes less than starting the threads would.
    if (cards_per_hand(p) <= few_cards) return own.table(p);
    int threads = table_threads();
    return table_on_threads(own, p, threads, table_bytes_for_threads(threads));
}

deal_table table_on_threads(const position& p) {
    engine own;
    return table_on_threads(own, p);
}

namespace {

constexpr std::size_t least_helper_table_bytes = std::size_t{32} << 20;

// A quarter of the machine's memory, at most 2 GiB, and no more than half
// of what the process may still take.
std::size_t memory_budget() {
    std::size_t memory = static_cast<std::size_t>(sysconf(_SC_PHYS_PAGES)) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    std::size_t budget = std::min(memory / 4, std::size_t{2} << 30);
    std::size_t available = memory_available();
    if (available != SIZE_MAX) budget = std::min(budget, available / 2);
    return std::max(least_helper_table_bytes, budget);
}

}  // namespace

int table_threads() {
    int cores = 0;
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) cores = CPU_COUNT(&set);
    if (cores <= 0) cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    int fit = static_cast<int>(memory_budget() / least_helper_table_bytes);
    return std::min({cores, fit, 20});
}

std::size_t table_bytes_for_threads(int threads) {
    std::size_t share = memory_budget() / static_cast<std::size_t>(std::max(1, threads));
    return std::clamp(share, least_helper_table_bytes, default_table_bytes);
}

}  // namespace solver
