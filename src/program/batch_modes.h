// One deal solved in one of ddsolve's modes, as the text of its line.
#pragma once

#include <string>

#include "deal/case_line.h"
#include "program/batch.h"
#include "program/batch_input.h"
#include "solver/solver.h"

// The line of the deal without its time, e.g. "north=7". The report mode
// runs the analyser's search, which lives in globals: one deal at a time in
// the whole program. The other modes use the engine, one per thread.
// threads: for a table, the threads it may spread its 20 results over.
std::string solve_in_mode(batch_mode mode, const case_deal& deal, solver::engine* engine, int threads = 1);

// The line of a --play job: its cards in playing order with what each cost.
std::string play_line(const batch_job& job, solver::engine* engine);
