#pragma once

#include <cstdint>

namespace bumpfall::bench {

// Heap allocations made through the global operator new since the program started. The
// benchmark program replaces operator new to count them; read it before and after a steady
// stretch of work to get allocations per iteration.
std::uint64_t AllocationCount();

}  // namespace bumpfall::bench
