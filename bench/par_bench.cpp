// The par and the PBN write-back: find_par alone on the 200 reference
// tables (nanoseconds per deal, against the milliseconds of a table);
// ddsolve --par against --table on 40 random full deals; and --pbn on a
// file of 5,000 random games (tags as club programs write them) against
// --table on the same file, both on every core. Each batch's lines go to
// /dev/null; wall time counts.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "deal/board.h"
#include "deal/par.h"
#include "program/batch.h"
#include "random_pbn.h"

namespace {

struct reference_table {
    int tricks[5][4];
    int dealer;
    vulnerability vul;
};

std::vector<reference_table> reference_tables() {
    std::vector<reference_table> tables;
    std::ifstream in(std::string(DD_REFERENCE_DIR) + "/par.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        reference_table table{};
        int board = std::stoi(line.substr(line.find("board=") + 6));
        table.dealer = board_dealer(board);
        table.vul = board_vulnerability(board);
        size_t at = line.find("table=") + 6;
        std::istringstream entries(line.substr(at, line.find(' ', at) - at));
        for (std::string entry; std::getline(entries, entry, ',');)
            table.tricks[std::string("SHDCN").find(entry[0])][std::string("NESW").find(entry[1])] = std::stoi(entry.substr(3));
        tables.push_back(table);
    }
    return tables;
}

void par_of_a_table(benchmark::State& state) {
    const std::vector<reference_table> tables = reference_tables();
    if (tables.empty()) state.SkipWithError("no par.txt");
    size_t next = 0;
    for (auto _ : state) {
        const reference_table& table = tables[next++ % tables.size()];
        par_result par = find_par(table.tricks, table.dealer, table.vul);
        benchmark::DoNotOptimize(par);
    }
}

// n random full games from a fixed seed, each with the tags of a club's
// file, blank lines between them.
std::string random_games_file(int n_games) {
    deal_stream stream{2028};
    std::string path = "/tmp/ddbench_par_" + std::to_string(getpid()) + ".pbn";
    std::FILE* file = std::fopen(path.c_str(), "w");
    std::fputs("% PBN 2.1\n% EXPORT\n\n", file);
    for (int i = 1; i <= n_games; i++)
        std::fprintf(file,
                     "[Event \"club night\"]\n[Site \"here\"]\n[Date \"2027.01.02\"]\n[Board \"%d\"]\n"
                     "[West \"\"]\n[North \"\"]\n[East \"\"]\n[South \"\"]\n[Deal \"%s\"]\n"
                     "[Scoring \"MP\"]\n[Declarer \"S\"]\n[Contract \"4S\"]\n[Result \"10\"]\n\n",
                     i, pbn_deal_value(stream.deal(13, false)).c_str());
    std::fclose(file);
    return path;
}

int all_cores() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

void run_mode(benchmark::State& state, batch_mode mode, int n_games, int jobs) {
    const std::string path = random_games_file(n_games);
    batch_options options;
    options.mode = mode;
    options.jobs = jobs;
    options.times = false;
    options.files = {path};
    std::FILE* out = std::fopen("/dev/null", "w");
    int status = 0;
    for (auto _ : state) status |= run_batch(options, out, stderr);
    std::fclose(out);
    std::remove(path.c_str());
    if (status != 0) state.SkipWithError("a game of the batch was refused");
    state.counters["deals_per_s"] = benchmark::Counter(n_games * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// One thread: on a shared machine the time of a batch on every core varies
// more than the par costs.
void batch_table_40(benchmark::State& state) { run_mode(state, batch_mode::table, 40, 1); }
void batch_par_40(benchmark::State& state) { run_mode(state, batch_mode::par, 40, 1); }
void batch_table_5000_games(benchmark::State& state) { run_mode(state, batch_mode::table, 5000, all_cores()); }
void batch_pbn_5000_games(benchmark::State& state) { run_mode(state, batch_mode::pbn, 5000, all_cores()); }

BENCHMARK(par_of_a_table);
BENCHMARK(batch_table_40)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);
BENCHMARK(batch_par_40)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);
BENCHMARK(batch_table_5000_games)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(batch_pbn_5000_games)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
