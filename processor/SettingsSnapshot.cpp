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
    const auto raw = [this] (int index) { return rawValues[(size_t) index]->load(); };

    EngineSettings s;
    s.a = readStageSettings (stageAFirstParameter);
    s.b = readStageSettings (stageBFirstParameter);
    s.parallel = juce::roundToInt (raw (12)) == 1;
    s.vocalSafe = raw (13) > 0.5f;
    s.autoGain = raw (14) > 0.5f;
    s.inputDb = raw (15);
    s.dynamic = raw (16) * 0.01f;
    s.lowCutHz = raw (17);
    s.highCutHz = raw (18);
    s.mix = raw (19) * 0.01f;
    s.outputDb = raw (20);
    return s;
}
