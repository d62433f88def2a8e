#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace zav
{
    /** The header's box showing "PRESET", the current preset name and a drop-down arrow.
        Any mouse release calls onClick, wherever it happens. */
    class PresetBox : public juce::Component
    {
    public:
        PresetBox();
        ~PresetBox() override;

        void mouseEnter (const juce::MouseEvent& event) override;
        void mouseExit (const juce::MouseEvent& event) override;
        void mouseUp (const juce::MouseEvent& event) override;

        /** Shows `newName` as the preset name, repainting only when it changes. The component's
            own name is left as it was. */
        void setName (const juce::String& newName) override;
        const juce::String& getPresetName() const noexcept { return presetName; }

        void paint (juce::Graphics& g) override;

        std::function<void()> onClick;

    private:
        juce::String presetName { "Default" };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBox)
    };
} // namespace zav
