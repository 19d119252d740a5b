// The batch runs in a pipeline: the main thread reads the inputs into jobs,
// the workers solve them, and whichever worker finishes the oldest job
// writes every line that is then due, so the output keeps the input's order
// whatever the number of threads.
#include "program/batch.h"

#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "program/batch_input.h"
#include "program/batch_modes.h"
#include "program/batch_progress.h"
#include "solver/engine_memory.h"

namespace {

// The cores this process may run on (a container or taskset may give fewer
// than the machine has).
int cores_available() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// The modes whose deal is the 20 results, which idle workers can share.
bool takes_table(batch_mode mode) { return mode == batch_mode::table || mode == batch_mode::par || mode == batch_mode::pbn; }

int worker_count(const batch_options& options) {
    if (options.mode == batch_mode::report) return 1;
    if (options.jobs > 0) return options.jobs;
    return cores_available();
}

void report_memory_failure(std::FILE* err) {
    std::fprintf(err, "ddsolve: not enough memory for even one engine (its least table takes %zu MiB)\n",
                 solver::least_table_bytes >> 20);
}

// A worker's engine, made again with a larger table when a larger deal
// comes, within the bound of the plan; where memory is short, a smaller
// table than wanted, and the engine it has when none larger can be had.
struct sized_engine {
    std::unique_ptr<solver::engine> engine;
    std::size_t bytes = 0;

    // False when not even the least table can be had.
    bool fit(std::size_t wanted) {
        for (std::size_t tried = wanted; tried > bytes && tried >= solver::least_table_bytes; tried /= 2) {
            try {
                engine = std::make_unique<solver::engine>(tried);
                bytes = tried;
                return true;
            } catch (const std::bad_alloc&) {
            }
        }
        return engine != nullptr;
    }
};

class pipeline {
public:
    // err takes --pbn's errors.
    pipeline(const batch_options& options, std::FILE* out, std::FILE* err, batch_progress* progress)
        : options_(options), out_(out), err_(err), progress_(progress) {
        solver::engine_plan plan = solver::plan_engines(worker_count(options), solver::memory_available());
        table_bytes_ = plan.table_bytes;
        // A thread the system refuses is one fewer; none at all is a failure.
        std::lock_guard<std::mutex> lock(mutex_);
        try {
            for (int i = 0; i < plan.workers; i++) {
                threads_.emplace_back([this] { work(); });
                workers_++;
            }
        } catch (const std::system_error&) {
        }
        if (workers_ == 0) failure_ = failure::no_thread;
    }

    // Where reading ends early by an exception, the workers stop first.
    ~pipeline() {
        bool running = false;
        for (std::thread& t : threads_) running = running || t.joinable();
        if (!running) return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop(failure::memory);
        }
        for (std::thread& t : threads_)
            if (t.joinable()) t.join();
    }

    // Waits while too many lines are not yet written, so memory stays small
    // behind a slow deal. False once the batch has stopped.
    bool add(const batch_job& job) {
        std::unique_lock<std::mutex> lock(mutex_);
        room_.wait(lock, [this] {
            return failure_ != failure::none || next_seq_ - next_to_write_ < 64 * static_cast<long>(workers_);
        });
        if (failure_ != failure::none) return false;
        queue_.push_back({next_seq_++, job});
        ready_.notify_one();
        return true;
    }

    // Returns whether every job was a deal and every line written; names on
    // err what stopped the batch.
    bool finish(std::FILE* err) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            reading_done_ = true;
        }
        ready_.notify_all();
        for (std::thread& t : threads_) t.join();
        if (progress_ != nullptr) progress_->erase();
        if (failure_ == failure::none && std::fflush(out_) != 0) stop(failure::output);
        switch (failure_) {
        case failure::none: return all_good_;
        case failure::output:
            std::fprintf(err, "ddsolve: cannot write standard output: %s\n",
                         std::strerror(output_error_ != 0 ? output_error_ : EIO));
            break;
        case failure::memory: report_memory_failure(err); break;
        case failure::no_thread: std::fprintf(err, "ddsolve: not enough memory to start a thread\n"); break;
        }
        return false;
    }

private:
    struct queued {
        long seq;
        batch_job job;
    };
    enum class failure { none, output, memory, no_thread };

    // What a job writes to the output and to standard error.
    struct written {
        std::string out;
        std::string err;
    };

    written solve(const batch_job& job, solver::engine* engine, int threads) {
        // --pbn writes a game it cannot solve as it came, the error aside.
        bool pbn = options_.mode == batch_mode::pbn;
        if (job.error != nullptr) {
            std::string error = error_line(job) + "\n";
            return pbn ? written{job.text, "ddsolve: " + error} : written{error, {}};
        }
        if (job.text_only) return {job.text, {}};
        auto start = std::chrono::steady_clock::now();
        std::string line = solve_in_mode(options_.mode, job, engine, threads);
        if (pbn) return {line, {}};
        auto stop = std::chrono::steady_clock::now();
        if (options_.times)
            line += " ms=" + std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(stop - start).count());
        return {line + "\n", {}};
    }

    // Under the lock.
    void stop(failure why) {
        if (failure_ == failure::none) failure_ = why;
        if (why == failure::output && output_error_ == 0) output_error_ = errno;
        ready_.notify_all();
        room_.notify_all();
    }

    // The lines now due, in order; under the lock.
    void write_due() {
        bool wrote = false;
        for (auto due = finished_.find(next_to_write_); due != finished_.end(); due = finished_.find(next_to_write_)) {
            const written& lines = due->second;
            if (std::fwrite(lines.out.data(), 1, lines.out.size(), out_) != lines.out.size()) return stop(failure::output);
            if (!lines.err.empty()) std::fputs(lines.err.c_str(), err_);
            finished_.erase(due);
            next_to_write_++;
            wrote = true;
        }
        if (!wrote) return;
        if (std::fflush(out_) != 0) return stop(failure::output);
        if (progress_ != nullptr) progress_->show(next_to_write_);
        room_.notify_one();
    }

    // Memory that runs out anywhere in a worker stops the batch, as one
    // that cannot be had for an engine does. The last worker to end with a
    // job still queued (given back by one without memory) stops it too.
    void work() {
        try {
            solve_jobs();
        } catch (const std::bad_alloc&) {
            std::lock_guard<std::mutex> lock(mutex_);
            stop(failure::memory);
        }
        std::lock_guard<std::mutex> lock(mutex_);
        if (--workers_ == 0 && !queue_.empty()) stop(failure::memory);
    }

    void solve_jobs() {
        sized_engine engine;
        for (;;) {
            queued next{};
            int spare = 0;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                ready_.wait(lock, [this] { return !queue_.empty() || reading_done_ || failure_ != failure::none; });
                if (queue_.empty() || failure_ != failure::none) return;
                next = queue_.front();
                queue_.pop_front();
                // A table with no deal waiting behind it spreads over the
                // workers that are idle (one deal, or the last of a batch).
                busy_++;
                if (takes_table(options_.mode) && queue_.empty()) spare = workers_ - busy_ - lent_;
                lent_ += spare;
            }
            bool engine_needed = next.job.error == nullptr && !next.job.text_only && options_.mode != batch_mode::report;
            if (engine_needed && !engine.fit(std::min(table_bytes_, solver::table_bytes_for_deal(next.job.deal.n_cards)))) {
                // This thread gives its job to the others and ends.
                std::lock_guard<std::mutex> lock(mutex_);
                busy_--;
                lent_ -= spare;
                queue_.push_front(next);
                ready_.notify_one();
                return;
            }
            written line = solve(next.job, engine.engine.get(), 1 + spare);
            std::lock_guard<std::mutex> lock(mutex_);
            busy_--;
            lent_ -= spare;
            if (next.job.error != nullptr) all_good_ = false;
            finished_[next.seq] = std::move(line);
            write_due();
        }
    }

    const batch_options& options_;
    std::FILE* out_;
    std::FILE* err_;
    batch_progress* progress_;
    std::size_t table_bytes_ = 0;
    int workers_ = 0;
    failure failure_ = failure::none;
    int output_error_ = 0;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable ready_;  // a job is queued, or reading is done
    std::condition_variable room_;   // lines were written
    std::deque<queued> queue_;
    std::map<long, written> finished_;
    long next_seq_ = 0;
    long next_to_write_ = 0;
    bool reading_done_ = false;
    int busy_ = 0;  // workers solving a deal
    int lent_ = 0;  // idle workers' cores lent to a table's threads
    bool all_good_ = true;
};

// The input opened for reading, or nullptr with the reason in *problem: a
// directory opens like a file but gives no lines.
std::FILE* open_input(const std::string& name, int* problem) {
    if (name == "-") return stdin;
    std::FILE* in = std::fopen(name.c_str(), "r");
    if (in == nullptr) {
        *problem = errno;
        return nullptr;
    }
    struct stat info {};
    *problem = fstat(fileno(in), &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
    if (*problem == 0) return in;
    std::fclose(in);
    return nullptr;
}

// Feeds the jobs of one input to take until it returns false; false when
// the input could not be read (named on err, where err is given).
template <class take_job>
bool read_input(const std::string& name, const batch_options& options, take_job take, std::FILE* err) {
    int problem = 0;
    std::FILE* in = open_input(name, &problem);
    if (in == nullptr) {
        if (err != nullptr) std::fprintf(err, "ddsolve: cannot read %s: %s\n", name.c_str(), std::strerror(problem));
        return false;
    }
    batch_input input(options, options.files.size() > 1 ? &name : nullptr);
    // Reading stops where the batch has stopped (its output failed, or its memory).
    struct stopped {};
    int problem_reading = 0;
    try {
        problem_reading = input.read_all(fileno(in), [&take](const batch_job& job) {
            if (!take(job)) throw stopped{};
        });
    } catch (const stopped&) {
        err = nullptr;
    }
    bool good = problem_reading == 0;
    if (!good && err != nullptr)
        std::fprintf(err, "ddsolve: cannot read %s: %s\n", name.c_str(), std::strerror(problem_reading));
    if (input.unclosed_commentary() != 0 && err != nullptr)
        std::fprintf(err, "ddsolve: %s: the commentary opened on line %d is not closed: the rest of the input was passed over\n",
                     name.c_str(), input.unclosed_commentary());
    if (in != stdin) std::fclose(in);
    return good;
}

// The lines the inputs will give, where every one is a regular file that
// can be read again; -1 otherwise.
long count_lines_due(const std::vector<std::string>& files, const batch_options& options) {
    long lines = 0;
    for (const std::string& name : files) {
        struct stat info {};
        if (name == "-" || stat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
        read_input(name, options, [&lines](const batch_job&) { return ++lines > 0; }, nullptr);
    }
    return lines;
}

}  // namespace

int run_batch(const batch_options& options, std::FILE* out, std::FILE* err) {
    std::vector<std::string> files = options.files;
    if (files.empty()) files.push_back("-");
    std::unique_ptr<batch_progress> progress;
    if (options.progress == 1 || (options.progress == -1 && isatty(fileno(err)) != 0))
        progress = std::make_unique<batch_progress>(err, count_lines_due(files, options));
    if (progress != nullptr) err = progress->messages();
    bool inputs_good = true;
    bool deals_good;
    try {
        pipeline jobs(options, out, err, progress.get());
        bool going = true;
        auto add = [&jobs, &going](const batch_job& job) { return going = going && jobs.add(job); };
        for (std::size_t i = 0; i < files.size() && going; i++)
            if (!read_input(files[i], options, add, err)) inputs_good = false;
        deals_good = jobs.finish(err);
    } catch (const std::bad_alloc&) {
        report_memory_failure(err);
        return 1;
    }
    return inputs_good && deals_good ? 0 : 1;
}
