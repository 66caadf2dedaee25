#include "app/heap.h"

#include <cstdint>
#include <cstdlib>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr std::size_t Reserve = std::size_t(16) << 20;
// glibc's own ceiling for the threshold it slides up as large blocks are freed.
constexpr int LargestFromHeap = 32 << 20;

} // namespace

void reserveHeap()
{
    // Blocks up to the ceiling come from the heap, which grows in steps of the reserve and
    // gives back only what passes twice that.
    mallopt(M_MMAP_THRESHOLD, LargestFromHeap);
    mallopt(M_TOP_PAD, int(Reserve));
    mallopt(M_TRIM_THRESHOLD, int(2 * Reserve));
    const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // Volatile: the compiler would otherwise leave out an allocation that is freed unused.
    void *volatile block = std::malloc(Reserve);
    std::free(block);
    const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
    if (before == std::uintptr_t(-1) || after <= before)
        return;
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t start = (before + page - 1) & ~(page - 1);
    // A kernel without large pages refuses this: the heap then stays as it was.
    madvise(reinterpret_cast<void *>(start), after - start, MADV_HUGEPAGE);
}
