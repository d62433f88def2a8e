/*
 * Builds knobs on the parameters of a test processor and checks their geometry, their link to the
 * parameter and what they draw. The dial is a slider inside the knob, so many tests reach through
 * to that child and either drive it or change the parameter, then look at the other side. Repaints
 * are counted through a counter installed on a visible knob. Texts are checked through recorded
 * glyphs, or by comparing the pixels of two knobs.
 */
#include "WidgetFixture.h"

#include "ui-kit/Knob.h"
#include "ui-kit/SharedGfx.h"
#include "ui-kit/Palette.h"

using namespace widgettest;

namespace
{
    class KnobTest : public WidgetTest
    {
    protected:
        // Relies on the dial being the knob's first child; the cast checks that the child really
        // is a slider.
        juce::Slider& sliderOf (zav::Knob& knob)
        {
            auto* slider = dynamic_cast<juce::Slider*> (knob.getChildComponent (0));
            EXPECT_NE (slider, nullptr);
            return *slider;
        }

        // The label is "DRIVE" and the right caption "R" in each knob made here. With an empty
        // left caption the knob shows neither caption, so leftCaption alone switches the pair on.
        std::unique_ptr<zav::Knob> makeKnob (const juce::String& id, int size, bool bipolar = false,
                                             std::function<juce::String (float)> toText = {}, juce::String leftCaption = {})
        {
            return std::make_unique<zav::Knob> (processor.state, id, "DRIVE", size, std::move (toText), bipolar,
                                                std::move (leftCaption), juce::String ("R"));
        }
    };

    float naturalWidth (const juce::String& text, const juce::Font& font)
    {
        // Lays the text out on one line and measures it without tracking. The range 0, -1 takes in
        // the whole text, and true counts white space too.
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, text, 0.0f, 0.0f);
        return glyphs.getBoundingBox (0, -1, true).getWidth();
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

    // Height is the dial plus 40 for the two texts, plus 12 with captions: 44 + 12 + 40 = 96.
    // Width is at least 96, and the dial is centred in it: (96 - 54) / 2 = 21.
    const Case cases[] {
        { 92, false, { 0, 0, 96, 132 }, { 2, 0, 92, 92 } },
        { 54, false, { 0, 0, 96, 94 }, { 21, 0, 54, 54 } },
        { 44, false, { 0, 0, 96, 84 }, { 26, 0, 44, 44 } },
        { 44, true, { 0, 0, 96, 96 }, { 26, 0, 44, 44 } },      // a caption adds 12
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
    // The angles are 1.25 and 2.75 pi, clockwise from the top. The sweep is 1.5 pi, or 270
    // degrees, and its middle at 2 pi points straight up.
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
    // A unipolar dial lacks the property altogether instead of holding false, so its mere presence
    // tells the two kinds apart.
    EXPECT_FALSE (sliderOf (*unipolar).getProperties().contains ("bipolar"));
    EXPECT_FALSE (bipolar->getProperties().contains ("bipolar")); // on the slider, not the knob
}

TEST_F (KnobTest, SliderMirrorsTheParameterBothWays)
{
    auto knob = makeKnob ("drive", 92);
    auto& slider = sliderOf (*knob);

    EXPECT_DOUBLE_EQ (slider.getMinimum(), 0.0);
    EXPECT_DOUBLE_EQ (slider.getMaximum(), 100.0);
    // 35 is the parameter's default, which shows that the slider takes over the current value when
    // the knob is built.
    EXPECT_NEAR (slider.getValue(), 35.0, 1e-4);

    processor.set ("drive", 80.0f);
    EXPECT_NEAR (slider.getValue(), 80.0, 1e-4);

    // A synchronous notification runs the listeners before the call returns, so the parameter can
    // be read on the next line.
    slider.setValue (12.0, juce::sendNotificationSync);
    EXPECT_NEAR (processor.get ("drive"), 12.0f, 1e-4f);
}

TEST_F (KnobTest, DoubleClickReturnsToTheDefaultAsOneGesture)
{
    auto knob = makeKnob ("drive", 92);
    auto& slider = sliderOf (*knob);
    // Moves the value off its default first, or the double click would have nothing to change. The
    // recorder is attached after this, so it sees only the click's own events.
    processor.set ("drive", 80.0f);
    GestureRecorder recorder (*processor.state.getParameter ("drive"));

    slider.mouseDoubleClick (mouseAt (slider, 46, 46));

    EXPECT_NEAR (processor.get ("drive"), 35.0f, 1e-4f);
    EXPECT_EQ (recorder.events, oneGesture);
}

TEST_F (KnobTest, ValueChangesRepaintTheWholeKnob)
{
    auto knob = makeKnob ("drive", 54);
    // JUCE drops repaint requests of an invisible component, so without this the counter would
    // stay at 0.
    knob->setVisible (true);
    auto& repaints = RepaintCounter::installOn (*knob);

    processor.set ("drive", 60.0f);
    // The texts below the dial depend on the value as well, so repainting the slider alone would
    // leave an old number on screen.
    EXPECT_EQ (repaints.wholeRepaints, 1);
}

TEST_F (KnobTest, SetLabelRepaintsOnlyOnAChange)
{
    auto knob = makeKnob ("drive", 54);
    knob->setVisible (true);
    auto& repaints = RepaintCounter::installOn (*knob);

    // The knob was built with this same label, so nothing changes on screen.
    knob->setLabel ("DRIVE");
    EXPECT_EQ (repaints.wholeRepaints, 0);

    knob->setLabel ("BIAS");
    EXPECT_EQ (repaints.wholeRepaints, 1);

    // Of these two calls only the second differs from the label before it, which takes the count
    // from 1 to 2.
    knob->setLabel ("BIAS");
    knob->setLabel ("bias"); // case counts
    EXPECT_EQ (repaints.wholeRepaints, 2);
}

TEST_F (KnobTest, ValueTextComesFromTheFunctionThenTheParameter)
{
    std::vector<float> seen;
    // The lambda writes into seen by reference, so the vector is declared first and outlives the
    // knob.
    auto withFunction = makeKnob ("drive", 54, false, [&seen] (float v) {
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
    // A control: if the value text weren't drawn, the other two pictures would match as well, and
    // only a differing third one proves that the comparison can fail.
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
    zavtest::FailedAssertions assertions; // JUCE's slider attachment asserts on an unknown ID
    auto knob = makeKnob ("no such parameter", 44, false, [] (float v) { return juce::String (v, 1); });
    EXPECT_EQ (assertions.count(), zavtest::FailedAssertions::expected (1));
    auto& slider = sliderOf (*knob);

    // Without a parameter there is no default value to return to, so the double click stays off.
    EXPECT_FALSE (slider.isDoubleClickReturnEnabled());
    slider.setValue (3.0);
    EXPECT_DOUBLE_EQ (slider.getValue(), 3.0);
    // Painting must also get by without the parameter; the value text comes from the function
    // given above.
    paintComponent (*knob);
}

TEST_F (KnobTest, TextsSitInTheirBoxesUnderTheDial)
{
    struct Case
    {
        int size;
        bool caption;
        float labelTop, labelBox, labelHeight, valueTop, valueBox, valueHeight;
        size_t valueColour;
    };

    // The label starts 2 below the dial, and the value 1 below the label's box: 54 + 2 = 56, then
    // 56 + 16 + 1 = 73. At 150 the gap between the boxes is 2: 152 + 18 + 2 = 172.
    const Case cases[] {
        { 92, false, 94, 16, 11, 111, 16, 12.5f, 1 },
        { 54, false, 56, 16, 11, 73, 16, 12.5f, 1 },
        { 44, false, 46, 16, 11, 63, 16, 12.5f, 1 },
        { 44, true, 56, 16, 11, 73, 16, 12.5f, 1 },     // captions push both down by 10
        { 150, false, 152, 18, 13, 172, 24, 20.0f, 0 }, // large: bigger fonts and boxes
    };

    // A fixed text makes the glyph count and the width independent of the parameter and its
    // formatting.
    const auto fixedText = [] (float) { return juce::String ("+12.6"); };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.size) + (c.caption ? " with caption" : ""));
        auto knob = makeKnob ("drive", c.size, false, fixedText, c.caption ? "L" : "");
        const auto glyphs = recordPaint (*knob).glyphs();
        const auto& p = zav::currentPalette();

        // Captions "L" and "R" first, then "DRIVE", then the value.
        const size_t captions = c.caption ? 2 : 0;
        // "DRIVE" and "+12.6" have five glyphs each. The loops below find the texts by index
        // alone, so a wrong count must stop the test.
        ASSERT_EQ (glyphs.size(), captions + 5 + 5);

        for (size_t i = 0; i < captions; ++i)
        {
            EXPECT_EQ (glyphs[i].colour(), p[zav::secondaryText]);
            EXPECT_FLOAT_EQ (glyphs[i].font.getHeight(), 9.5f);
            // Captions sit beside the dial's lower end: for size 44 their baseline lies above 34
            // and at most at 46.
            EXPECT_GT (glyphs[i].position.y, (float) c.size - 10.0f);
            EXPECT_LE (glyphs[i].position.y, (float) c.size + 2.0f);
        }

        for (size_t i = captions; i < glyphs.size(); ++i)
        {
            const bool isLabel = i < captions + 5;
            const auto top = isLabel ? c.labelTop : c.valueTop;
            const auto box = isLabel ? c.labelBox : c.valueBox;
            const auto font = isLabel ? zav::makeFont (c.labelHeight, 2) : zav::makeFont (c.valueHeight, c.size >= 150 ? 1 : 0);

            // Each text is centred vertically in its box by the font's ascent and descent.
            EXPECT_FLOAT_EQ (glyphs[i].font.getHeight(), font.getHeight()) << i;
            EXPECT_EQ (glyphs[i].font.getTypefaceStyle(), font.getTypefaceStyle()) << i;
            // A glyph's position is its baseline. Centring the span from ascent to descent puts
            // that baseline half of (ascent - descent) below the middle of the box.
            EXPECT_NEAR (glyphs[i].position.y, top + box * 0.5f + (font.getAscent() - font.getDescent()) * 0.5f, 0.6f) << i;
            EXPECT_EQ (glyphs[i].colour(), isLabel ? p[zav::mainText] : p[c.valueColour]) << i;
        }

        // Both texts are centred horizontally on the knob, the label with its tracking.
        const auto width = (float) knob->getWidth();
        // Five letters have four gaps, so tracking adds 4 x 2 = 8 units, or 4 x 3 = 12 on a large
        // knob. Space after the last letter doesn't count, or the text would sit off centre.
        const auto labelWidth = naturalWidth ("DRIVE", zav::makeFont (c.labelHeight, 2)) + 4.0f * (c.size >= 150 ? 3.0f : 2.0f);
        const auto valueWidth = naturalWidth ("+12.6", zav::makeFont (c.valueHeight, c.size >= 150 ? 1 : 0));
        // Checking the first glyph of each text is enough: half of the space left over must lie
        // before it.
        EXPECT_NEAR (glyphs[captions].position.x, (width - labelWidth) * 0.5f, 0.01f);
        EXPECT_NEAR (glyphs[captions + 5].position.x, (width - valueWidth) * 0.5f, 0.01f);
    }
}
