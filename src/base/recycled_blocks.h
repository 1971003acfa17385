// Storage for what the program builds anew at every load and drops at the
// next (a control's members, parameters and rows): larger blocks given back
// are kept, a few of each size and no more than a bounded amount per thread,
// and handed out again to the next load. The heap would otherwise often
// give the pages of a freed block back to the system, only for the next
// load to fault each of them in again.
#pragma once

#include <cstddef>
#include <memory_resource>

namespace ocx {

// One resource for the whole program; each thread keeps the blocks it gives
// back for itself (so it may be used from any thread) and gives them back
// to the heap when it ends.
std::pmr::memory_resource* RecycledBlocks();

// How many bytes of blocks this thread keeps for reuse now.
std::size_t RecycledBlockBytes();

}  // namespace ocx
