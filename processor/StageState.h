#pragma once

#include "EngineSettings.h"
#include "ParameterLayout.h"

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

    /** Audio thread: processSample over data[0 .. numSamples) in place, sample j with the gain
        driveGain x dynamicGain[j / 4] (one host sample's multiplier for its four oversampled
        samples). Gives the same results as the per-sample calls; the settings' constants are
        worked out once. Allocates nothing. */
    void processBlock (float* data, int numSamples, const StageSettings& s, float driveGain, const float* dynamicGain);

    /** Audio thread: processBlock on the left and right states of one stage together, which
        lets the two channels' independent filters overlap. Same results as two processBlocks. */
    static void processBlockPair (StageState& left, StageState& right, float* leftData, float* rightData, int numSamples,
                                  const StageSettings& s, float driveGain, const float* dynamicGain);

private:
    struct Coefficients;

    /** One step of the mix fade; true when the stage is off and faded out, so that the
        sample passes untouched. */
    bool advanceFade (const StageSettings& s);

    /** True when a step of the fade would leave it where it is, as it then stays. */
    bool fadeSettled (const StageSettings& s) const;

    /** RADIO's band-pass on the given states: the curve's input for stage input x. */
    template <typename Sample>
    static Sample radioBand (Sample x, Sample& ic1, Sample& ic2, const Coefficients& c);

    /** RADIO's band-pass: the curve's input for stage input x. */
    float radioInput (float x, const Coefficients& c);

    /** Steps that lead to the transfer curve: RADIO's band-pass and the curve itself. */
    template <DistortionType type>
    float curveSample (float x, float gain, const Coefficients& c);

    /** FUZZ's gate envelope step for stage input x; returns the envelope. */
    float followGate (float x);

    /** FUZZ's gate gain step towards target; returns the gain. */
    float moveGate (float target);

    /** CRUSH's hold and quantisation of the curve's output. */
    float hold (float curveOutput, const Coefficients& c);

    /** Steps after the hold on the given states, the gate's gain and the fade given: TAPE
        low-pass, the gate, DC blocker, tone and blend. */
    template <DistortionType type, typename Sample>
    static Sample filterHeld (Sample x, Sample y, Sample gate, Sample mix, Sample dcCoefs, Sample toneCoefs, Sample& tapeState,
                              Sample& dcState, Sample& toneState, const Coefficients& c);

    /** Steps after the curve, the gate's gain given: hold, TAPE low-pass, the gate, DC blocker,
        tone and blend. */
    template <DistortionType type>
    float filterSample (float x, float curveOutput, float gate, const Coefficients& c);

    /** Steps after the curve: gate, hold, TAPE low-pass, DC blocker, tone and blend. */
    template <DistortionType type>
    float finishSample (float x, float curveOutput, const Coefficients& c);

    /** Off and faded out: advances only the fade and returns true. */
    bool skipIfSilent (int numSamples, const StageSettings& s);

    template <DistortionType type>
    void processRun (float* data, int numSamples, const StageSettings& s, float driveGain, const float* dynamicGain);

    template <DistortionType type>
    static void processOnPair (StageState& left, StageState& right, float* leftData, float* rightData, int numSamples,
                               const StageSettings& s, float driveGain, const float* dynamicGain);
};
