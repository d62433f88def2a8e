// What a user sees of the content's controls: each caption, each binding, the type descriptions,
// the dimming of a stage that is off and the header arrows' walk through the presets.

#include "EditorFixture.h"
#include "SamePixels.h"

#include "editor/VornContent.h"
#include "ui-kit/SharedGfx.h"

#include <set>
#include <thread>

namespace
{
    using editortest::EditorTest;
    using editortest::textIn;
    using editortest::withoutSpaces;
    using Rect = juce::Rectangle<float>;

    // Both areas are in the content's coordinates, and B is A moved 628 to the right, like the
    // controls of the two stages. Texts are told apart only by where their glyphs lie, so moving a
    // description in the layout means moving its area here too.
    const Rect descriptionA { 39, 501, 394, 20 }, descriptionB { 667, 501, 394, 20 };

    // The descriptions as the user reads them, by type index.
    const char* const descriptions[] {
        "WARM EVEN HARMONICS, LIKE A TUBE PREAMP",      // TUBE
        "SOFT, ROUND SATURATION WITH TAPE WARMTH",      // TAPE
        "TIGHT, FORWARD GRIT. HARDNESS = HARDER CLIP",  // TRANSISTOR
        "THICK, AGGRESSIVE FUZZ. GATE CLEANS THE TAIL", // FUZZ
        "OCTAVE-UP BUZZ AND EDGE",                      // RECTIFY
        "WAVEFOLDING: METALLIC, ROBOTIC TONES",         // FOLD
        "BIT + SAMPLE-RATE REDUCTION. RATE = LO-FI",    // CRUSH
        "NARROW CLIPPED BAND, LIKE A RADIO OR PHONE",   // RADIO
    };

    // Builds one content on the fixture's processor for each test. The members are initialised
    // before the constructor body runs, so the content already exists when the accents are set;
    // they only need to be in place before the first paint.
    class VornContentControlsTest : public EditorTest
    {
    protected:
        VornContentControlsTest()
        {
            // The accents are global, so they are set to fixed values here and the pictures do not
            // depend on what ran before.
            zav::accentColours() = { juce::Colour (0xffff3d2e), juce::Colour (0xffffc23a) };
            content.setVisible (true);
        }

        /** The caption a control paints itself: its bold texts (a knob's value text is not bold). */
        static juce::String captionOf (juce::Component& control)
        {
            // Typefaces are compared as objects, not by name or size, so bold text of any height
            // counts as caption. This holds only while makeFont hands the controls and this test
            // the same bold typeface.
            const auto bold = zav::makeFont (12.0f, 2).getTypefacePtr();
            std::vector<zavtest::DrawOp> glyphs;

            for (const auto& op : widgettest::recordPaint (control).glyphs())
                if (op.font.getTypefacePtr() == bold)
                    glyphs.push_back (op);

            // The glyphs are joined in the order they were painted. A control with two bold texts
            // gives one string: the routing selector reads as SERIAL followed by PARALLEL.
            return editortest::glyphText (glyphs);
        }

        /** The control as it appears, children included. */
        static juce::Image pictureOf (juce::Component& control)
        {
            // Unlike captionOf, this sees colours, knob positions and value texts, so a change
            // that leaves the caption alone still shows.
            return widgettest::paintComponent (control);
        }

        /** Sets a parameter's normalised value from a host thread, then lets the message
            thread deliver the change to the controls. */
        void setFromHost (const juce::String& id, float normalised)
        {
            auto& p = parameter (id);
            // Away from the message thread the change reaches the controls only as a posted
            // message. The join makes sure it has been posted, and the dispatch delivers it;
            // without either, a picture taken next could still show the old value.
            std::thread host ([&p, normalised] { p.setValueNotifyingHost (normalised); });
            host.join();
            editortest::dispatchPendingMessages();
        }

        /** Clicks a header arrow as the user does. */
        static void click (zav::IconButton& button)
        {
            // The event goes through the button's own mouse handling instead of calling onClick
            // directly, so the way from mouse to callback is tested as well.
            button.mouseUp (widgettest::mouseAt (button, 17, 17));
        }

        // The theme callback is empty because no test on this fixture switches the theme through
        // the header.
        VornContent content { processor, [] {} };
    };

    //==============================================================================
    TEST_F (VornContentControlsTest, EveryControlShowsItsCaptionAndFollowsOnlyItsOwnParameter)
    {
        struct Row
        {
            juce::Component* control;
            const char* caption;
            const char* parameterID;
        };

        // Default state: stage A TUBE, stage B TAPE, so the SHAPE knobs read BIAS and WARMTH.
        const Row rows[] {
            { &content.stageAToggle, "STAGE A", "a_on" },
            { &content.typePickerA, "TUBE", "a_type" },
            { &content.driveA, "DRIVE", "a_drive" },
            { &content.shapeA, "BIAS", "a_shape" },
            { &content.toneA, "TONE", "a_tone" },
            { &content.mixA, "MIX", "a_mix" },
            { &content.stageBToggle, "STAGE B", "b_on" },
            { &content.typePickerB, "TAPE", "b_type" },
            { &content.driveB, "DRIVE", "b_drive" },
            { &content.shapeB, "WARMTH", "b_shape" },
            { &content.toneB, "TONE", "b_tone" },
            { &content.mixB, "MIX", "b_mix" },
            { &content.routingSelector, "SERIAL PARALLEL", "routing" },
            { &content.vocalSafeToggle, "VOCAL SAFE", "vocalsafe" },
            { &content.autoGainToggle, "AUTO GAIN", "autogain" },
            { &content.inputKnob, "INPUT", "input" },
            { &content.dynamicKnob, "DYNAMIC", "dynamic" },
            { &content.lowCutKnob, "LOW CUT", "lowcut" },
            { &content.highCutKnob, "HIGH CUT", "highcut" },
            { &content.mixKnob, "MIX", "mix" },
            { &content.outputKnob, "OUTPUT", "output" },
        };

        // One control for every parameter, and every control but the header and the screen.
        std::set<juce::String> tableIDs, processorIDs;
        for (const auto& row : rows)
            tableIDs.insert (row.parameterID);
        for (auto* p : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                processorIDs.insert (ranged->getParameterID());
        EXPECT_EQ (tableIDs, processorIDs);
        // The sets alone would hide a parameter listed twice, since a set keeps one copy.
        // Comparing the set's size with the 21 rows rules that out.
        EXPECT_EQ (tableIDs.size(), std::size (rows));
        // The two extra children are the header and the screen, which have no parameter: 21 + 2 =
        // 23.
        EXPECT_EQ (content.getNumChildComponents(), (int) std::size (rows) + 2);

        for (const auto& row : rows)
        {
            EXPECT_EQ (captionOf (*row.control), withoutSpaces (row.caption)) << row.parameterID;

            if (auto* knob = dynamic_cast<zav::Knob*> (row.control))
            {
                // The painted caption is compared without spaces, so the label is checked as well
                // to catch a missing or doubled space, as in "LOW CUT".
                EXPECT_EQ (knob->getLabel(), row.caption) << row.parameterID;
            }
        }

        // All pictures are taken before the first change, so each later comparison is against the
        // same default state.
        std::vector<juce::Image> before;
        for (const auto& row : rows)
            before.push_back (pictureOf (*row.control));

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.parameterID);
            const auto original = parameter (row.parameterID).getValue();
            // The value jumps to the far end of the range, at least half of it away, so the
            // picture must change visibly. A switch at 0 goes to 1, and a knob at 0.5 goes to 0.
            setFromHost (row.parameterID, original < 0.5f ? 1.0f : 0.0f);

            // Each change is checked against all 21 controls, so a control bound to the wrong
            // parameter fails twice: once for moving, once for staying still. The loop does not
            // call refresh(), which would relabel the SHAPE knob after a type change and dim five
            // controls after a stage switch.
            for (size_t i = 0; i < std::size (rows); ++i)
            {
                const bool changed = ! zavtest::samePixels (pictureOf (*rows[i].control), before[i]);
                EXPECT_EQ (changed, rows[i].control == row.control) << "the control of " << rows[i].parameterID;
            }

            // Without putting the value back, this control would differ from its picture in before
            // during every later row.
            setFromHost (row.parameterID, original);
        }
    }

    TEST_F (VornContentControlsTest, StageCardsDescribeEachTypeInItsOwnWords)
    {
        setPlain ("b_on", 1.0f);

        for (int type = 0; type < 8; ++type)
        {
            // The two stages never have the same type, so a card that shows the other stage's
            // description fails. B still goes through all eight types: type 6 on A puts (6 + 3) %
            // 8 = 1, TAPE, on B.
            const auto typeB = (type + 3) % 8;
            setPlain ("a_type", (float) type);
            setPlain ("b_type", (float) typeB);
            content.refresh();
            const auto recording = widgettest::recordPaint (content);

            EXPECT_EQ (textIn (recording, descriptionA), withoutSpaces (descriptions[type])) << "stage A, type " << type;
            EXPECT_EQ (textIn (recording, descriptionB), withoutSpaces (descriptions[typeB])) << "stage B, type " << typeB;
        }
    }

    TEST_F (VornContentControlsTest, AStageThatIsOffIsDimmedItsDescriptionAndItsControls)
    {
        struct Case
        {
            float onA, onB;
        };

        const auto secondary = zav::currentPalette()[zav::secondaryText];
        // withAlpha replaces the opacity instead of scaling it, so the dimmed text is drawn at
        // 128/255, about half.
        const auto dimmedText = secondary.withAlpha ((juce::uint8) 0x80);

        const std::pair<Rect, std::vector<juce::Component*>> stages[] {
            { descriptionA, { &content.typePickerA, &content.driveA, &content.shapeA, &content.toneA, &content.mixA } },
            { descriptionB, { &content.typePickerB, &content.driveB, &content.shapeB, &content.toneB, &content.mixB } },
        };

        // The order matters as well as the combinations: going from (0, 1) to (1, 0) switches both
        // stages in one refresh, one up and one down.
        for (const auto& c : { Case { 1, 1 }, Case { 0, 1 }, Case { 1, 0 }, Case { 0, 0 } })
        {
            SCOPED_TRACE ("A " + juce::String (c.onA) + ", B " + juce::String (c.onB));
            setPlain ("a_on", c.onA);
            setPlain ("b_on", c.onB);
            content.refresh();
            const auto recording = widgettest::recordPaint (content);

            for (size_t stage = 0; stage < 2; ++stage)
            {
                const auto on = (stage == 0 ? c.onA : c.onB) > 0.5f;
                const auto& [area, controls] = stages[stage];
                int glyphs = 0;

                for (const auto& op : recording.glyphs())
                {
                    if (area.contains (op.position))
                    {
                        ++glyphs;
                        EXPECT_EQ (op.colour(), on ? secondary : dimmedText) << "stage " << stage;
                    }
                }

                // The colour check above passes when no glyph is found, so a missing description
                // has to be caught here.
                EXPECT_GT (glyphs, 0) << "stage " << stage;

                // JUCE keeps a component's opacity in 8 bits. 0.4 is exactly 102/255, so it comes
                // back unchanged and can be compared without a tolerance.
                for (auto* control : controls)
                    EXPECT_EQ (control->getAlpha(), on ? 1.0f : 0.4f) << "stage " << stage;
            }

            // The stage switches stay at full opacity in all four cases, because they are what
            // turns an off stage on again.
            EXPECT_EQ (content.stageAToggle.getAlpha(), 1.0f);
            EXPECT_EQ (content.stageBToggle.getAlpha(), 1.0f);
        }
    }

    TEST_F (VornContentControlsTest, TheHeaderArrowsWalkTheFactoryPresetsThenTheUsersAndBack)
    {
        // The files are written after the content was built, so the walk passes only if the arrows
        // find presets added since then. Each file holds a drive value that no factory step uses,
        // which shows that the file itself was loaded.
        home.writePreset ("Alpha", "<ZAVPRESET product=\"ZAV-VORN\"><P id=\"a_drive\" v=\"11\"/></ZAVPRESET>");
        home.writePreset ("Beta", "<ZAVPRESET product=\"ZAV-VORN\"><P id=\"a_drive\" v=\"22\"/></ZAVPRESET>");

        struct Step
        {
            int direction;
            const char* name;
            float drive;
        };

        // From "Default": on through the factory presets into the user presets, round to the
        // start, and back across from the user presets into the factory ones.
        const Step steps[] {
            { 1, "HALVENTA - DORVA", 77 },
            { 1, "Warm Tape", 40 },
            { 1, "Tube Glow", 50 },
            { 1, "Gritty Rap", 45 },
            { 1, "Trap Distort", 55 },
            { 1, "Rock Scream", 70 },
            { 1, "Phone", 50 },
            { 1, "Megaphone", 75 },
            { 1, "Old Radio", 50 },
            { 1, "Lo-Fi Crush", 55 },
            { 1, "Fuzz Monster", 85 },
            { 1, "Folded Robot", 60 },
            { 1, "Parallel Grit", 60 },
            { 1, "Subtle Saturation", 20 },
            { 1, "Alpha", 11 },
            { 1, "Beta", 22 },
            { 1, "Default", 35 },
            { -1, "Beta", 22 },
            { -1, "Alpha", 11 },
            { -1, "Subtle Saturation", 20 },
            { -1, "Parallel Grit", 60 },
        };

        ASSERT_EQ (content.header.presetBox.getPresetName(), "Default");

        // Each step starts where the one before ended, so the order of the table is part of the
        // test and one wrong step makes the following ones fail too.
        for (const auto& step : steps)
        {
            SCOPED_TRACE (juce::String (step.direction > 0 ? "next to " : "previous to ") + step.name);
            click (step.direction > 0 ? content.header.nextButton : content.header.previousButton);

            // No refresh() comes between click and check, so the click itself must update the box.
            // Name and drive are both needed: "Folded Robot" and "Parallel Grit" share a drive of
            // 60, and a name could change without its values being applied.
            EXPECT_EQ (content.header.presetBox.getPresetName(), step.name);
            EXPECT_EQ (processor.presets.getCurrentPresetName(), step.name);
            EXPECT_EQ (plain ("a_drive"), step.drive);
        }
    }
} // namespace
