#include "platform/base/Heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void KeepFreedHeapForTheNextRun()
{
#if defined(__GLIBC__)
    // 64 MB: more than the largest school's check run takes at once. What
    // the heap keeps is address space; only the pages a run touched stay.
    constexpr int kTopPad = 64 * 1024 * 1024;
    // A setting the library refuses leaves its default: the programs run
    // as before, only slower.
    (void)mallopt(M_TOP_PAD, kTopPad);
#endif
}

}  // namespace platform
