#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <atomic>

namespace zav
{
    /** Light or dark theme for the whole process; starts dark. Written only on the message
        thread (editor shell, theme switch); atomic so any thread reads a whole value. */
    extern std::atomic<bool> lightTheme;

    /** 13 colours indexed 0..12:
        0 main text, 1 secondary text, 2 dim detail, 3 outline, 4 panel top, 5 panel bottom,
        6 screen background, 7 screen grid, 8 switch track off, 9 control fill,
        10 window background, 11 knob tick, 12 knob track. */
    using Palette = std::array<juce::Colour, 13>;

    /** The table of the theme current at the time of the call. Take it once per paint. */
    const Palette& currentPalette();

    /** The accent gradient's start and end colours, shared by every painter. */
    struct AccentPair
    {
        juce::Colour accent0 { 0xff24c9ff };
        juce::Colour accent1 { 0xffb46bff };
    };

    /** The process-wide accent pair; the product's editor overwrites it before anything paints. */
    AccentPair& accentColours();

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
