// Paints the widgets as the editor places them into PNG files under ZAV_TEST_OUTPUT_DIR, for a
// person to look at; the checks here only make sure that something was painted.

#include "WidgetFixture.h"

#include "ui-kit/Header.h"
#include "ui-kit/Knob.h"
#include "ui-kit/LookAndFeel.h"
#include "ui-kit/Palette.h"
#include "ui-kit/Segmented.h"
#include "ui-kit/Toggle.h"

using namespace widgettest;

namespace
{
    // Every test body runs twice, with GetParam() false for the dark theme and true for the light
    // one. The widgets are locals of the test bodies, so they are gone before the processor and
    // the backdrop they refer to.
    class WidgetImagesTest : public zavtest::UiKitTest,
                             public ::testing::WithParamInterface<bool>
    {
    protected:
        WidgetImagesTest()
        {
            // The base constructor has just reset the theme to dark, so the parameter is applied
            // here, ahead of the colours and of any widget a test builds.
            zav::lightTheme = GetParam();
            lookAndFeel.applyColours();
            backdrop.setLookAndFeel (&lookAndFeel);
        }

        ~WidgetImagesTest() override
        {
            // JUCE expects a look-and-feel to have no users left when it is destroyed, so the
            // backdrop lets go of it first.
            backdrop.setLookAndFeel (nullptr);
        }

        // Ends the file name, which keeps the two runs apart: writePng deletes an existing file of
        // the same name.
        juce::String themeName() const { return GetParam() ? "light" : "dark"; }

        void expectPainted (const juce::Image& image)
        {
            // Looks for one sampled pixel, every third in x and y, that differs from the top-left
            // one. A single flat colour fails, and so does an empty image, as the loops never run.
            const auto corner = image.getPixelAt (0, 0);
            bool painted = false;
            for (int y = 0; y < image.getHeight() && ! painted; y += 3)
                for (int x = 0; x < image.getWidth() && ! painted; x += 3)
                    painted = image.getPixelAt (x, y) != corner;
            EXPECT_TRUE (painted);
        }

        zav::LookAndFeel lookAndFeel;
        Backdrop backdrop;
        ParameterProcessor processor;
    };
} // namespace

TEST_P (WidgetImagesTest, Header)
{
    zav::Header header ("ZAV-VORN", "VOCAL DRIVE & DISTORTION");
    header.presetBox.setName ("Warm Tube Vocal");
    // The backdrop needs its size before the header copies its bounds. At scale 2 the image is
    // 2200 x 184 pixels.
    backdrop.setSize (1100, 92);
    backdrop.addAndMakeVisible (header);
    header.setBounds (backdrop.getLocalBounds());

    const auto image = paintComponent (backdrop, 2.0f);
    expectPainted (image);
    zavtest::writePng (image, "header-" + themeName());
}

TEST_P (WidgetImagesTest, Knobs)
{
    processor.set ("drive", 72.0f);
    processor.set ("tone", -40.0f);
    const auto percent = [] (float v) { return juce::String (juce::roundToInt (v)) + " %"; };
    const auto whole = [] (float v) { return juce::String (juce::roundToInt (v)); };

    zav::Knob large (processor.state, "drive", "DRIVE", 92, percent, false);
    zav::Knob medium (processor.state, "tone", "TONE", 54, whole, true);
    zav::Knob small (processor.state, "drive", "LOW CUT", 44, {}, false);
    zav::Knob captioned (processor.state, "tone", "OUTPUT", 54, {}, true, "L", "R");

    backdrop.setSize (4 * 110, 150);
    // Columns 110 wide put the knobs at x = 7, 117, 227 and 337 in a panel of 440. Only positions
    // are set, so each knob keeps the size it was constructed with.
    int x = 7;
    for (auto* knob : { &large, &medium, &small, &captioned })
    {
        backdrop.addAndMakeVisible (*knob);
        knob->setTopLeftPosition (x, 8);
        x += 110;
    }

    const auto image = paintComponent (backdrop, 2.0f);
    expectPainted (image);
    zavtest::writePng (image, "knobs-" + themeName());
}

TEST_P (WidgetImagesTest, TogglesAndSelector)
{
    // "safe" and "mode" stay at their defaults, so the picture shows a toggle in each state and a
    // selector on its second choice (PARALLEL, index 1) beside one on its first.
    processor.set ("on", 1.0f);
    processor.set ("routing", 1.0f);

    zav::Toggle on (processor.state, "on", "STAGE A");
    zav::Toggle off (processor.state, "safe", "VOCAL SAFE");
    zav::Segmented routing (processor.state, "routing", { "SERIAL", "PARALLEL" });
    zav::Segmented three (processor.state, "mode", { "ONE", "TWO", "THREE" });

    backdrop.setSize (380, 110);
    backdrop.addAndMakeVisible (on);
    backdrop.addAndMakeVisible (off);
    backdrop.addAndMakeVisible (routing);
    backdrop.addAndMakeVisible (three);
    on.setBounds (16, 14, 120, 22);
    off.setBounds (16, 50, 150, 22);
    routing.setBounds (200, 10, 158, 34);
    three.setBounds (200, 58, 158, 34);

    const auto image = paintComponent (backdrop, 2.0f);
    expectPainted (image);
    zavtest::writePng (image, "toggles-" + themeName());
}

INSTANTIATE_TEST_SUITE_P (Themes, WidgetImagesTest, ::testing::Values (false, true),
                          [] (const ::testing::TestParamInfo<bool>& theme) { return theme.param ? "Light" : "Dark"; });
