/*
 * Defines its own global new and delete, malloc family and blocking calls, which count while the
 * calling thread is armed and then forward to the C library. A RealtimeProbe zeroes the thread's
 * counters and arms it, and its destructor disarms it. The state is per thread, so work on other
 * threads is not counted, and two probes alive on one thread would share the same counters.
 */
#include "RealtimeProbe.h"

#include <dlfcn.h>
#include <pthread.h>
#include <sched.h>
#include <semaphore.h>
#include <time.h>

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // Without the replacements the counters stay at 0, so tests have to ask isAvailable() before
    // they trust a zero.
    #define ZAV_REALTIME_PROBE 0
#else
    #define ZAV_REALTIME_PROBE 1
#endif

namespace
{
    // Thread-local, so the wrappers need no lock or atomic of their own, and constant-initialised,
    // so they can be read even in allocations made during program start-up.
    thread_local bool armed = false;
    thread_local int allocationCount = 0;
    thread_local int freeCount = 0;
    thread_local int blockingCount = 0;
} // namespace

#if ZAV_REALTIME_PROBE
// These are glibc's own entry points. Forwarding to them keeps the malloc and free defined below
// from calling themselves.
extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void __libc_free (void*);
}

namespace
{
    // Backs the ordinary forms of new. It goes past the malloc below, which would count the same
    // request a second time.
    void* allocate (std::size_t size)
    {
        if (armed)
            ++allocationCount;

        // operator new must return a non-null pointer even for size 0, so at least one byte is
        // requested.
        if (void* p = __libc_malloc (size == 0 ? 1 : size))
            return p;

        throw std::bad_alloc();
    }

    void* allocateAligned (std::size_t size, std::align_val_t alignment)
    {
        if (armed)
            ++allocationCount;

        const auto a = static_cast<std::size_t> (alignment);
        // The size is rounded up to a multiple of the alignment, as aligned_alloc traditionally
        // requires: 100 bytes at alignment 64 become (100 + 63) / 64 * 64 = 128.
        if (void* p = std::aligned_alloc (a, (size + a - 1) / a * a))
            return p;

        throw std::bad_alloc();
    }

    // Common end of free and all the delete forms. Memory from aligned_alloc may come here too,
    // since the C library's free accepts it.
    void release (void* p) noexcept
    {
        if (armed && p != nullptr)
            ++freeCount;

        __libc_free (p);
    }

    void noteBlockingCall()
    {
        if (armed)
            ++blockingCount;
    }

    // RTLD_NEXT looks up the definition that follows this program's own in the search order, so a
    // wrapper reaches the library function and not itself.
    template <typename Fn>
    Fn real (const char* name)
    {
        return reinterpret_cast<Fn> (dlsym (RTLD_NEXT, name));
    }
} // namespace

#endif

RealtimeProbe::RealtimeProbe()
{
    // The counters are cleared before arming, so an earlier probe on this thread leaves no trace
    // in the new counts.
    allocationCount = 0;
    freeCount = 0;
    blockingCount = 0;
    armed = true;
}

RealtimeProbe::~RealtimeProbe()
{
    armed = false;
}

// The getters read the calling thread's counters, so they must be called on the thread that
// created the probe.
int RealtimeProbe::allocations() const { return allocationCount; }
int RealtimeProbe::frees() const { return freeCount; }
int RealtimeProbe::blockingCalls() const { return blockingCount; }
bool RealtimeProbe::isAvailable() { return ZAV_REALTIME_PROBE != 0; }

#if ZAV_REALTIME_PROBE
// The nothrow forms turn the bad_alloc from allocate into the null pointer their callers expect.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
// Size, alignment and nothrow arguments are dropped below, because the C library's free needs just
// the pointer.
void operator delete (void* p) noexcept { release (p); }
void operator delete[] (void* p) noexcept { release (p); }
void operator delete (void* p, std::size_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t) noexcept { release (p); }
void operator delete (void* p, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { release (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { release (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { release (p); }

// malloc family: JUCE's HeapBlock and C code allocate and free through these.
extern "C"
{
    void* malloc (std::size_t size)
    {
        if (armed)
            ++allocationCount;
        return __libc_malloc (size);
    }

    void* calloc (std::size_t n, std::size_t size)
    {
        if (armed)
            ++allocationCount;
        return __libc_calloc (n, size);
    }

    // Counts as one allocation whether or not the block moves or shrinks, and not as a free.
    void* realloc (void* p, std::size_t size)
    {
        if (armed)
            ++allocationCount;
        return __libc_realloc (p, size);
    }

    void free (void* p) { release (p); }

    // The library function is looked up on the first call and kept in fn; the other wrappers
    // follow the same pattern. The call is counted even if the mutex is free, since whether it
    // would wait depends on timing.
    int pthread_mutex_lock (pthread_mutex_t* m)
    {
        static const auto fn = real<int (*) (pthread_mutex_t*)> ("pthread_mutex_lock");
        noteBlockingCall();
        return fn (m);
    }

    // Counted like a lock, although a trylock returns at once when the mutex is taken.
    int pthread_mutex_trylock (pthread_mutex_t* m)
    {
        static const auto fn = real<int (*) (pthread_mutex_t*)> ("pthread_mutex_trylock");
        noteBlockingCall();
        return fn (m);
    }

    int pthread_rwlock_rdlock (pthread_rwlock_t* l)
    {
        static const auto fn = real<int (*) (pthread_rwlock_t*)> ("pthread_rwlock_rdlock");
        noteBlockingCall();
        return fn (l);
    }

    int pthread_rwlock_wrlock (pthread_rwlock_t* l)
    {
        static const auto fn = real<int (*) (pthread_rwlock_t*)> ("pthread_rwlock_wrlock");
        noteBlockingCall();
        return fn (l);
    }

    int pthread_cond_wait (pthread_cond_t* c, pthread_mutex_t* m)
    {
        static const auto fn = real<int (*) (pthread_cond_t*, pthread_mutex_t*)> ("pthread_cond_wait");
        noteBlockingCall();
        return fn (c, m);
    }

    int pthread_cond_timedwait (pthread_cond_t* c, pthread_mutex_t* m, const struct timespec* t)
    {
        static const auto fn = real<int (*) (pthread_cond_t*, pthread_mutex_t*, const struct timespec*)> ("pthread_cond_timedwait");
        noteBlockingCall();
        return fn (c, m, t);
    }

    int sem_wait (sem_t* s)
    {
        static const auto fn = real<int (*) (sem_t*)> ("sem_wait");
        noteBlockingCall();
        return fn (s);
    }

    // Yielding hands the processor to other threads, so it counts as blocking too;
    // std::this_thread::yield ends up here.
    int sched_yield()
    {
        static const auto fn = real<int (*)()> ("sched_yield");
        noteBlockingCall();
        return fn();
    }

    int nanosleep (const struct timespec* req, struct timespec* rem)
    {
        static const auto fn = real<int (*) (const struct timespec*, struct timespec*)> ("nanosleep");
        noteBlockingCall();
        return fn (req, rem);
    }
}
#endif
