#pragma once

#include "EngineSettings.h"

/** Filter states and coefficients of one distortion stage on one channel, run at the
    oversampled rate. A type's own state only advances while that type is selected. */
struct StageState
{
    double rate = 192000.0;
    float dcCoef = 0.001f;
    float toneCoef = 0.05f;
    float gateAttackCoef = 0.01f;
    float gateReleaseCoef = 0.001f;

    float dcLow = 0.0f;
    float toneLow = 0.0f;
    float tapeLow = 0.0f;
    float gateEnvelope = 0.0f;
    float gateGain = 1.0f;
    float heldSample = 0.0f;
    float radioIc1 = 0.0f;
    float radioIc2 = 0.0f;
    float mixSmoothed = -1.0f; // negative until the first sample after a reset
    int holdCounter = 0;

    /** Set-up thread: stores the rate, computes the coefficients and resets. */
    void prepare (double oversampledRate);

    /** Clears the signal state; rate and coefficients stay. */
    void reset();

    /** Audio thread: one oversampled sample; gain is the linear drive including the
        dynamic multiplier. Allocates nothing. */
    float processSample (float x, const StageSettings& s, float gain);
};
