#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <memory>

// The processor's parameter tree starts a timer and posts asynchronous updates, which need
// JUCE's message manager: every processor test runs with JUCE initialised.
namespace
{
    class JuceEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override { juce = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
        void TearDown() override { juce.reset(); }

    private:
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce;
    };

    [[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment (new JuceEnvironment);
} // namespace
