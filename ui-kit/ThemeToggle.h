#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace zav
{
    /** The light/dark switch. Its position is the process-wide lightTheme flag; every mouse
        release flips the flag, rewrites the theme file and calls onChange, which is what
        repaints the editor in the new theme. */
    class ThemeToggle : public juce::Component
    {
    public:
        ThemeToggle();
        ~ThemeToggle() override;

        void mouseUp (const juce::MouseEvent& event) override;
        void paint (juce::Graphics& g) override;

        std::function<void()> onChange;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThemeToggle)
    };
} // namespace zav
