#pragma once

/** Counts heap allocations, frees and blocking calls made by the current thread while armed.
    The test program replaces the global allocator and interposes the pthread lock and wait
    functions (RealtimeProbe.cpp), so anything the code under test calls is seen. Freeing is
    as unsafe on the audio thread as allocating: the allocator may lock or return pages. */
struct RealtimeProbe
{
    RealtimeProbe();
    ~RealtimeProbe();

    int allocations() const;
    int frees() const; // of non-null pointers: freeing null touches no heap
    int blockingCalls() const;

    /** False in sanitizer builds, whose runtime owns the allocator and the lock functions. */
    static bool isAvailable();

    RealtimeProbe (const RealtimeProbe&) = delete;
    RealtimeProbe& operator= (const RealtimeProbe&) = delete;
};
