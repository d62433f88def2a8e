#pragma once

#include "IconButton.h"
#include "PresetBox.h"
#include "ThemeToggle.h"

namespace zav
{
    /** The header bar: logo at the left, the title with its highlighted letter and the tracked
        subtitle in the middle, and the preset box, previous, next, theme and menu controls laid
        out against the right edge. The owner installs the children's callbacks.

        The first paint in the process loads the logo into SharedGfx and makes its light-theme
        copy; every later paint reuses both. */
    class Header : public juce::Component
    {
    public:
        Header (juce::String title, juce::String subtitle);
        ~Header() override;

        void paint (juce::Graphics& g) override;
        void resized() override;

        PresetBox presetBox;
        IconButton previousButton { IconButton::previousKind };
        IconButton nextButton { IconButton::nextKind };
        IconButton menuButton { IconButton::menuKind };
        ThemeToggle themeToggle;

    private:
        void loadLogos();
        void paintTitle (juce::Graphics& g, float centreX);

        juce::String title;
        juce::String subtitle;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Header)
    };

    /** The logo's light-theme copy: every pixel keeps its hue and alpha, its saturation is
        multiplied by 1.4 (at most 1) and its brightness by 0.55. A null image gives a null image. */
    juce::Image makeLightLogo (const juce::Image& logo);
} // namespace zav
