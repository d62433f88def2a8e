#pragma once

#include "DbToGain.h"
#include "EngineSettings.h"
#include "ParameterLayout.h"

#include <cmath>

/** What a stage's controls mean in numbers, for the engine and for the editor's curves and knob
    texts alike, so that what the editor shows is what the engine does. */
namespace stagearithmetic
{
    /** The type a stage's curve and name are shown for: below TUBE is TUBE, above RADIO is RADIO. */
    inline int clampedType (int type) noexcept
    {
        return juce::jlimit (0, numDistortionTypes - 1, type);
    }

    /** The linear drive gain of a drive fraction, before the dynamic multiplier: 0 dB at drive 0 up
        to driveSpanDb at drive 1. Drives beyond 0..1 are limited, and NaN counts as 0. */
    inline float driveGain (float drive) noexcept
    {
        const float limited = drive > 0.0f ? (drive < 1.0f ? drive : 1.0f) : 0.0f;
        return dbToGain (driveSpanDb * limited);
    }

    /** The drive gain in dB for a drive in percent, as the DRIVE knobs show it. */
    inline float driveDbOfPercent (float percent) noexcept
    {
        return (percent * driveSpanDb) * 0.01f;
    }

    /** CRUSH's quantisation steps per unit for a drive fraction: 2^15 at drive 0 down to 4 at drive 1. */
    inline float crushSteps (float drive) noexcept
    {
        return std::exp2 (16.0f - drive * 13.0f - 1.0f);
    }

    /** CRUSH's hold length in oversampled samples for a shape fraction: 1 at shape 0, 41 at shape 1. */
    inline int crushHoldLength (float shape) noexcept
    {
        return 1 + (int) (40.0f * (shape * shape));
    }
} // namespace stagearithmetic
