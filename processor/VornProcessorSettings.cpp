/*
 * Copies the held parameter references into a plain EngineSettings value, with both stages going
 * through the same helper. No ID lookup happens here.
 */
#include "VornProcessor.h"

// The per-block snapshot: one atomic load per parameter, through references looked up once.

namespace
{
    StageSettings readStageSettings (const ParameterReferences::Stage& stage)
    {
        StageSettings s;
        s.on = stage.on.isOn();
        s.type = stage.type.index();
        s.drive = stage.drive.engineValue();
        s.shape = stage.shape.engineValue();
        s.tone = stage.tone.engineValue();
        s.mix = stage.mix.engineValue();
        return s;
    }
} // namespace

// The loads happen one after another, so a change arriving midway can show in later fields and not
// in earlier ones.
EngineSettings VornProcessor::readSettings() const
{
    EngineSettings s;
    s.a = readStageSettings (parameters.stageA);
    s.b = readStageSettings (parameters.stageB);
    // Routing is a choice, reduced here to a flag: index 1 gives true, any other index false.
    s.parallel = parameters.routing.index() == 1;
    s.vocalSafe = parameters.vocalSafe.isOn();
    s.autoGain = parameters.autoGain.isOn();
    s.inputDb = parameters.input.engineValue();
    s.dynamic = parameters.dynamic.engineValue();
    s.lowCutHz = parameters.lowCut.engineValue();
    s.highCutHz = parameters.highCut.engineValue();
    s.mix = parameters.mix.engineValue();
    s.outputDb = parameters.output.engineValue();
    return s;
}
