#pragma once

#include "LookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace zav
{
    /** Base of a plug-in editor: owns the kit look-and-feel, applies the remembered theme, shows
        one content component laid out at 1100 x 700 design units and scaled uniformly to the
        window (660 x 420 .. 1760 x 1120, fixed aspect ratio), remembers the window width in the
        settings folder and calls tick() every 33 ms.

        A derived editor calls setContent() once from its constructor. Before destroying its
        content it stops the timer, calls saveWindowSize() if sizeDirty, removes the content and
        sets contentComponent to null. */
    class ScaledEditor : public juce::AudioProcessorEditor,
                         public juce::Timer
    {
    public:
        explicit ScaledEditor (juce::AudioProcessor& audioProcessor);
        ~ScaledEditor() override;

        void paint (juce::Graphics& g) override;
        void resized() override;

        /** Calls tick(), then writes a pending width 30 ticks after the last resize. */
        void timerCallback() override;

    protected:
        /** Periodic refresh of the derived editor, first in every timer callback. */
        virtual void tick() {}

        /** Adds the content (owned by the caller), sets up resizing, restores the remembered
            width and starts the timer. */
        void setContent (juce::Component* content);

        /** Writes the current width to the window-size file and clears sizeDirty. */
        void saveWindowSize();

        /** Repaints component and, depth first, every descendant. */
        static void repaintTree (juce::Component& component);

        LookAndFeel lookAndFeel;
        juce::Component* contentComponent = nullptr;

        /** The window was resized since the width was last written. */
        bool sizeDirty = false;

    private:
        juce::File getWindowSizeFile() const;

        // Only resizes after the restored size count as the user's.
        bool initialSizeApplied = false;
        int saveCountdown = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScaledEditor)
    };
} // namespace zav
