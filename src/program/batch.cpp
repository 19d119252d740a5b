// The batch runs in a pipeline: the main thread reads the inputs into jobs,
// the workers solve them, and whichever worker finishes the oldest job
// writes every line that is then due, so the output keeps the input's order
// whatever the number of threads.
#include "program/batch.h"

#include <sched.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "program/batch_input.h"
#include "program/batch_modes.h"

namespace {

// The cores this process may run on (a container or taskset may give fewer
// than the machine has).
int cores_available() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// Each worker's engine keeps its table from deal to deal (its entries hold
// for any deal); together they stay within a budget fit for a small machine.
std::size_t table_bytes_per_worker(int workers) {
    const std::size_t budget = std::size_t{2} << 30;
    const std::size_t least = std::size_t{32} << 20;
    return std::max(least, std::min(solver::default_table_bytes, budget / static_cast<std::size_t>(workers)));
}

int worker_count(const batch_options& options) {
    if (options.mode == batch_mode::report) return 1;
    if (options.jobs > 0) return options.jobs;
    return cores_available();
}

class pipeline {
public:
    pipeline(const batch_options& options, std::FILE* out)
        : options_(options), out_(out), workers_(worker_count(options)) {
        for (int i = 0; i < workers_; i++) threads_.emplace_back([this] { work(); });
    }

    // Waits while too many lines are not yet written, so memory stays small
    // behind a slow deal.
    void add(const batch_job& job) {
        std::unique_lock<std::mutex> lock(mutex_);
        room_.wait(lock, [this] { return next_seq_ - next_to_write_ < 64 * static_cast<long>(workers_); });
        queue_.push_back({next_seq_++, job});
        ready_.notify_one();
    }

    // Returns whether every job was a deal.
    bool finish() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            reading_done_ = true;
        }
        ready_.notify_all();
        for (std::thread& t : threads_) t.join();
        return all_good_;
    }

private:
    struct queued {
        long seq;
        batch_job job;
    };

    std::string solve(const batch_job& job, std::unique_ptr<solver::engine>* engine) {
        if (job.error != nullptr) return error_line(job) + "\n";
        if (options_.mode != batch_mode::report && *engine == nullptr)
            *engine = std::make_unique<solver::engine>(table_bytes_per_worker(workers_));
        auto start = std::chrono::steady_clock::now();
        std::string line = options_.mode == batch_mode::play ? play_line(job, engine->get())
                                                             : solve_in_mode(options_.mode, job.deal, engine->get());
        auto stop = std::chrono::steady_clock::now();
        if (options_.times)
            line += " ms=" + std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(stop - start).count());
        return line + "\n";
    }

    void work() {
        std::unique_ptr<solver::engine> engine;
        for (;;) {
            queued next{};
            {
                std::unique_lock<std::mutex> lock(mutex_);
                ready_.wait(lock, [this] { return !queue_.empty() || reading_done_; });
                if (queue_.empty()) return;
                next = queue_.front();
                queue_.pop_front();
            }
            std::string line = solve(next.job, &engine);
            std::lock_guard<std::mutex> lock(mutex_);
            if (next.job.error != nullptr) all_good_ = false;
            finished_[next.seq] = std::move(line);
            bool wrote = false;
            for (auto due = finished_.find(next_to_write_); due != finished_.end(); due = finished_.find(next_to_write_)) {
                std::fputs(due->second.c_str(), out_);
                finished_.erase(due);
                next_to_write_++;
                wrote = true;
            }
            if (wrote) {
                std::fflush(out_);
                room_.notify_one();
            }
        }
    }

    const batch_options& options_;
    std::FILE* out_;
    const int workers_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable ready_;  // a job is queued, or reading is done
    std::condition_variable room_;   // lines were written
    std::deque<queued> queue_;
    std::map<long, std::string> finished_;
    long next_seq_ = 0;
    long next_to_write_ = 0;
    bool reading_done_ = false;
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

// Feeds one input to the pipeline; false when it could not be read.
bool read_input(const std::string& name, const batch_options& options, pipeline* jobs, std::FILE* err) {
    int problem = 0;
    std::FILE* in = open_input(name, &problem);
    if (in == nullptr) {
        std::fprintf(err, "ddsolve: cannot read %s: %s\n", name.c_str(), std::strerror(problem));
        return false;
    }
    batch_input input(options, options.files.size() > 1 ? &name : nullptr);
    int problem_reading = input.read_all(fileno(in), [jobs](const batch_job& job) { jobs->add(job); });
    bool good = problem_reading == 0;
    if (!good) std::fprintf(err, "ddsolve: cannot read %s: %s\n", name.c_str(), std::strerror(problem_reading));
    if (input.unclosed_commentary() != 0)
        std::fprintf(err, "ddsolve: %s: the commentary opened on line %d is not closed: the rest of the input was passed over\n",
                     name.c_str(), input.unclosed_commentary());
    if (in != stdin) std::fclose(in);
    return good;
}

}  // namespace

int run_batch(const batch_options& options, std::FILE* out, std::FILE* err) {
    std::vector<std::string> files = options.files;
    if (files.empty()) files.push_back("-");
    pipeline jobs(options, out);
    bool inputs_good = true;
    for (const std::string& name : files)
        if (!read_input(name, options, &jobs, err)) inputs_good = false;
    bool deals_good = jobs.finish();
    return inputs_good && deals_good ? 0 : 1;
}
