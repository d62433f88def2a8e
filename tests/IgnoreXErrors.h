#pragma once

#include <juce_core/juce_core.h>

#include <dlfcn.h>

namespace zavtest
{
    /** JUCE installs an X error handler only in a standalone application. Test processes share
        one display, and a window that another process closes while JUCE walks the window tree
        (to find the focused window) would end this process through Xlib's default handler;
        errors are ignored instead, as JUCE's own handler does. */
    inline void ignoreXErrors()
    {
        static const bool installed = [] {
            using Handler = int (*) (void* display, void* event);
            using SetHandler = Handler (*) (Handler);

            // The library JUCE loads for its windows, so the handler is the one its display uses.
            auto* x11 = ::dlopen ("libX11.so.6", RTLD_LAZY);
            auto* setHandler = x11 != nullptr ? reinterpret_cast<SetHandler> (::dlsym (x11, "XSetErrorHandler")) : nullptr;

            if (setHandler != nullptr)
                setHandler ([] (void*, void*) { return 0; });

            return setHandler != nullptr;
        }();

        juce::ignoreUnused (installed);
    }
} // namespace zavtest
