/*
 * Draws a switch and its label, and turns clicks inside its bounds into parameter changes. A click
 * only asks the attachment for the opposite value; the attachment's callback then updates isOn and
 * repaints, and paint picks the track, outline and thumb position from that flag.
 */
#include "Toggle.h"

#include "Palette.h"
#include "ParameterBinding.h"
#include "SharedGfx.h"

namespace zav
{
    namespace
    {
        // Switch geometry in the toggle's own coordinates; the track is centred vertically.
        constexpr float trackWidth = 34.0f;
        constexpr float trackHeight = 18.0f;
        constexpr float thumbSize = 12.0f;
        // Used both sideways and downwards: (18 - 12) / 2 = 3 also centres the thumb vertically in
        // the track.
        constexpr float thumbInset = 3.0f;
        // Mirrors the off position: 34 - 12 - 3 = 19, so it must change along with the track
        // width, thumb size or inset.
        constexpr float thumbOnX = 19.0f;
        constexpr float labelX = 43.0f;
        constexpr float labelTracking = 2.0f;
    } // namespace

    Toggle::Toggle (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, juce::String labelText)
        : label (std::move (labelText))
    {
        // Values above 0.5 count as on; exactly 0.5 is off.
        attachment = attachToParameter (state, parameterID, [this] (float value) {
            isOn = value > 0.5f;
            repaint();
        });

        setMouseCursor (juce::MouseCursor::PointingHandCursor);
    }

    Toggle::~Toggle() = default;

    void Toggle::mouseUp (const juce::MouseEvent& event)
    {
        // A press dragged off the toggle and released outside is no click.
        if (attachment != nullptr && getLocalBounds().contains (event.getPosition()))
            attachment->setValueAsCompleteGesture (isOn ? 0.0f : 1.0f);
    }

    void Toggle::paint (juce::Graphics& g)
    {
        const auto& palette = currentPalette();
        const auto& accents = accentColours();
        const juce::Rectangle<float> track (0.0f, ((float) getHeight() - trackHeight) * 0.5f, trackWidth, trackHeight);

        if (isOn)
        {
            g.setGradientFill ({ accents.accent0, 0.0f, 0.0f, accents.accent1, trackWidth, 0.0f, false });
            g.fillRoundedRectangle (track, trackHeight * 0.5f);
            g.setColour (juce::Colours::white);
        }
        else
        {
            g.setColour (palette[switchTrackOff]);
            g.fillRoundedRectangle (track, trackHeight * 0.5f);
            g.setColour (palette[outline]);
            // Half a unit of inset keeps the one-unit stroke inside the track's edge.
            g.drawRoundedRectangle (track.reduced (0.5f), trackHeight * 0.5f, 1.0f);
            g.setColour (palette[dimDetail]);
        }

        g.fillEllipse (isOn ? thumbOnX : thumbInset, track.getY() + thumbInset, thumbSize, thumbSize);

        g.setColour (palette[mainText]);
        // A toggle narrower than 43 gets a zero-width label area, not a negative one.
        const juce::Rectangle<float> labelArea (labelX, 0.0f, juce::jmax ((float) getWidth() - labelX, 0.0f), (float) getHeight());
        drawTrackedText (g, label, labelArea, makeFont (10.5f, 2), labelTracking, juce::Justification::centredLeft);
    }
} // namespace zav
