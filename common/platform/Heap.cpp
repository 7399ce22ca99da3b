#include "platform/Heap.h"

#include <QTimer>

#include <cstddef>
#include <cstdint>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#define ZYN_PREPARE_HEAP 1
#endif

namespace platform {

void PrepareHeap() {
#ifdef ZYN_PREPARE_HEAP
    static bool done = false;
    if (done) return;
    done = true;
    constexpr size_t kPiece = size_t(16) << 20;
    constexpr int kPieces = 16; // 256 MiB of address space, nothing of it in memory yet
    constexpr uintptr_t kHuge = uintptr_t(2) << 20;
    // Blocks up to 32 MiB come from the heap (so do the pieces below), and the heap is handed
    // back to the system only when much more than the room made here lies free at its top.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    const auto start = reinterpret_cast<uintptr_t>(sbrk(0));
    void* pieces[kPieces];
    for (void*& p : pieces) p = malloc(kPiece);
    const auto end = reinterpret_cast<uintptr_t>(sbrk(0));
    // Freed last to first, they join the heap's free top again; only their headers were
    // written, so no page in between is in memory.
    for (int i = kPieces - 1; i >= 0; --i) free(pieces[i]);
    const uintptr_t from = (start + kHuge - 1) & ~(kHuge - 1);
    const uintptr_t to = end & ~(kHuge - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
}

void PrepareHeapOnceStarted() { QTimer::singleShot(0, &PrepareHeap); }

} // namespace platform
