/*
 * Lays the content out at a fixed 1100 x 700 and fits it to the window with one scale transform,
 * so the content's own layout does not depend on the window size. The constructor reads the theme
 * before it copies the colours; setContent() then restores the stored width and starts the timer.
 * From there resized() only marks the width as unsaved and restarts a countdown, and the timer or
 * the destructor writes it to disk.
 */
#include "ScaledEditor.h"

#include "Palette.h"
#include "SettingsFolder.h"

#include <limits>

namespace zav
{
    namespace
    {
        constexpr int designWidth = 1100;
        constexpr int designHeight = 700;
        constexpr int minWidth = 660;
        constexpr int minHeight = 420;
        constexpr int maxWidth = 1760;
        constexpr int maxHeight = 1120;
        // The limits keep the same ratio as the design size (660 / 420 = 1760 / 1120 = 1100 /
        // 700), so the fixed aspect ratio can be met at both ends of the range.
        constexpr double aspectRatio = (double) designWidth / (double) designHeight;
        constexpr int refreshPeriodMs = 33;
        // 30 ticks of 33 ms put the write about one second after the last resize.
        constexpr int saveDelayTicks = 30;

        /** The leading decimal integer of text, as atoi reads it (optional sign, then digits up
            to the first other character; 0 when there are none), saturating instead of
            overflowing. */
        int leadingInteger (const juce::String& text)
        {
            auto c = text.getCharPointer();
            auto negative = false;

            if (*c == '+' || *c == '-')
            {
                negative = (*c == '-');
                ++c;
            }

            // The sum is kept in 64 bits and capped after every digit, so the next value * 10 + 9
            // cannot overflow: "1100px" gives 1100, "99999999999" stays at 2147483647.
            constexpr juce::int64 limit = std::numeric_limits<int>::max();
            juce::int64 value = 0;

            for (; *c >= '0' && *c <= '9'; ++c)
                value = juce::jmin (limit, value * 10 + (*c - '0'));

            return (int) (negative ? -value : value);
        }
    } // namespace

    ScaledEditor::ScaledEditor (juce::AudioProcessor& audioProcessor)
        : juce::AudioProcessorEditor (audioProcessor)
    {
        readThemeFile();
        lookAndFeel.applyColours();
        setLookAndFeel (&lookAndFeel);

        // It fills its whole area with an opaque colour: the window or host wrapper around it
        // need not paint under it on every repaint.
        setOpaque (true);
    }

    ScaledEditor::~ScaledEditor()
    {
        stopTimer();

        // The countdown ends with the timer, so a resize made just before closing would be lost
        // without this write.
        if (sizeDirty)
            saveWindowSize();

        // lookAndFeel is a member and is destroyed before the Component base, which must let go of
        // it first.
        setLookAndFeel (nullptr);
    }

    void ScaledEditor::setContent (juce::Component* content)
    {
        contentComponent = content;
        addAndMakeVisible (contentComponent);

        setResizable (true, true);
        setResizeLimits (minWidth, minHeight, maxWidth, maxHeight);
        getConstrainer()->setFixedAspectRatio (aspectRatio);

        auto width = designWidth;
        const auto file = getWindowSizeFile();

        if (file.existsAsFile())
        {
            // A missing or empty file yields 0, which fails the range test and leaves the design
            // width.
            const auto stored = leadingInteger (loadSettingsText (file).trim());

            if (stored >= minWidth && stored <= maxWidth)
                width = stored;
        }

        // The height follows from the width: single precision, multiplication first.
        setSize (width, juce::roundToInt ((float) width * (float) designHeight / (float) designWidth));

        // Set only after setSize(), which calls resized() synchronously; set earlier, merely
        // opening the editor would schedule a write.
        initialSizeApplied = true;
        startTimer (refreshPeriodMs);
    }

    void ScaledEditor::paint (juce::Graphics& g)
    {
        g.fillAll (currentPalette()[windowBackground]);
    }

    void ScaledEditor::resized()
    {
        if (contentComponent == nullptr)
            return;

        contentComponent->setBounds (0, 0, designWidth, designHeight);
        // Width alone decides the scale, which relies on the fixed aspect ratio: a 660 wide window
        // gives 0.6, and 700 units of height become 420.
        contentComponent->setTransform (juce::AffineTransform::scale ((float) getWidth() / (float) designWidth));

        if (initialSizeApplied)
        {
            sizeDirty = true;
            // Each resize restarts the count, so a continuous drag leads to one write once it
            // settles.
            saveCountdown = saveDelayTicks;
        }
    }

    void ScaledEditor::timerCallback()
    {
        tick();

        if (sizeDirty && saveCountdown > 0)
            if (--saveCountdown == 0)
                saveWindowSize();
    }

    void ScaledEditor::saveWindowSize()
    {
        const auto file = getWindowSizeFile();

        if (file != juce::File())
            file.replaceWithText (juce::String (getWidth()));

        sizeDirty = false;
    }

    juce::File ScaledEditor::getWindowSizeFile() const
    {
        const auto folder = getSettingsFolder();
        // The literals are joined at compile time, so JucePlugin_Name has to be a string literal;
        // it gives each plug-in name its own file.
        return folder == juce::File() ? juce::File() : folder.getChildFile ("window_" JucePlugin_Name ".txt");
    }

    void ScaledEditor::repaintTree (juce::Component& component)
    {
        component.repaint();

        for (auto* child : component.getChildren())
            repaintTree (*child);
    }
} // namespace zav
