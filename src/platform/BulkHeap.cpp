#include "platform/BulkHeap.h"

#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {
// The heap grows by this much beyond each request; the first step is taken at once.
constexpr int kStep = 64 << 20;
// Blocks up to this size come from the heap.
constexpr int kLargeBlock = 32 << 20;
constexpr std::uintptr_t kHugePage = 2 << 20;
// The heap of a thread other than the first: a mapping of this size, aligned to it.
constexpr std::uintptr_t kThreadHeap = 64 << 20;
// The free top of the heap is kept up to this size: handing memory back to the system in
// the middle of the job takes milliseconds once huge pages were asked for.
constexpr int kKeptTop = 1 << 30;
// glibc's defaults, restored at the end.
constexpr int kDefaultTopPad = 128 << 10;
constexpr int kDefaultMmapThreshold = 128 << 10;
constexpr int kDefaultTrimThreshold = 128 << 10;

// Held from Prepare to Restore: see there.
void* mainHeapSkip = nullptr;

void Prepare() {
    mallopt(M_TOP_PAD, kStep);
    mallopt(M_MMAP_THRESHOLD, kLargeBlock);
    mallopt(M_TRIM_THRESHOLD, kKeptTop);
    // A block of the heap makes it grow by a step now; the huge pages are asked for over
    // the whole of the heap's free top, from the first boundary of a huge page on.
    void* probe = std::malloc(1 << 20);
    auto* top = static_cast<char*>(sbrk(0));
    const auto at = reinterpret_cast<std::uintptr_t>(probe);
    auto* begin = reinterpret_cast<char*>((at + kHugePage - 1) & ~(kHugePage - 1));
    // Only when the block lies in the heap below its top (not in a mapping of its own).
    const bool inHeap = probe && at < reinterpret_cast<std::uintptr_t>(top) && begin < top &&
                        top - begin <= 2 * kStep;
    // Before the block is freed: the heap may then shrink below `top`.
    if (inHeap) madvise(begin, static_cast<std::size_t>(top - begin), MADV_HUGEPAGE);
    std::free(probe);
    if (!inHeap) return;
    // Below that boundary the pages stay of 4 KB, a fault each: a block over them, never
    // touched, puts what comes next on the huge pages.
    mainHeapSkip = std::malloc(reinterpret_cast<std::uintptr_t>(begin) - at);
}

void AdviseThreadHeap() {
    // A block of the thread's heap says where that heap lies. Huge pages are only a
    // request: should the heap lie otherwise, the request touches nothing else.
    void* probe = std::malloc(64 << 10);
    const auto at = reinterpret_cast<std::uintptr_t>(probe);
    std::free(probe);
    if (!probe || at <= reinterpret_cast<std::uintptr_t>(sbrk(0))) return;
    const std::uintptr_t heap = at & ~(kThreadHeap - 1);
    madvise(reinterpret_cast<void*>(heap), kThreadHeap, MADV_HUGEPAGE);
    // glibc has already touched the heap's first huge page, so that each fault there
    // stays one of 4 KB. A block over the rest of that page, held while the thread lives,
    // puts the thread's data on the whole huge pages after it; it is never touched.
    struct Skip {
        void* Block = nullptr;
        ~Skip() { std::free(Block); }
    };
    thread_local Skip skip;
    if (!skip.Block && at < heap + kHugePage) skip.Block = std::malloc(heap + kHugePage - at);
}

void Restore() {
    mallopt(M_MMAP_THRESHOLD, kDefaultMmapThreshold);
    mallopt(M_TOP_PAD, kDefaultTopPad);
    mallopt(M_TRIM_THRESHOLD, kDefaultTrimThreshold);
    std::free(mainHeapSkip);
    mainHeapSkip = nullptr;
    malloc_trim(0);
}
}  // namespace
#else
namespace {
void Prepare() {}
void AdviseThreadHeap() {}
void Restore() {}
}  // namespace
#endif

namespace {
std::mutex& DepthMutex() {
    static std::mutex mutex;
    return mutex;
}
int depth = 0;
}  // namespace

BulkHeap::BulkHeap() {
    const std::lock_guard<std::mutex> lock(DepthMutex());
    if (depth++ == 0) Prepare();
}

BulkHeap::~BulkHeap() {
    const std::lock_guard<std::mutex> lock(DepthMutex());
    if (--depth == 0) Restore();
}

void BulkHeap::JoinThread() {
    {
        const std::lock_guard<std::mutex> lock(DepthMutex());
        if (depth == 0) return;
    }
    AdviseThreadHeap();
}
