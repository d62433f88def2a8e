#pragma once

#include "IgnoreXErrors.h"
#include "TestHome.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

/** Loads the built ZAV-VORN.vst3 bundle through JUCE's own VST3 host, as a host would, with a
    home folder of its own (the plug-in keeps its window size and presets there). */
struct HostedPlugin
{
    zavtest::TestHome home;
    HostedPlugin()
    {
        zavtest::ignoreXErrors();
        const auto bundle = juce::File (ZAV_VST3_BUNDLE);
        format.findAllTypesForFile (types, bundle.getFullPathName());

        if (! types.isEmpty())
        {
            juce::String error;
            instance = format.createInstanceFromDescription (*types.getFirst(), 48000.0, 512, error);
            loadError = error;
        }
    }

    juce::AudioProcessorParameter* parameter (const juce::String& name) const
    {
        for (auto* p : instance->getParameters())
            if (p->getName (100) == name)
                return p;

        return nullptr;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::String loadError;
};

/** One fixture per test: a fresh instance of the plug-in. */
class HostedPluginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE (plugin.types.isEmpty()) << "no plug-in found in " << ZAV_VST3_BUNDLE;
        ASSERT_NE (plugin.instance, nullptr) << plugin.loadError;
    }

    juce::AudioPluginInstance& instance() { return *plugin.instance; }

    HostedPlugin plugin;
};

/** Runs the message loop, so that the host embeds and the plug-in paints its view. */
inline void runMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

/** The host's window around a plug-in editor (or any content), as a host puts it on screen. */
class HostWindow : public juce::DocumentWindow
{
public:
    explicit HostWindow (juce::Component* content)
        : juce::DocumentWindow ("Host", juce::Colours::black, 0)
    {
        setUsingNativeTitleBar (true);
        setContentOwned (content, true);
        setTopLeftPosition (0, 0);
        setVisible (true);
    }
};

inline bool hasDisplay()
{
    return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();
}
