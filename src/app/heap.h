#pragma once

// Grows the process heap at once, before anything allocates much, into a region the kernel may
// back with large pages. A start-up touches megabytes of new heap, and each small page of it
// costs a page fault: on a virtual machine some microseconds each, more than the work itself.
void reserveHeap();
