/*
 * Checks how VornContent is built, what refresh() takes from the processor, and what the content
 * paints. The tests change parameters, raw values, presets or engine peaks, usually call
 * content.refresh() in place of the editor's tick, and then look at labels, opacities, requested
 * repaints, window pixels or a recorded paint. refresh() is the step that carries changes into
 * labels, opacities and the preset name, so looking before it shows the old state. Expected
 * colours come from the global palette, accents and theme flag, which therefore have to be set
 * before the paint under test.
 */
#include "EditorFixture.h"
#include "WindowFixture.h"

#include "editor/VornContent.h"
#include "ui-kit/Palette.h"

#include <cmath>
#include <limits>

namespace
{
    using editortest::EditorTest;
    using editortest::textIn;
    using zavtest::DrawOp;
    using widgettest::RepaintCounter;
    using Rect = juce::Rectangle<float>;

    class VornContentTest : public EditorTest
    {
    protected:
        VornContentTest()
        {
            zav::accentColours() = { juce::Colour (0xffff3d2e), juce::Colour (0xffffc23a) };
            content.setVisible (true);
        }

        // Lists the five controls that dim with a stage. The stage's own switch is left out
        // because it keeps full opacity, and tests check it separately.
        std::vector<juce::Component*> stageControls (bool stageA)
        {
            if (stageA)
                return { &content.typePickerA, &content.driveA, &content.shapeA, &content.toneA, &content.mixA };

            return { &content.typePickerB, &content.driveB, &content.shapeB, &content.toneB, &content.mixB };
        }

        // Returning all the opacities lets one comparison with a vector of five equal values check
        // the whole stage.
        std::vector<float> alphas (bool stageA)
        {
            std::vector<float> result;

            for (auto* c : stageControls (stageA))
                result.push_back (c->getAlpha());

            return result;
        }

        /** The solid fills of the content's own paint whose bounds equal r (within 0.01). */
        static std::vector<DrawOp> fillsAt (const std::vector<DrawOp>& fills, Rect r)
        {
            std::vector<DrawOp> result;

            // Position and size must both match, so a shape that merely covers or touches r is not
            // counted. The tolerance absorbs float rounding only; a shift of a tenth of a pixel is
            // already a miss.
            for (const auto& op : fills)
                if (std::abs (op.bounds.getX() - r.getX()) < 0.01f && std::abs (op.bounds.getY() - r.getY()) < 0.01f
                    && std::abs (op.bounds.getWidth() - r.getWidth()) < 0.01f
                    && std::abs (op.bounds.getHeight() - r.getHeight()) < 0.01f)
                    result.push_back (op);

            // All matches are returned, not just the first, so a caller that expects exactly one
            // also notices a shape drawn twice.
            return result;
        }

        // The callback writes to themeCallbacks, which is declared after the content and set to 0
        // once the content is built. The counter therefore covers only calls made after
        // construction.
        VornContent content { processor, [this] { ++themeCallbacks; } };
        int themeCallbacks = 0;
    };

    TEST_F (VornContentTest, ChildrenAreInMemberOrderLowestFirst)
    {
        // JUCE paints children from index 0 upwards, so this order decides which control lies on
        // top where bounds overlap. The stage knobs do overlap: SHAPE spans 169 to 265 and TONE
        // starts at 259.
        const std::vector<juce::Component*> expected {
            &content.header, &content.screen, &content.stageAToggle, &content.stageBToggle, &content.vocalSafeToggle,
            &content.autoGainToggle, &content.typePickerA, &content.typePickerB, &content.driveA, &content.shapeA,
            &content.toneA, &content.mixA, &content.driveB, &content.shapeB, &content.toneB, &content.mixB,
            &content.inputKnob, &content.dynamicKnob, &content.lowCutKnob, &content.highCutKnob, &content.mixKnob,
            &content.outputKnob, &content.routingSelector
        };

        ASSERT_EQ (content.getNumChildComponents(), (int) expected.size());

        for (int i = 0; i < (int) expected.size(); ++i)
        {
            EXPECT_EQ (content.getChildComponent (i), expected[(size_t) i]) << i;
            EXPECT_TRUE (expected[(size_t) i]->isVisible()) << i;
        }

        // Both flags start as true, so the check fails if the call does not write them. With both
        // false, clicks on the screen's area go to what lies beneath it.
        bool screenClicks = true, screenChildClicks = true;
        content.screen.getInterceptsMouseClicks (screenClicks, screenChildClicks);
        EXPECT_FALSE (screenClicks || screenChildClicks);
    }

    TEST_F (VornContentTest, EveryChildSitsWhereTheLayoutPutsIt)
    {
        struct Place
        {
            juce::Component* child;
            juce::Rectangle<int> bounds;
        };

        // Stage B is stage A moved 628 to the right, as in 39 to 667 and 349 to 977. The six knobs
        // of the bottom row stand 176 apart, from 62 to 942. A change to one stage or knob has to
        // keep these steps or be entered here.
        const Place places[] {
            { &content.header, { 0, 0, 1100, 92 } },
            { &content.screen, { 32, 120, 1036, 138 } },
            { &content.stageAToggle, { 39, 297, 120, 22 } },
            { &content.typePickerA, { 171, 290, 262, 36 } },
            { &content.driveA, { 45, 342, 96, 132 } },
            { &content.shapeA, { 169, 360, 96, 94 } },
            { &content.toneA, { 259, 360, 96, 94 } },
            { &content.mixA, { 349, 360, 96, 94 } },
            { &content.stageBToggle, { 667, 297, 120, 22 } },
            { &content.typePickerB, { 799, 290, 262, 36 } },
            { &content.driveB, { 673, 342, 96, 132 } },
            { &content.shapeB, { 797, 360, 96, 94 } },
            { &content.toneB, { 887, 360, 96, 94 } },
            { &content.mixB, { 977, 360, 96, 94 } },
            { &content.routingSelector, { 471, 318, 158, 34 } },
            { &content.vocalSafeToggle, { 475, 452, 150, 22 } },
            { &content.autoGainToggle, { 475, 488, 150, 22 } },
            { &content.inputKnob, { 62, 559, 96, 84 } },
            { &content.dynamicKnob, { 238, 559, 96, 84 } },
            { &content.lowCutKnob, { 414, 559, 96, 84 } },
            { &content.highCutKnob, { 590, 559, 96, 84 } },
            { &content.mixKnob, { 766, 559, 96, 84 } },
            { &content.outputKnob, { 942, 559, 96, 84 } },
        };

        // Nothing in this file sets the content's size, so it must give itself 1100 by 700 when it
        // is built.
        EXPECT_EQ (content.getBounds(), juce::Rectangle<int> (0, 0, 1100, 700));

        for (const auto& p : places)
            EXPECT_EQ (p.child->getBounds(), p.bounds) << p.child->getBounds().toString();
    }

    TEST_F (VornContentTest, TheFirstRefreshRunsBeforeTheFirstPaint)
    {
        // Default state: stage A TUBE on, stage B TAPE off.
        EXPECT_EQ (content.shapeA.getLabel(), "BIAS");
        EXPECT_EQ (content.shapeB.getLabel(), "WARMTH");
        EXPECT_EQ (alphas (true), std::vector<float> (5, 1.0f));
        EXPECT_EQ (alphas (false), std::vector<float> (5, 0.4f));
        EXPECT_EQ (content.stageBToggle.getAlpha(), 1.0f);
        EXPECT_EQ (content.header.presetBox.getPresetName(), "Default");
    }

    // Follows a raw type value through rounding and clamping to its label. 2.5 rounds to the even
    // 2, HARDNESS, and 3.5 to 4, AMOUNT; 9 and 1.0e9 are held at 7, FOCUS, and -3 at 0, BIAS.
    // Without the clamp such values would index outside the eight types.
    TEST_F (VornContentTest, EveryTypeGivesItsShapeLabelAndOutOfRangeValuesClamp)
    {
        // Raw values written directly reach what the parameter itself never holds; halfway
        // values round to even.
        const std::vector<std::pair<float, const char*>> cases {
            { 0.0f, "BIAS" },
            { 1.0f, "WARMTH" },
            { 2.0f, "HARDNESS" },
            { 3.0f, "GATE" },
            { 4.0f, "AMOUNT" },
            { 5.0f, "SYMMETRY" },
            { 6.0f, "RATE" },
            { 7.0f, "FOCUS" },
            { 9.0f, "FOCUS" },
            { -3.0f, "BIAS" },
            { 2.5f, "HARDNESS" },
            { 3.5f, "AMOUNT" },
            { 1.0e9f, "FOCUS" },
        };

        for (const auto& [raw, label] : cases)
        {
            // Storing into the raw value skips the parameter's own range and its listeners, so
            // refresh() has to read the value itself to see the change.
            processor.apvts.getRawParameterValue ("b_type")->store (raw);
            processor.apvts.getRawParameterValue ("a_type")->store (raw);
            content.refresh();
            EXPECT_EQ (content.shapeA.getLabel(), juce::String (label)) << raw;
            EXPECT_EQ (content.shapeB.getLabel(), juce::String (label)) << raw;
        }
    }

    TEST_F (VornContentTest, ATypeChangeRepaintsTheContentOnceThenTicksRepaintOnlyWhatChanged)
    {
        windowtest::Window window (content, 1.0f);
        // This refresh and paint use up whatever was pending from opening the window, so the
        // bounds read below come from the type change alone.
        content.refresh();
        window.paintChanges();

        setPlain ("a_type", 5.0f); // FOLD
        content.refresh();
        EXPECT_EQ (content.shapeA.getLabel(), "SYMMETRY");
        // A type change invalidates the whole content, not only the knob with the new label,
        // because the type's description is painted by the content and not by a child.
        EXPECT_EQ (window.pendingBounds(), content.getLocalBounds());
        window.paintChanges();

        // Silence: the picture stays as it is, so nothing is asked to repaint.
        for (int tick = 0; tick < 3; ++tick)
        {
            // The type is now the same as on the last refresh, so a tick that repaints regardless
            // of changes fails here.
            content.refresh();
            EXPECT_TRUE (window.pendingBounds().isEmpty()) << window.pendingBounds().toString();
        }

        // A peak: the screen's history alone.
        processor.engine.heldInputPeak = 0.5f;
        content.refresh();
        EXPECT_FALSE (window.pendingBounds().isEmpty());
        // Both checks are needed: empty bounds would mean the peak was not shown, and bounds
        // beyond the screen would mean a level repaints the costly rest of the content on every
        // tick.
        EXPECT_TRUE (content.screen.getBounds().contains (window.pendingBounds())) << window.pendingBounds().toString();
    }

    TEST_F (VornContentTest, TheContentIsOpaqueUnderTheScreensCorners)
    {
        // The content leaves the screen's area unpainted but for its rounded corners, which the
        // screen does not cover: whatever the corner size, no pixel of the window stays
        // transparent, at any scale, in either theme.
        for (const bool light : { false, true })
            for (const float scale : { 1.0f, 1.6f, 2.0f })
            {
                // The theme is set before the window is made, so the window's first picture is
                // already painted in it.
                zav::lightTheme = light;
                windowtest::Window window (content, scale);
                const auto& image = window.pixels();
                const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
                int transparent = 0;

                for (int y = 0; y < image.getHeight(); ++y)
                    for (int x = 0; x < image.getWidth(); ++x)
                        transparent += pixels.getPixelColour (x, y).getAlpha() < 0xff ? 1 : 0;

                EXPECT_EQ (transparent, 0) << (light ? "light " : "dark ") << scale;
            }
    }

    TEST_F (VornContentTest, TicksWithLevelsEqualAFullRepaint)
    {
        // The content at the largest window (its screen at a fraction of a pixel), on the
        // editor's background as in a window: after ticks that repaint only parts, the window
        // equals the whole content painted afresh.
        widgettest::Backdrop editor;
        editor.setSize (content.getWidth(), content.getHeight());
        // The backdrop does not own the content; it only shows it as the editor would, with the
        // content on top of an opaque background.
        editor.addAndMakeVisible (content);

        for (const bool light : { false, true })
        {
            zav::lightTheme = light;
            // At 1.6 the screen's left edge, 32, falls at 51.2 and its width of 1036 becomes
            // 1657.6, so partial repaints have to deal with edges inside a pixel.
            windowtest::Window window (editor, 1.6f);

            for (int tick = 0; tick < 30; ++tick)
            {
                // The peaks are written again on each tick because refresh() takes them and leaves
                // zero. The two sines run at different speeds, so input and output rise and fall
                // independently: input is near its 0.5 at tick 8, output near its 0.8 at tick 12.
                // The gain climbs steadily to 8.7 dB at tick 29.
                processor.engine.heldInputPeak = 0.5f * std::abs (std::sin ((float) tick * 0.2f));
                processor.engine.heldOutputPeak = 0.8f * std::abs (std::sin ((float) tick * 0.13f));
                processor.engine.dynamicGainDb = (float) tick * 0.3f;
                content.refresh();
                // Only the areas refresh() asked for are painted. An area it forgot keeps old
                // pixels, which the comparison after the loop finds.
                window.paintChanges();
            }

            const auto whole = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.6f);
            // A difference of up to 2 is accepted because painting in clipped parts at a
            // fractional scale can round a colour differently from painting in one go. Stale
            // content differs by far more.
            EXPECT_LE (windowtest::largestDifference (window.pixels(), whole), 2) << (light ? "light" : "dark");
        }

        // The content belongs to the fixture and outlives this local backdrop, so it is taken out
        // before the backdrop goes away.
        editor.removeChildComponent (&content);
    }

    TEST_F (VornContentTest, ThePresetBoxFollowsTheProcessorOnTheNextTick)
    {
        // A host choosing a program or restoring a state changes the name behind the editor's back.
        processor.setCurrentProgram (3);
        const auto chosen = processor.presets.getCurrentPresetName();
        // If program 3 were also called "Default", the checks below would pass without the box
        // following anything.
        ASSERT_NE (chosen, "Default");
        // The box still shows the old name here, because a change made in the processor reaches it
        // only through refresh().
        EXPECT_EQ (content.header.presetBox.getPresetName(), "Default");
        content.refresh();
        EXPECT_EQ (content.header.presetBox.getPresetName(), chosen);

        juce::MemoryBlock state;
        // The name belongs to no preset, so it can come back only from the stored state.
        processor.presets.setCurrentPresetName ("Stored Elsewhere");
        processor.getStateInformation (state);
        // Moves the processor away from the stored name first. Otherwise it would still hold
        // "Stored Elsewhere", and a restore that ignored the name would pass.
        processor.setCurrentProgram (0);
        content.refresh();
        processor.setStateInformation (state.getData(), (int) state.getSize());
        content.refresh();
        EXPECT_EQ (content.header.presetBox.getPresetName(), "Stored Elsewhere");
    }

    TEST_F (VornContentTest, SwitchingAStageOffAndOnBetweenTicksLeavesNoTrace)
    {
        // The counter goes in before the changes, so a repaint asked for directly by a parameter
        // change would be counted as well as one from refresh().
        auto& contentRepaints = RepaintCounter::installOn (content);
        setPlain ("a_on", 0.0f);
        setPlain ("a_on", 1.0f);
        content.refresh();
        // refresh() compares the current values with those it last showed, not with each change in
        // between. Going from on to off and back to on is therefore no change and costs no
        // repaint.
        EXPECT_EQ (contentRepaints.wholeRepaints, 0);
        EXPECT_EQ (alphas (true), std::vector<float> (5, 1.0f));
    }

    TEST_F (VornContentTest, StageSwitchesDimTheirOwnControlsOnly)
    {
        struct Case
        {
            float aOn, bOn;
            float alphaA, alphaB;
        };

        // The default is A on and B off, so the first case switches A alone, the second both
        // stages and the third A alone again. In the third, B must stay at 1.0 while A drops to
        // 0.4.
        for (const auto& c : { Case { 0, 0, 0.4f, 0.4f }, Case { 1, 1, 1.0f, 1.0f }, Case { 0, 1, 0.4f, 1.0f } })
        {
            setPlain ("a_on", c.aOn);
            setPlain ("b_on", c.bOn);
            content.refresh();
            EXPECT_EQ (alphas (true), std::vector<float> (5, c.alphaA)) << c.aOn << c.bOn;
            EXPECT_EQ (alphas (false), std::vector<float> (5, c.alphaB)) << c.aOn << c.bOn;
            EXPECT_EQ (content.stageAToggle.getAlpha(), 1.0f);
            EXPECT_EQ (content.stageBToggle.getAlpha(), 1.0f);
        }
    }

    TEST_F (VornContentTest, ARoutingChangeRepaintsTheContentAndChangesNoLabelOrOpacity)
    {
        auto& contentRepaints = RepaintCounter::installOn (content);
        setPlain ("routing", 1.0f);
        content.refresh();
        // The diagram is part of the content's own paint, so the content has to be repainted, and
        // once is enough. The checks that follow make sure the rest of the refresh is not upset by
        // a routing change.
        EXPECT_EQ (contentRepaints.wholeRepaints, 1);
        EXPECT_EQ (content.shapeA.getLabel(), "BIAS");
        EXPECT_EQ (content.shapeB.getLabel(), "WARMTH");
        EXPECT_EQ (alphas (true), std::vector<float> (5, 1.0f));
        EXPECT_EQ (alphas (false), std::vector<float> (5, 0.4f));
    }

    TEST_F (VornContentTest, PeaksBecomeDecibelsWithAFloorAndNoCeiling)
    {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        // The level is 20 * log10 (peak), held at -100 from below: 0.5 gives -6.0206, and 1.0e-6
        // would give -120 but is raised to -100. Zero, negative and NaN peaks have no usable
        // logarithm and land on the floor as well. Peaks above 1 are not cut, so 2.0 gives
        // +6.0206.
        const std::vector<std::pair<float, float>> cases {
            { 1.0f, 0.0f },
            { 0.5f, -6.0206f },
            { 2.0f, 6.0206f },
            { 1.0e-6f, -100.0f },
            { 0.0f, -100.0f },
            { -0.5f, -100.0f },
            { nan, -100.0f },
            { std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity() },
        };

        for (const auto& [peak, db] : cases)
        {
            const auto result = VornContent::peakToDb (peak);

            // Infinity needs its own check: infinity minus infinity is NaN, so EXPECT_NEAR would
            // fail even for the right result.
            if (std::isinf (db))
                EXPECT_TRUE (std::isinf (result) && result > 0.0f) << peak;
            else
                EXPECT_NEAR (result, db, 1.0e-3f) << peak;
        }
    }

    TEST_F (VornContentTest, RefreshTakesTheHeldPeaksAndLeavesZero)
    {
        processor.engine.heldInputPeak = 0.5f;
        processor.engine.heldOutputPeak = 2.0f;
        content.refresh();
        // Leaving zero behind means each tick shows only peaks that arrived since the last one. If
        // the value stayed, a single loud moment would be drawn again on every tick.
        EXPECT_EQ (processor.engine.heldInputPeak.load(), 0.0f);
        EXPECT_EQ (processor.engine.heldOutputPeak.load(), 0.0f);
    }

    TEST_F (VornContentTest, PreviousAndNextStepThePresetsAndShowTheName)
    {
        // Factory presets only: the test home has no user files.
        auto press = [this] (zav::IconButton& button) {
            // A failed ASSERT leaves only this lambda, which is enough to avoid calling an empty
            // function; the checks after press then still run and report.
            ASSERT_TRUE (button.onClick != nullptr);
            button.onClick();
        };

        // "Default" is the first preset, so going back from it wraps round to the last one. With
        // no user files that is the last factory preset, and the next press wraps forward to
        // "Default" again.
        press (content.header.previousButton);
        EXPECT_EQ (processor.presets.getCurrentPresetName(), "Subtle Saturation");
        EXPECT_EQ (content.header.presetBox.getPresetName(), "Subtle Saturation");
        EXPECT_EQ (plain ("a_drive"), 20.0f) << "the preset was applied";

        press (content.header.nextButton);
        EXPECT_EQ (content.header.presetBox.getPresetName(), "Default");

        // The current name matches no preset here, so there is no position to step from, and next
        // goes to the first preset.
        processor.presets.setCurrentPresetName ("Nothing Like It");
        press (content.header.nextButton);
        EXPECT_EQ (content.header.presetBox.getPresetName(), "Default");
    }

    TEST_F (VornContentTest, TheGearMenuHasOneItemForTheMakersSite)
    {
        // The menu is only built and read, never shown, so the test needs no window and no click.
        const auto menu = VornContent::createGearMenu();
        juce::PopupMenu::MenuItemIterator items (menu);
        // The iterator stands before the first item until next() succeeds, so getItem() may only
        // be called after this check.
        ASSERT_TRUE (items.next());
        const auto& item = items.getItem();
        EXPECT_EQ (item.itemID, 5);
        EXPECT_EQ (item.text, "Visit nimbara.example");
        EXPECT_TRUE (item.isEnabled);
        EXPECT_FALSE (item.isTicked);
        // A second item of any kind, a separator included, would make this true.
        EXPECT_FALSE (items.next());
        // Checks only the form of the address; nothing is opened or fetched.
        EXPECT_TRUE (juce::URL (VornContent::websiteAddress).isWellFormed());
        EXPECT_TRUE (content.header.menuButton.onClick != nullptr);
    }

    TEST_F (VornContentTest, TheThemeSwitchCallsTheEditorsCallback)
    {
        ASSERT_TRUE (content.header.themeToggle.onChange != nullptr);
        // The toggle's callback is called directly, so this covers the link from the header to the
        // function handed to the constructor, not the mouse handling.
        content.header.themeToggle.onChange();
        EXPECT_EQ (themeCallbacks, 1);
    }

    using editortest::withoutSpaces;

    TEST_F (VornContentTest, RoutingDiagramFollowsTheParameter)
    {
        struct Case
        {
            float routing;
            std::vector<Rect> lines;
            juce::Point<float> blockA, blockB;
        };

        // Serial is one line from 482 to 618 at y 401, with blocks 34 by 24 on it: their top is
        // 389, so their middle is 389 + 12 = 401. In parallel the line splits between x 500 and
        // 600 into branches at y 380 and 422. The blocks sit at 368 and 410, again 12 above their
        // branch, both centred on x 550.
        const Case cases[] {
            { 0.0f, { { 482, 401, 136, 1.5f } }, { 500, 389 }, { 566, 389 } },
            {
                1.0f,
                {
                    { 482, 401, 18, 1.5f },
                    { 600, 401, 18, 1.5f },
                    { 500, 380, 1.5f, 42 },
                    { 599, 380, 1.5f, 42 },
                    { 500, 380, 100, 1.5f },
                    { 500, 422, 100, 1.5f },
                },
                { 533, 368 },
                { 533, 410 },
            },
        };

        const auto& accents = zav::accentColours();

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.routing);
            // No refresh() follows, so the paint itself must read the current routing rather than
            // a value kept from the last tick.
            setPlain ("routing", c.routing);
            const auto fills = widgettest::recordPaint (content).fills();

            for (const auto& line : c.lines)
            {
                const auto found = fillsAt (fills, line);
                // Exactly one match is required: none would mean a missing line, two a line drawn
                // twice.
                ASSERT_EQ (found.size(), 1u) << line.toString();
                EXPECT_EQ (found[0].colour(), zav::currentPalette()[zav::secondaryText]);
            }

            // Each block: a translucent body and an outline in its stage's accent.
            const std::pair<juce::Point<float>, juce::Colour> blocks[] { { c.blockA, accents.accent0 }, { c.blockB, accents.accent1 } };

            for (const auto& [at, colour] : blocks)
            {
                const auto body = fillsAt (fills, { at.x, at.y, 34.0f, 24.0f });
                ASSERT_EQ (body.size(), 1u) << at.toString();
                // The body is the accent at 0x2e, 46/255 or about 18 percent, so the line running
                // behind the block stays visible through it.
                EXPECT_EQ (body[0].colour(), colour.withAlpha ((juce::uint8) 0x2e));
                // The outline reaches 0.8 beyond the body on every side. For a body at 500, 389 it
                // is found at 499.2, 388.2 with a size of 35.6 by 25.6, which keeps it distinct
                // from the body in the search.
                EXPECT_EQ (fillsAt (fills, Rect (at.x, at.y, 34.0f, 24.0f).expanded (0.8f)).size(), 1u) << "outline";
            }

            // The other routing's single line is not drawn.
            EXPECT_EQ (fillsAt (fills, { 482, 401, 136, 1.5f }).size(), c.routing == 0.0f ? 1u : 0u);
        }
    }

    TEST_F (VornContentTest, StageCardsDescribeTheirTypeAndDimWhenOff)
    {
        const Rect descriptionA { 39, 501, 394, 20 }, descriptionB { 667, 501, 394, 20 };
        const auto secondary = zav::currentPalette()[zav::secondaryText];

        struct Case
        {
            float typeA, typeB, onB;
        };

        // The cases give the stages different types each time, so swapped cards are noticed. Only
        // B is switched off, so A's text must keep its full colour while B's goes to half opacity
        // and back.
        for (const auto& c : { Case { 0, 1, 0 }, Case { 7, 6, 1 }, Case { 2, 5, 0 } })
        {
            setPlain ("a_type", c.typeA);
            setPlain ("b_type", c.typeB);
            setPlain ("b_on", c.onB);
            content.refresh();
            const auto recording = widgettest::recordPaint (content);

            // The expected text comes from the content's own table, so this checks that the right
            // entry is drawn for each type and not how the entries are worded.
            EXPECT_EQ (textIn (recording, descriptionA), withoutSpaces (VornContent::typeDescriptions[(size_t) c.typeA]));
            EXPECT_EQ (textIn (recording, descriptionB), withoutSpaces (VornContent::typeDescriptions[(size_t) c.typeB]));

            for (const auto& op : recording.glyphs())
            {
                if (descriptionA.contains (op.position))
                {
                    EXPECT_EQ (op.colour(), secondary);
                }

                if (descriptionB.contains (op.position))
                {
                    EXPECT_EQ (op.colour(), c.onB > 0.5f ? secondary : secondary.withAlpha ((juce::uint8) 0x80));
                }
            }
        }
    }

    TEST_F (VornContentTest, CaptionsAndFooterTexts)
    {
        const auto recording = widgettest::recordPaint (content);
        // The expected texts have no spaces because they are put together from glyphs. Separate
        // texts in one area run together, so the name and the version in the footer read as one
        // string.
        const std::pair<Rect, const char*> texts[] {
            { { 471, 295, 158, 18 }, "ROUTING" },
            { { 471, 426, 40, 16 }, "IN" },
            { { 590, 426, 40, 16 }, "OUT" },
            { { 40, 549, 100, 16 }, "PRE" },
            { { 392, 549, 160, 16 }, "POSTFILTER" },
            { { 744, 549, 160, 16 }, "OUTPUT" },
            { { 26, 664, 400, 36 }, "ZAV-VORNv1.0.0" },
            { { 700, 664, 374, 36 }, "BURNITBEAUTIFUL." },
        };

        for (const auto& [area, text] : texts)
            EXPECT_EQ (textIn (recording, area), text) << area.toString();

        const auto fills = recording.fills();
        const auto outline = zav::currentPalette()[zav::outline];

        // The two dividers stand halfway between neighbouring knobs: DYNAMIC ends at 334 and LOW
        // CUT starts at 414, which gives 374, and HIGH CUT ends at 686 and MIX starts at 766,
        // which gives 726. The third line is the top edge of the footer, over the full width.
        for (const auto& line : { Rect { 374, 556, 1, 80 }, Rect { 726, 556, 1, 80 }, Rect { 0, 664, 1100, 1 } })
        {
            const auto found = fillsAt (fills, line);
            ASSERT_EQ (found.size(), 1u) << line.toString();
            EXPECT_EQ (found[0].colour(), outline);
        }
    }

    TEST_F (VornContentTest, GlowsAreBrighterForStageAInTheLightTheme)
    {
        for (const bool light : { false, true })
        {
            zav::lightTheme = light;
            const auto fills = widgettest::recordPaint (content).fills();
            // The first three fills are read by index below, so the test has to stop here if there
            // are fewer.
            ASSERT_GE (fills.size(), 3u);

            // The order of painting is part of the check: the background must come first, or it
            // would cover the glows.
            EXPECT_EQ (fills[0].colour(), zav::currentPalette()[zav::windowBackground]);

            const auto& glowA = fills[1].fill;
            const auto& glowB = fills[2].fill;
            ASSERT_TRUE (glowA.isGradient() && glowB.isGradient());
            EXPECT_TRUE (glowA.gradient->isRadial);
            // Only the glow of stage A depends on the theme, 41/255 in light and 33/255 in dark;
            // the glow of stage B is 41/255 in both.
            EXPECT_EQ (glowA.gradient->getColour (0).getAlpha(), light ? 0x29 : 0x21);
            EXPECT_EQ (glowA.gradient->getColour (1).getAlpha(), 0);
            // In a radial gradient the first point is the centre and the distance to the second is
            // the radius. Stage A glows from the top edge at 132, 12 percent of the width, with a
            // radius of about 710; stage B from the bottom edge at 1012, 92 percent, with about
            // 809.
            EXPECT_EQ (glowA.gradient->point1, juce::Point<float> (132.0f, 0.0f));
            EXPECT_EQ (glowA.gradient->point2, juce::Point<float> (832.0f, 120.0f));
            EXPECT_EQ (glowB.gradient->getColour (0).getAlpha(), 0x29);
            EXPECT_EQ (glowB.gradient->getColour (0).withAlpha ((juce::uint8) 0xff), zav::accentColours().accent1);
            EXPECT_EQ (glowB.gradient->point1, juce::Point<float> (1012.0f, 700.0f));
            EXPECT_EQ (glowB.gradient->point2, juce::Point<float> (1812.0f, 580.0f));
        }
    }
} // namespace
