#include "VornProcessor.h"

// The per-block snapshot: 21 atomic loads in host order, no lookup by ID.

StageSettings VornProcessor::readStageSettings (int firstParameter) const
{
    const auto raw = [this, firstParameter] (int offset) { return rawValues[(size_t) (firstParameter + offset)]->load(); };

    StageSettings s;
    s.on = raw (0) > 0.5f;
    s.type = juce::roundToInt (raw (1));
    s.drive = raw (2) * 0.01f;
    s.shape = raw (3) * 0.01f;
    s.tone = raw (4) * 0.01f;
    s.mix = raw (5) * 0.01f;
    return s;
}

EngineSettings VornProcessor::readSettings() const
{
    // The global parameters in host order: routing, vocalsafe, autogain, input, dynamic,
    // lowcut, highcut, mix, output.
    const auto raw = [this] (int offset) { return rawValues[(size_t) (firstGlobalParameter + offset)]->load(); };

    EngineSettings s;
    s.a = readStageSettings (stageAFirstParameter);
    s.b = readStageSettings (stageBFirstParameter);
    s.parallel = juce::roundToInt (raw (0)) == 1;
    s.vocalSafe = raw (1) > 0.5f;
    s.autoGain = raw (2) > 0.5f;
    s.inputDb = raw (3);
    s.dynamic = raw (4) * 0.01f;
    s.lowCutHz = raw (5);
    s.highCutHz = raw (6);
    s.mix = raw (7) * 0.01f;
    s.outputDb = raw (8);
    return s;
}
