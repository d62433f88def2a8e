#pragma once

#include <cmath>

/** Decibels to a linear gain in single precision; -100 dB and below is silence. */
inline float dbToGain (float db) noexcept
{
    return db > -100.0f ? std::pow (10.0f, db * 0.05f) : 0.0f;
}
