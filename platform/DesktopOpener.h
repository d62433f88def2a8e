#pragma once

#include <juce_core/juce_core.h>

/** Opens a folder, file or web address with the desktop's opener, xdg-open, started as a process
    of its own with `target` as its one argument: no shell reads the text, so quotes, `$(...)` or
    backticks in a folder name are only characters. Returns at once, without waiting for the
    opener; a missing opener opens nothing. */
void openWithDesktop (const juce::String& target);
