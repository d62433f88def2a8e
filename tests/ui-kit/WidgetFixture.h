#pragma once

// Helpers for the widget tests, on top of the kit's fixture: a processor with a parameter of
// each kind the widgets bind to, gesture and repaint recorders and synthetic mouse events.

#include "ParameterAccess.h"
#include "UiKitFixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace widgettest
{
    using zavtest::DrawOp;

    /** A processor whose tree holds the kinds of parameter the widgets bind to. */
    class ParameterProcessor : public zavtest::TestProcessor
    {
    public:
        ParameterProcessor()
            : state (*this, nullptr, "TEST", makeLayout())
        {
        }

        static juce::AudioProcessorValueTreeState::ParameterLayout makeLayout()
        {
            juce::AudioProcessorValueTreeState::ParameterLayout layout;
            layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "on", 1 }, "On", false));
            layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "safe", 1 }, "Safe", false));
            layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "routing", 1 }, "Routing",
                                                                      juce::StringArray { "SERIAL", "PARALLEL" }, 0));
            layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "mode", 1 }, "Mode",
                                                                      juce::StringArray { "ONE", "TWO", "THREE" }, 0));
            layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "drive", 1 }, "Drive",
                                                                     juce::NormalisableRange<float> (0.0f, 100.0f, 0.1f), 35.0f));
            layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "tone", 1 }, "Tone",
                                                                     juce::NormalisableRange<float> (-100.0f, 100.0f, 0.1f), 0.0f));
            return layout;
        }

        void set (const juce::String& id, float value) { zavtest::setPlainValue (state, id, value); }
        float get (const juce::String& id) const { return zavtest::plainValueOf (state, id); }

        juce::AudioProcessorValueTreeState state;
    };

    /** Base of the widget tests: the kit's GUI test set-up plus a parameter tree. */
    class WidgetTest : public zavtest::UiKitTest
    {
    protected:
        ParameterProcessor processor;
    };

    /** Records what a parameter tells its listeners, in order: "begin", "value", "end". */
    class GestureRecorder : private juce::AudioProcessorParameter::Listener
    {
    public:
        explicit GestureRecorder (juce::AudioProcessorParameter& p)
            : parameter (p)
        {
            parameter.addListener (this);
        }

        ~GestureRecorder() override { parameter.removeListener (this); }

        std::vector<std::string> events;

    private:
        void parameterValueChanged (int, float) override { events.push_back ("value"); }
        void parameterGestureChanged (int, bool starting) override { events.push_back (starting ? "begin" : "end"); }

        juce::AudioProcessorParameter& parameter;
    };

    inline const std::vector<std::string> oneGesture { "begin", "value", "end" };
    inline const std::vector<std::string> noEvents {};

    /** Counts the repaints asked of the component it is installed on (which must be visible). */
    class RepaintCounter : public juce::CachedComponentImage
    {
    public:
        static RepaintCounter& installOn (juce::Component& component)
        {
            auto* counter = new RepaintCounter();
            component.setCachedComponentImage (counter); // the component owns it

            counter->wholeRepaints = counter->partialRepaints = 0; // installing repaints once
            return *counter;
        }

        void paint (juce::Graphics&) override {}
        bool invalidateAll() override
        {
            ++wholeRepaints;
            return true;
        }
        bool invalidate (const juce::Rectangle<int>&) override
        {
            ++partialRepaints;
            return true;
        }
        void releaseResources() override {}

        int wholeRepaints = 0;
        int partialRepaints = 0;
    };

    /** A mouse event on `component` at `position`, as JUCE would deliver it. */
    inline juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> position,
                                     juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier)
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), position, buttons,
                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                 juce::MouseInputSource::defaultTiltY, &component, &component, now, position, now, 1, false };
    }

    inline juce::MouseEvent mouseAt (juce::Component& component, int x, int y,
                                     juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier)
    {
        return mouseAt (component, juce::Point<float> ((float) x, (float) y), buttons);
    }

    /** The mouse buttons a release may come from; every one of them counts the same. */
    inline const std::vector<juce::ModifierKeys> allButtons { juce::ModifierKeys::leftButtonModifier,
                                                              juce::ModifierKeys::rightButtonModifier,
                                                              juce::ModifierKeys::middleButtonModifier };

    /** A release position and whether it counts as inside the component. */
    struct ReleaseCase
    {
        int x, y;
        bool inside;
    };

    /** Corners, centre and the first positions past each edge (x = width is outside). */
    inline std::vector<ReleaseCase> releaseCases (int width, int height)
    {
        return {
            { 0, 0, true },
            { width / 2, height / 2, true },
            { width - 1, height - 1, true },
            { width, height / 2, false },
            { width / 2, height, false },
            { -1, height / 2, false },
            { width / 2, -1, false },
            { width + 40, height + 40, false },
        };
    }

    inline juce::String describe (const ReleaseCase& c, juce::ModifierKeys buttons)
    {
        return juce::String (c.x) + ", " + juce::String (c.y) + " buttons " + juce::String (buttons.getRawFlags());
    }

    /** Releases the mouse over `control` at each position with each button, the parameter `id`
        at 0 before each: a release inside sets it to 1 in one gesture, one outside sends nothing. */
    inline void expectOnlyReleasesInsideSetTheParameter (juce::Component& control, ParameterProcessor& processor,
                                                         const juce::String& id, const std::vector<ReleaseCase>& cases)
    {
        for (const auto& buttons : allButtons)
        {
            for (const auto& c : cases)
            {
                SCOPED_TRACE (describe (c, buttons));
                processor.set (id, 0.0f);
                GestureRecorder recorder (*processor.state.getParameter (id));

                control.mouseUp (mouseAt (control, c.x, c.y, buttons));

                EXPECT_EQ (processor.get (id), c.inside ? 1.0f : 0.0f);
                EXPECT_EQ (recorder.events, c.inside ? oneGesture : noEvents);
            }
        }
    }

    /** What a component's own paint asks for, children left out. */
    inline zavtest::RecordingContext recordPaint (juce::Component& component)
    {
        return zavtest::record ([&component] (juce::Graphics& g) { component.paint (g); });
    }

    /** The colour of the glyphs drawn, or transparent when there are none. */
    inline juce::Colour glyphColour (const std::vector<DrawOp>& glyphs)
    {
        return glyphs.empty() ? juce::Colours::transparentBlack : glyphs.front().colour();
    }

    /** Expects a painted rectangle to lie within `tolerance` of the expected one on every side.
        Strokes come back as outlines flattened by JUCE, a few thousandths off the exact curve. */
    inline void expectNear (juce::Rectangle<float> actual, juce::Rectangle<float> expected, const juce::String& what,
                            float tolerance = 1.0e-3f)
    {
        const float differences[] { actual.getX() - expected.getX(), actual.getY() - expected.getY(),
                                    actual.getWidth() - expected.getWidth(), actual.getHeight() - expected.getHeight() };

        for (const auto d : differences)
            EXPECT_LT (std::abs (d), tolerance) << what << ": " << actual.toString() << ", expected " << expected.toString();
    }

    /** An opaque window-background panel to put widgets on, as the editor's content is. */
    class Backdrop : public juce::Component
    {
    public:
        void paint (juce::Graphics& g) override { g.fillAll (zav::currentPalette()[zav::windowBackground]); }
    };

    /** Renders `component` with its children into an ARGB image at `scale`. */
    inline juce::Image paintComponent (juce::Component& component, float scale = 1.0f)
    {
        return component.createComponentSnapshot (component.getLocalBounds(), true, scale);
    }
} // namespace widgettest
