#pragma once

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <initializer_list>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace zavtest
{
    /** A named pipe at the given path for the object's lifetime. Nothing ever writes to it, so
        opening it for reading blocks. */
    class ScopedFifo
    {
    public:
        explicit ScopedFifo (const juce::File& where)
            : file (where)
        {
            file.getParentDirectory().createDirectory();
            file.deleteFile();
            EXPECT_EQ (::mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0) << file.getFullPathName();
        }

        ~ScopedFifo() { file.deleteFile(); }

        const juce::File file;

    private:
        JUCE_DECLARE_NON_COPYABLE (ScopedFifo)
    };

    /** Runs work on the calling thread. A watchdog releases a reader still blocked on one of the
        pipes after a generous bound, by opening them for writing; the result is then false. */
    inline bool finishesWithoutBlocking (std::initializer_list<const ScopedFifo*> pipes, const std::function<void()>& work)
    {
        std::promise<void> finished;
        auto done = finished.get_future();
        std::atomic<bool> released { false };

        std::thread watchdog ([&pipes, &done, &released] {
            if (done.wait_for (std::chrono::seconds (20)) == std::future_status::ready)
                return;

            released = true;

            // A reader waiting in open() counts as a reader, so these opens neither block nor fail.
            while (done.wait_for (std::chrono::milliseconds (100)) != std::future_status::ready)
                for (const auto* pipe : pipes)
                    if (const int writer = ::open (pipe->file.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK); writer >= 0)
                        ::close (writer);
        });

        work();
        finished.set_value();
        watchdog.join();
        return ! released;
    }
} // namespace zavtest
