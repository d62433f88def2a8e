#include "WidgetFixture.h"

#include "ui-kit/Knob.h"
#include "ui-kit/LookAndFeel.h"
#include "ui-kit/Palette.h"

using namespace widgettest;

namespace
{
    class KnobTest : public ::testing::Test
    {
    protected:
        juce::Slider& sliderOf (zav::Knob& knob)
        {
            auto* slider = dynamic_cast<juce::Slider*> (knob.getChildComponent (0));
            EXPECT_NE (slider, nullptr);
            return *slider;
        }

        std::unique_ptr<zav::Knob> makeKnob (const juce::String& id, int size, bool bipolar = false,
                                             std::function<juce::String (float)> toText = {}, juce::String leftCaption = {})
        {
            return std::make_unique<zav::Knob> (processor.state, id, "DRIVE", size, std::move (toText), bipolar,
                                                std::move (leftCaption), juce::String());
        }

        juce::ScopedJuceInitialiser_GUI gui;
        TestProcessor processor;
    };

    // Rows of the image, from `top` down, holding anything brighter than the background.
    std::vector<int> inkRows (const juce::Image& image, int top)
    {
        const auto background = image.getPixelAt (0, image.getHeight() - 1);
        std::vector<int> rows;

        for (int y = top; y < image.getHeight(); ++y)
        {
            for (int x = 0; x < image.getWidth(); ++x)
            {
                if (image.getPixelAt (x, y).getPerceivedBrightness() > background.getPerceivedBrightness() + 0.15f)
                {
                    rows.push_back (y);
                    break;
                }
            }
        }

        return rows;
    }
} // namespace

TEST_F (KnobTest, SizesItselfAndCentresItsDial)
{
    struct Case
    {
        int size;
        bool caption;
        juce::Rectangle<int> bounds, dial;
    };

    const Case cases[] {
        { 92, false, { 0, 0, 96, 132 }, { 2, 0, 92, 92 } },
        { 54, false, { 0, 0, 96, 94 }, { 21, 0, 54, 54 } },
        { 44, false, { 0, 0, 96, 84 }, { 26, 0, 44, 44 } },
        { 44, true, { 0, 0, 96, 96 }, { 26, 0, 44, 44 } },   // a caption adds 12
        { 120, false, { 0, 0, 120, 160 }, { 0, 0, 120, 120 } }, // wider than 96: as wide as the dial
        { 45, false, { 0, 0, 96, 85 }, { 25, 0, 45, 45 } },     // (96 - 45) / 2 truncates
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.size) + (c.caption ? " with caption" : ""));
        auto knob = makeKnob ("drive", c.size, false, {}, c.caption ? "LOW" : "");
        EXPECT_EQ (knob->getBounds(), c.bounds);
        EXPECT_EQ (sliderOf (*knob).getBounds(), c.dial);
    }
}

TEST_F (KnobTest, SliderIsARotaryDialWithoutTextBox)
{
    auto knob = makeKnob ("drive", 54);
    auto& slider = sliderOf (*knob);

    EXPECT_EQ (slider.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_FLOAT_EQ (slider.getRotaryParameters().startAngleRadians, 3.9269910f);
    EXPECT_FLOAT_EQ (slider.getRotaryParameters().endAngleRadians, 8.6393805f);
    EXPECT_TRUE (slider.getRotaryParameters().stopAtEnd);
    EXPECT_EQ (slider.getMouseDragSensitivity(), 240);
    EXPECT_FALSE (slider.getVelocityBasedMode());
    EXPECT_TRUE (slider.isVisible());
}

TEST_F (KnobTest, OnlyBipolarKnobsCarryTheBipolarProperty)
{
    auto bipolar = makeKnob ("tone", 54, true);
    auto unipolar = makeKnob ("drive", 54, false);

    EXPECT_TRUE (sliderOf (*bipolar).getProperties().contains ("bipolar"));
    EXPECT_TRUE ((bool) sliderOf (*bipolar).getProperties()["bipolar"]);
    EXPECT_FALSE (sliderOf (*unipolar).getProperties().contains ("bipolar"));
    EXPECT_FALSE (bipolar->getProperties().contains ("bipolar")); // on the slider, not the knob
}

TEST_F (KnobTest, SliderMirrorsTheParameterBothWays)
{
    auto knob = makeKnob ("drive", 92);
    auto& slider = sliderOf (*knob);

    EXPECT_DOUBLE_EQ (slider.getMinimum(), 0.0);
    EXPECT_DOUBLE_EQ (slider.getMaximum(), 100.0);
    EXPECT_NEAR (slider.getValue(), 35.0, 1e-4);

    processor.set ("drive", 80.0f);
    EXPECT_NEAR (slider.getValue(), 80.0, 1e-4);

    slider.setValue (12.0, juce::sendNotificationSync);
    EXPECT_NEAR (processor.get ("drive"), 12.0f, 1e-4f);
}

TEST_F (KnobTest, DoubleClickReturnsToTheDefaultAsOneGesture)
{
    auto knob = makeKnob ("drive", 92);
    auto& slider = sliderOf (*knob);
    processor.set ("drive", 80.0f);
    GestureRecorder recorder (*processor.state.getParameter ("drive"));

    slider.mouseDoubleClick (mouseAt (slider, 46, 46));

    EXPECT_NEAR (processor.get ("drive"), 35.0f, 1e-4f);
    EXPECT_EQ (recorder.events, oneGesture);
}

TEST_F (KnobTest, ValueChangesRepaintTheWholeKnob)
{
    auto knob = makeKnob ("drive", 54);
    knob->setVisible (true);
    auto& repaints = RepaintCounter::installOn (*knob);

    processor.set ("drive", 60.0f);
    EXPECT_EQ (repaints.wholeRepaints, 1);
}

TEST_F (KnobTest, SetLabelRepaintsOnlyOnAChange)
{
    auto knob = makeKnob ("drive", 54);
    knob->setVisible (true);
    auto& repaints = RepaintCounter::installOn (*knob);

    knob->setLabel ("DRIVE");
    EXPECT_EQ (repaints.wholeRepaints, 0);

    knob->setLabel ("BIAS");
    EXPECT_EQ (repaints.wholeRepaints, 1);

    knob->setLabel ("BIAS");
    knob->setLabel ("bias"); // case counts
    EXPECT_EQ (repaints.wholeRepaints, 2);
}

TEST_F (KnobTest, ValueTextComesFromTheFunctionThenTheParameter)
{
    std::vector<float> seen;
    auto withFunction = makeKnob ("drive", 54, false, [&seen] (float v)
                                  {
                                      seen.push_back (v);
                                      return juce::String ("X");
                                  });
    paintComponent (*withFunction);
    ASSERT_FALSE (seen.empty());
    EXPECT_NEAR (seen.back(), 35.0f, 1e-4f);

    // Without a function the knob shows the parameter's own text: the same pixels as a
    // function that returns that text.
    auto* parameter = processor.state.getParameter ("drive");
    auto fallback = makeKnob ("drive", 54);
    auto explicitText = makeKnob ("drive", 54, false, [parameter] (float) { return parameter->getCurrentValueAsText(); });
    auto differentText = makeKnob ("drive", 54, false, [] (float) { return juce::String ("other"); });

    const auto reference = paintComponent (*fallback);
    const auto same = paintComponent (*explicitText);
    const auto different = paintComponent (*differentText);

    bool allSame = true, anyDifferent = false;
    for (int y = 0; y < reference.getHeight(); ++y)
    {
        for (int x = 0; x < reference.getWidth(); ++x)
        {
            allSame = allSame && reference.getPixelAt (x, y) == same.getPixelAt (x, y);
            anyDifferent = anyDifferent || reference.getPixelAt (x, y) != different.getPixelAt (x, y);
        }
    }

    EXPECT_TRUE (allSame);
    EXPECT_TRUE (anyDifferent);
}

TEST_F (KnobTest, MissingParameterLeavesAWorkingDial)
{
    auto knob = makeKnob ("no such parameter", 44, false, [] (float v) { return juce::String (v, 1); });
    auto& slider = sliderOf (*knob);

    EXPECT_FALSE (slider.isDoubleClickReturnEnabled());
    slider.setValue (3.0);
    EXPECT_DOUBLE_EQ (slider.getValue(), 3.0);
    paintComponent (*knob);
}

TEST_F (KnobTest, LabelAndValueSitInTheirBoxesUnderTheDial)
{
    struct Case
    {
        int size, labelTop, valueTop;
    };

    for (const auto& c : { Case { 92, 94, 111 }, Case { 54, 56, 73 }, Case { 44, 46, 63 } })
    {
        SCOPED_TRACE (c.size);
        // An opaque backdrop behind the knob, as in the editor, and the kit look-and-feel for the dial.
        zav::LookAndFeel lookAndFeel;
        Backdrop panel;
        auto knob = makeKnob ("drive", c.size, false, [] (float) { return juce::String ("+12.6 dB"); });
        panel.setLookAndFeel (&lookAndFeel);
        panel.setSize (knob->getWidth(), knob->getHeight());
        panel.addAndMakeVisible (*knob);

        const auto image = paintComponent (panel);
        const auto rows = inkRows (image, c.size);

        ASSERT_FALSE (rows.empty());
        bool inLabel = false, inValue = false;
        for (auto y : rows)
        {
            EXPECT_TRUE ((y >= c.labelTop && y < c.labelTop + 16) || (y >= c.valueTop && y < c.valueTop + 16)) << "ink at row " << y;
            inLabel = inLabel || y < c.valueTop;
            inValue = inValue || y >= c.valueTop;
        }
        EXPECT_TRUE (inLabel);
        EXPECT_TRUE (inValue);
        panel.setLookAndFeel (nullptr);
    }
}
