#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <atomic>

namespace zav
{
    /** Light or dark theme for the whole process; starts dark. Written only on the message
        thread (editor shell, theme switch); atomic so any thread reads a whole value. */
    extern std::atomic<bool> lightTheme;

    /** The 13 entries of a palette; each value is the entry's index in the table. */
    enum PaletteEntry : size_t
    {
        mainText = 0,
        secondaryText,
        dimDetail,
        outline,
        panelTop,
        panelBottom,
        screenBackground,
        screenGrid,
        switchTrackOff,
        controlFill,
        windowBackground,
        knobTick,
        knobTrack
    };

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
} // namespace zav
