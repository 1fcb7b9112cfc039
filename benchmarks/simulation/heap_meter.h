#pragma once

#include <cstddef>

// Measures the heap of the whole process, Qt's allocations included: this program replaces the C
// library's allocation functions with counting ones.
namespace corvala::benchmarks {

// Starts a measurement: the peak is set to what is in use now.
void ResetHeapPeak();
std::size_t HeapInUse();
std::size_t HeapPeak();

}  // namespace corvala::benchmarks
