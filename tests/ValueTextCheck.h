#pragma once

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <initializer_list>

namespace zavtest
{
    /** A value text as tests write it: '-' stands for the minus sign U+2212 the texts carry. */
    inline juce::String expectedText (const char* text)
    {
        return juce::String (text).replace ("-", juce::String::fromUTF8 ("\xe2\x88\x92"));
    }

    struct TextCase
    {
        float value;
        const char* text;
    };

    /** Decibel texts: one decimal, a sign on every value that does not show as zero. */
    inline const std::initializer_list<TextCase> decibelTexts {
        { 0.0f, "0.0 dB" },
        { 0.04f, "0.0 dB" },
        { -0.04f, "0.0 dB" },
        { 0.05f, "+0.1 dB" },
        { -0.05f, "-0.1 dB" },
        { 3.2f, "+3.2 dB" },
        { 24.0f, "+24.0 dB" },
        { -24.0f, "-24.0 dB" },
        { -6.0f, "-6.0 dB" },
    };

    inline void expectTexts (juce::String (*format) (float), std::initializer_list<TextCase> cases)
    {
        for (const auto& c : cases)
            EXPECT_EQ (format (c.value), expectedText (c.text)) << "value " << c.value;
    }
} // namespace zavtest
