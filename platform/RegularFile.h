#pragma once

#include <juce_core/juce_core.h>

/** True when the file is a regular file (symbolic links followed). A named pipe, socket or
    device also passes juce::File::existsAsFile, but opening or reading one can block until
    another process writes to it, so the product reads its own files only when this holds. */
bool isRegularFile (const juce::File& file);
