#!/usr/bin/env python3
"""The Python module against the programs on this machine: the 100 full
deals' tables as one batch on every core, ddsolve.tables() against
`ddsolve --table -j <cores>` (a process each run, as a user runs it), taken
in turns; and the cost of one table call from Python over the same call in
C++ (ddbench's library_table_one_card, a deal of one card a hand, so that
the search costs almost nothing).

    python3 bench/python_bench.py [BUILD_DIR] [RUNS]
"""

import json
import os
import resource
import statistics
import subprocess
import sys
import time

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
sys.path.insert(0, os.path.join(build, "python"))
import ddsolve  # noqa: E402

data = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data", "reference", "dd_full.txt")
with open(data, encoding="ascii") as lines:
    deals = [ddsolve.Deal.from_hands(*line.split("|")[0].split()[4:8]) for line in lines if "|" in line]
cores = ddsolve.default_threads()


def wall(run):
    start = time.perf_counter()
    run()
    return time.perf_counter() - start


def cpu():
    """CPU seconds of this process and its finished children."""
    return sum(getattr(resource.getrusage(who), field) for who in (resource.RUSAGE_SELF, resource.RUSAGE_CHILDREN)
               for field in ("ru_utime", "ru_stime"))


def timed(run):
    start = cpu()
    seconds = wall(run)
    return seconds, cpu() - start


def program():
    subprocess.run([os.path.join(build, "ddsolve"), "--table", "--no-time", "-j", str(cores), data],
                   stdout=subprocess.DEVNULL, check=True)


times = {"ddsolve --table -j": [], "ddsolve.tables()": []}
for _ in range(runs):
    times["ddsolve --table -j"].append(timed(program))
    times["ddsolve.tables()"].append(timed(lambda: ddsolve.tables(deals)))
print("100 full-deal tables on %d threads, %d runs each, in turns:" % (cores, runs))
for name, runs_of in times.items():
    seconds = [w for w, _ in runs_of]
    print("  %-20s wall median %.3f s, best %.3f s; CPU median %.2f s"
          % (name, statistics.median(seconds), min(seconds), statistics.median(c for _, c in runs_of)))
medians = [statistics.median(w for w, _ in times[name]) for name in ("ddsolve.tables()", "ddsolve --table -j")]
print("  Python / program: %.3f (wall medians)" % (medians[0] / medians[1]))

one_card = ddsolve.Deal.from_pbn("N:A... K... Q... J...")
calls = 100000
per_call = min(wall(lambda: [ddsolve.table(one_card) for _ in range(calls)]) for _ in range(3)) / calls
done = subprocess.run([os.path.join(build, "ddbench"), "--benchmark_filter=library_table_one_card$",
                       "--benchmark_format=json", "--benchmark_repetitions=3"],
                      capture_output=True, text=True, check=True)
cxx = min(b["real_time"] for b in json.loads(done.stdout)["benchmarks"] if b["run_type"] == "iteration")
cxx_s = cxx * {"ns": 1e-9, "us": 1e-6, "ms": 1e-3}[json.loads(done.stdout)["benchmarks"][0]["time_unit"]]
print("One table call, a deal of one card a hand: Python %.2f us, C++ %.2f us, overhead %.2f us"
      % (per_call * 1e6, cxx_s * 1e6, (per_call - cxx_s) * 1e6))
