/*
 * Turns parameter values into the engine's settings. The find functions run once, in the
 * constructor, and collect a pointer per parameter; the read functions then load through them for
 * each block and convert units, without searching or locking.
 */
#include "VornProcessor.h"

// The per-block snapshot: one atomic load per parameter, through pointers looked up by ID once.

std::atomic<float>* VornProcessor::findRawValue (const char* id) const
{
    // The atomic belongs to apvts and stays in place when a state is replaced, so the pointer may
    // be kept.
    auto* value = apvts.getRawParameterValue (id);
    jassert (value != nullptr); // every ID names a parameter of the layout
    return value;
}

VornProcessor::RawStageValues VornProcessor::findRawStageValues (const StageParameterIDs& ids) const
{
    return { findRawValue (ids.on), findRawValue (ids.type), findRawValue (ids.drive),
             findRawValue (ids.shape), findRawValue (ids.tone), findRawValue (ids.mix) };
}

VornProcessor::RawValues VornProcessor::findRawValues() const
{
    using namespace ParameterIDs;
    return { findRawStageValues (stageA), findRawStageValues (stageB), findRawValue (routing),
             findRawValue (vocalSafe), findRawValue (autoGain), findRawValue (input), findRawValue (dynamic),
             findRawValue (lowCut), findRawValue (highCut), findRawValue (mix), findRawValue (output) };
}

// The argument hides the member of the same name; the function sees a single stage only.
StageSettings VornProcessor::readStageSettings (const RawStageValues& raw)
{
    StageSettings s;
    s.on = raw.on->load() > 0.5f;
    // Rounded rather than truncated, so that 1.9999 selects type 2.
    s.type = juce::roundToInt (raw.type->load());
    // Percent becomes a fraction: 35 reads as 0.35. Tone, from -100 to 100, becomes -1 to 1.
    s.drive = raw.drive->load() * 0.01f;
    s.shape = raw.shape->load() * 0.01f;
    s.tone = raw.tone->load() * 0.01f;
    s.mix = raw.mix->load() * 0.01f;
    return s;
}

EngineSettings VornProcessor::readSettings() const
{
    // The loads are separate, so a snapshot taken while a host changes several parameters can mix
    // old and new values.
    EngineSettings s;
    s.a = readStageSettings (raw.stageA);
    s.b = readStageSettings (raw.stageB);
    s.parallel = juce::roundToInt (raw.routing->load()) == 1;
    s.vocalSafe = raw.vocalSafe->load() > 0.5f;
    s.autoGain = raw.autoGain->load() > 0.5f;
    // Decibels and hertz pass through unconverted.
    s.inputDb = raw.input->load();
    s.dynamic = raw.dynamic->load() * 0.01f;
    s.lowCutHz = raw.lowCut->load();
    s.highCutHz = raw.highCut->load();
    s.mix = raw.mix->load() * 0.01f;
    s.outputDb = raw.output->load();
    return s;
}
