#include "core/process/HeapRetention.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace HeapRetention {

void keepFreedMemory()
{
#if defined(__GLIBC__)
    // Setting either value also ends glibc's own adjustment of both, which
    // would otherwise lower them again after the first large block.
    mallopt(M_TRIM_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
#endif
}
}
