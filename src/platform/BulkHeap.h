#pragma once
// A job that builds a large amount of data in memory (the static data import) spends much
// of its time in page faults: the heap grows a page of 4 KB at a time, and the first touch
// of each page is a fault. While a BulkHeap lives, the heap grows in large steps over huge
// pages where the system gives them on request (transparent huge pages), and large blocks
// come from the heap instead of mappings of their own. When the last BulkHeap ends, the
// allocator's settings are restored and the free memory goes back to the system. Elsewhere
// than on glibc it does nothing.

class BulkHeap {
public:
    BulkHeap();
    ~BulkHeap();
    BulkHeap(const BulkHeap&) = delete;
    BulkHeap& operator=(const BulkHeap&) = delete;

    // For a thread of the job: its allocations come from a heap of its own, over which this
    // asks for huge pages too. Does nothing while no BulkHeap lives.
    static void JoinThread();
};
