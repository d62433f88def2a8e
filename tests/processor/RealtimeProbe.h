#pragma once

/** Counts heap allocations and blocking calls made by the current thread while armed.
    The test program replaces the global allocator and interposes the pthread lock and wait
    functions (RealtimeProbe.cpp), so anything the code under test calls is seen. */
struct RealtimeProbe
{
    RealtimeProbe();
    ~RealtimeProbe();

    int allocations() const;
    int blockingCalls() const;

    /** False in sanitizer builds, whose runtime owns the allocator and the lock functions. */
    static bool isAvailable();

    RealtimeProbe (const RealtimeProbe&) = delete;
    RealtimeProbe& operator= (const RealtimeProbe&) = delete;
};
