#pragma once

#include "FloatMath.h"

/** Decibels to a linear gain in single precision; -100 dB and below is silence. */
inline float dbToGain (float db) noexcept
{
    return db > -100.0f ? floatmath::pow (10.0f, db * 0.05f) : 0.0f;
}
