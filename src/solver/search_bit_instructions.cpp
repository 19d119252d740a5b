// The search compiled for x86-64 processors with popcount, the bit scans,
// BMI2 and SSSE3, used where the processor running it has them. Everything
// the search includes from the library comes first, outside the target, so
// that only the search's own functions are built for it.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "solver/engine_types.h"
#include "solver/searcher.h"

// With g++ only: clang 14 takes no target pragma, and builds the portable
// search alone.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)

#if defined(__linux__)
#include <sys/mman.h>
#endif

#pragma GCC push_options
#pragma GCC target("popcnt,lzcnt,bmi,bmi2,ssse3")
#define SOLVER_ISA bit_instructions
#define SOLVER_BIT_INSTRUCTIONS

#include "solver/cut_offs_impl.h"
#include "solver/move_order_impl.h"
#include "solver/search_impl.h"
#include "solver/transposition_impl.h"

#pragma GCC pop_options

namespace solver {

std::unique_ptr<searcher> make_bit_instruction_searcher(std::size_t table_bytes) {
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("popcnt") || !__builtin_cpu_supports("bmi2") || !__builtin_cpu_supports("ssse3"))
        return nullptr;
    return std::make_unique<bit_instructions::engine_search>(table_bytes);
}

}  // namespace solver

#else

namespace solver {

std::unique_ptr<searcher> make_bit_instruction_searcher(std::size_t) { return nullptr; }

}  // namespace solver

#endif
