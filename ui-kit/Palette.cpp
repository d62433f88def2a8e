#include "Palette.h"

namespace zav
{
    std::atomic<bool> lightTheme { false };

    namespace
    {
        const Palette& lightPalette()
        {
            static const Palette palette { {
                juce::Colour (0xff121826), // 0 main text
                juce::Colour (0xff667085), // 1 secondary text
                juce::Colour (0xff9aa3b5), // 2 dim detail
                juce::Colour (0xffd6dce8), // 3 outline
                juce::Colour (0xffffffff), // 4 panel top
                juce::Colour (0xfff5f7fc), // 5 panel bottom
                juce::Colour (0xfff3f5fa), // 6 screen background
                juce::Colour (0x13141e46), // 7 screen grid
                juce::Colour (0xffdde2ec), // 8 switch track off
                juce::Colour (0xffeef1f7), // 9 control fill
                juce::Colour (0xffe7ebf3), // 10 window background
                juce::Colour (0xffc6cdda), // 11 knob tick
                juce::Colour (0xffdfe4ed), // 12 knob track
            } };
            return palette;
        }

        const Palette& darkPalette()
        {
            static const Palette palette { {
                juce::Colour (0xffe9eef8), // 0 main text
                juce::Colour (0xff7c879a), // 1 secondary text
                juce::Colour (0xff4a5568), // 2 dim detail
                juce::Colour (0xff1c2432), // 3 outline
                juce::Colour (0xff10151f), // 4 panel top
                juce::Colour (0xff0a0d14), // 5 panel bottom
                juce::Colour (0xff05080d), // 6 screen background
                juce::Colour (0x0effffff), // 7 screen grid
                juce::Colour (0xff1a2230), // 8 switch track off
                juce::Colour (0xff0b1018), // 9 control fill
                juce::Colour (0xff070a10), // 10 window background
                juce::Colour (0xff2b3546), // 11 knob tick
                juce::Colour (0xff151c28), // 12 knob track
            } };
            return palette;
        }
    } // namespace

    const Palette& currentPalette()
    {
        return lightTheme.load() ? lightPalette() : darkPalette();
    }

    AccentPair& accentColours()
    {
        static AccentPair accents;
        return accents;
    }
} // namespace zav
