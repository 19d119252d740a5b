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
// --par and --pbn take the job's dealer and vulnerability; --pbn gives the
// game's text with its results.
std::string solve_in_mode(batch_mode mode, const batch_job& job, solver::engine* engine, int threads = 1);
