#include "DesktopOpener.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

void openWithDesktop (const juce::String& target)
{
    // Everything the children use is made before forking: between fork and exec, the child of a
    // multi-threaded program may only make async-signal-safe calls.
    const juce::String opener ("xdg-open");
    char* const arguments[] = { const_cast<char*> (opener.toRawUTF8()), const_cast<char*> (target.toRawUTF8()), nullptr };

    const auto child = ::fork();

    if (child == 0)
    {
        // The opener runs in a grandchild: the child ends at once, so however long the opener
        // runs, it belongs to init, which reaps it, and this process waits for nothing.
        ::setsid();

        if (::fork() == 0)
            ::execvp (arguments[0], arguments);

        ::_exit (0);
    }

    if (child > 0)
        while (::waitpid (child, nullptr, 0) < 0 && errno == EINTR)
        {
        }
}
