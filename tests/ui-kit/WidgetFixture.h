#pragma once

// Helpers for the widget tests: a tiny processor with one parameter of each kind, gesture and
// repaint recorders, synthetic mouse events and image output.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui-kit/Palette.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace widgettest
{
    /** A processor whose tree holds the kinds of parameter the widgets bind to. */
    class TestProcessor : public juce::AudioProcessor
    {
    public:
        TestProcessor()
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

        const juce::String getName() const override { return "Test"; }
        void prepareToPlay (double, int) override {}
        void releaseResources() override {}
        void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
        using juce::AudioProcessor::processBlock;
        double getTailLengthSeconds() const override { return 0.0; }
        bool acceptsMidi() const override { return false; }
        bool producesMidi() const override { return false; }
        juce::AudioProcessorEditor* createEditor() override { return nullptr; }
        bool hasEditor() const override { return false; }
        int getNumPrograms() override { return 1; }
        int getCurrentProgram() override { return 0; }
        void setCurrentProgram (int) override {}
        const juce::String getProgramName (int) override { return {}; }
        void changeProgramName (int, const juce::String&) override {}
        void getStateInformation (juce::MemoryBlock&) override {}
        void setStateInformation (const void*, int) override {}

        /** Sets a parameter in its own units, as host automation would. */
        void set (const juce::String& id, float value)
        {
            auto* parameter = state.getParameter (id);
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        }

        float get (const juce::String& id) const
        {
            return state.getRawParameterValue (id)->load();
        }

        juce::AudioProcessorValueTreeState state;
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
        bool invalidateAll() override { ++wholeRepaints; return true; }
        bool invalidate (const juce::Rectangle<int>&) override { ++partialRepaints; return true; }
        void releaseResources() override {}

        int wholeRepaints = 0;
        int partialRepaints = 0;
    };

    /** A mouse event on `component` at `position`, as JUCE would deliver it. */
    inline juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> position,
                                     juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier, int clicks = 1)
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), position, buttons,
                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                 juce::MouseInputSource::defaultTiltY, &component, &component, now, position, now, clicks, false };
    }

    inline juce::MouseEvent mouseAt (juce::Component& component, int x, int y,
                                     juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier)
    {
        return mouseAt (component, juce::Point<float> ((float) x, (float) y), buttons);
    }

    /** The mouse buttons a release may come from; every one of them counts as a click. */
    inline const std::vector<juce::ModifierKeys> allButtons { juce::ModifierKeys::leftButtonModifier,
                                                              juce::ModifierKeys::rightButtonModifier,
                                                              juce::ModifierKeys::middleButtonModifier };

    /** Positions around a component of the given size and whether each counts as inside. */
    struct ReleaseCase
    {
        int x, y;
        bool inside;
    };

    inline std::vector<ReleaseCase> releaseCases (int width, int height)
    {
        return { { 0, 0, true }, { width / 2, height / 2, true }, { width - 1, height - 1, true },
                 { width, height / 2, false }, { width / 2, height, false }, { -1, height / 2, false },
                 { width / 2, -1, false }, { width + 40, height + 40, false } };
    }

    /** An opaque window-background panel to put widgets on, as the editor's content is. */
    class Backdrop : public juce::Component
    {
    public:
        void paint (juce::Graphics& g) override { g.fillAll (zav::currentPalette()[10]); }
    };

    /** Paints `component` with everything under it into an ARGB image at `scale`. */
    inline juce::Image paintComponent (juce::Component& component, float scale = 1.0f)
    {
        return component.createComponentSnapshot (component.getLocalBounds(), true, scale);
    }

    inline void writePng (const juce::Image& image, const juce::String& name)
    {
        const auto file = juce::File (ZAV_TEST_OUTPUT_DIR).getChildFile (name);
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream stream (file);
        ASSERT_TRUE (stream.openedOk()) << file.getFullPathName();
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
    }

    /** Points HOME at a fresh folder inside the current HOME for the fixture's life. */
    class ScopedHome
    {
    public:
        ScopedHome()
            : previous (juce::SystemStats::getEnvironmentVariable ("HOME", {})),
              folder (juce::File (previous).getNonexistentChildFile ("widget-test-home", {}, false))
        {
            folder.createDirectory();
            setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        }

        ~ScopedHome()
        {
            setenv ("HOME", previous.toRawUTF8(), 1);
            folder.deleteRecursively();
        }

        const juce::String previous;
        const juce::File folder;
    };
} // namespace widgettest
