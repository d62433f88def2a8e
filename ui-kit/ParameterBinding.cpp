/*
 * Looks a parameter up by ID and ties a callback to it through a JUCE attachment owned by the
 * caller.
 */
#include "ParameterBinding.h"

namespace zav
{
    std::unique_ptr<juce::ParameterAttachment> attachToParameter (juce::AudioProcessorValueTreeState& state,
                                                                  const juce::String& parameterID,
                                                                  std::function<void (float)> onValue)
    {
        auto* parameter = state.getParameter (parameterID);

        if (parameter == nullptr)
        {
            jassertfalse; // the ID must name a parameter of the tree
            return {};
        }

        auto attachment = std::make_unique<juce::ParameterAttachment> (*parameter, std::move (onValue));
        // On the message thread this runs onValue before returning, while the caller has not yet
        // stored the attachment.
        attachment->sendInitialUpdate();
        return attachment;
    }
} // namespace zav
