// The memory of a batch's engines: their tables sized for the deals and for
// what the process may really have, so that a batch never runs out of it.
#pragma once

#include <cstddef>
#include <string>

namespace solver {

// The bytes the process may still take: the least of what its address-space
// limit leaves, what its cgroup's memory limit leaves, and the memory the
// system has available; SIZE_MAX where none of them is known.
std::size_t memory_available();

// What the memory limits of the cgroups named in self_file (as in
// /proc/self/cgroup, version 2 or the memory controller of version 1) leave,
// with the hierarchies mounted at mounts (as /sys/fs/cgroup, version 1's
// in its memory/); each cgroup's limit counts, and those above it up to the
// mount's top. SIZE_MAX where none is set.
std::size_t cgroup_memory_left(const std::string& self_file, const std::string& mounts);

// Enough of a table for a deal of this many cards per hand: 4 MiB up to ten
// cards, four times as much for each card beyond, 256 MiB at thirteen.
std::size_t table_bytes_for_deal(int cards_per_hand);

// The least table an engine is made with; below it a batch gives up.
constexpr std::size_t least_table_bytes = std::size_t{4} << 20;

struct engine_plan {
    int workers;              // threads, each with an engine of its own
    std::size_t table_bytes;  // the most one engine's table may take
};

// Threads and their tables' bound within a quarter less than the memory
// available and at most 2 GiB of tables together: fewer threads where each
// could not have the least table and its stack, and never fewer than one.
// The tables are allocated as the threads need them, so the plan bounds
// what they take without taking it.
engine_plan plan_engines(int workers_wanted, std::size_t available);

}  // namespace solver
