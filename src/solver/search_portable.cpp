// The search for any processor.
#include "solver/engine_types.h"

// Must stand before the impl headers; the factory below finds engine_search in a namespace spelled
// like this value, portable.
#define SOLVER_ISA portable

#include "solver/cut_offs_impl.h"
#include "solver/move_order_impl.h"
#include "solver/search_impl.h"
#include "solver/transposition_impl.h"

namespace solver {

std::unique_ptr<searcher> make_portable_searcher(std::size_t table_bytes) {
    return std::make_unique<portable::engine_search>(table_bytes);
}

}  // namespace solver
