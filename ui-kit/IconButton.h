#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace zav
{
    /** A rounded square with a chevron or a gear that calls onClick when the mouse is released
        over it. */
    class IconButton : public juce::Component
    {
    public:
        enum Kind
        {
            previousKind = 0, // chevron pointing left
            nextKind = 1,     // chevron pointing right; also any unknown kind
            menuKind = 2      // gear
        };

        explicit IconButton (int kind);
        ~IconButton() override;

        void mouseEnter (const juce::MouseEvent& event) override;
        void mouseExit (const juce::MouseEvent& event) override;
        void mouseUp (const juce::MouseEvent& event) override;
        void paint (juce::Graphics& g) override;

        std::function<void()> onClick;
        const int kind;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IconButton)
    };
} // namespace zav
