/*
 * Measures the whole process's heap by replacing malloc, calloc, realloc, free and the aligned
 * allocators with wrappers that call glibc's __libc_ functions. Each wrapper adds or subtracts the
 * block's malloc_usable_size, which can exceed the size asked for, in an atomic in-use total, and
 * every increase may raise an atomic peak. ResetHeapPeak, HeapInUse and HeapPeak read these
 * totals.
 */
#include "heap_meter.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);
}

namespace {

std::atomic<std::size_t> inUse{0};
std::atomic<std::size_t> peak{0};

void* counted(void* pointer)
{
    if (pointer) {
        // The new total comes from this same atomic add, so the peak is compared with this
        // thread's own result.
        const std::size_t now = inUse += malloc_usable_size(pointer);
        std::size_t seen = peak.load(std::memory_order_relaxed);
        // On failure, compare_exchange_weak reloads seen, and the loop ends once the stored peak
        // is already at least now.
        while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
        }
    }
    return pointer;
}

void uncount(void* pointer)
{
    if (pointer)
        inUse -= malloc_usable_size(pointer);
}

}  // namespace

extern "C" {

void* malloc(std::size_t size)
{
    return counted(__libc_malloc(size));
}

void* calloc(std::size_t count, std::size_t size)
{
    return counted(__libc_calloc(count, size));
}

void* realloc(void* pointer, std::size_t size)
{
    // The old block is uncounted before the call, because after a move its size can no longer be
    // asked.
    uncount(pointer);
    void* moved = __libc_realloc(pointer, size);
    // A failed resize with a nonzero size leaves the old block allocated, so it is counted again.
    if (!moved && size != 0) {
        counted(pointer);  // the old block stays
        return nullptr;
    }
    return counted(moved);
}

void free(void* pointer)
{
    uncount(pointer);
    __libc_free(pointer);
}

void* memalign(std::size_t alignment, std::size_t size)
{
    return counted(__libc_memalign(alignment, size));
}

void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    return counted(__libc_memalign(alignment, size));
}

int posix_memalign(void** result, std::size_t alignment, std::size_t size)
{
    void* pointer = counted(__libc_memalign(alignment, size));
    if (!pointer)
        return ENOMEM;
    *result = pointer;
    return 0;
}

}  // extern "C"

namespace corvala::benchmarks {

// The peak then rises only from allocations made after this call.
void ResetHeapPeak()
{
    peak = inUse.load();
}

std::size_t HeapInUse()
{
    return inUse.load();
}

std::size_t HeapPeak()
{
    return peak.load();
}

}  // namespace corvala::benchmarks
