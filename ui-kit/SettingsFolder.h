#pragma once

#include <juce_core/juce_core.h>

namespace zav
{
    /** Documents/NIMBARA/ZAV, created on demand. An empty juce::File when there is no
        Documents folder: callers then read and write nothing. */
    juce::File getSettingsFolder();

    /** "theme.txt" in the settings folder, or an empty juce::File when there is none. */
    juce::File getThemeFile();

    /** Sets lightTheme from the theme file: true when it holds the word light (any case,
        surrounding white space ignored), false for any other content; unchanged when the
        file does not exist or is no regular file (a pipe, socket or device). */
    void readThemeFile();

    /** Replaces the theme file with "light" or "dark" after lightTheme. Failures are ignored. */
    void writeThemeFile();

    /** The whole text of a small settings file; empty when it is missing, no regular file
        (a directory, or a pipe whose reading would block), unreadable or larger than any file
        the kit writes could plausibly be. */
    juce::String loadSettingsText (const juce::File& file);
} // namespace zav
