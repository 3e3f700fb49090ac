#pragma once
// How much freed memory the process keeps for its next dictation. By
// default glibc hands the top of the heap back to the system as soon as
// 128 KB lie free there, and the checks of a 1,000-word dictation free more
// than that at the end of nearly every step; the next step then grows the
// heap again a page at a time, and those faults and the shootdowns of their
// mappings cost more than the checks themselves. Set once at the process's
// start (main), before the first dictation.
namespace HeapRetention {
// Up to 32 MB of freed memory stays with the process, and blocks under
// 4 MB come from the heap instead of a mapping of their own (which would be
// unmapped, and faulted in again, on every use). Other C libraries keep
// their own policy.
void keepFreedMemory();
}
