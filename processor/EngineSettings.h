#pragma once

/** The stages run oversampled by two 2x stages, four times the host rate. */
inline constexpr int oversamplingOrder = 2;
inline constexpr int oversamplingFactor = 1 << oversamplingOrder;

/** A stage's drive gain spans this many dB over its drive range 0..1. */
inline constexpr float driveSpanDb = 36.0f;

// The defaults below are what an engine holds before anyone hands it settings, and what the
// engine's own tests and benchmarks are written against. They are the parameters' defaults in
// engine units (to the rounding of the percent conversion) except for stage A's drive: 0.4 here,
// 35 % as a parameter. In the processor they count only until the first snapshot: the
// constructor prepares the engine with them (so the auto-gain estimate starts from a drive of
// 0.4), and prepareToPlay and every block replace them with a snapshot of the parameters before
// the engine uses them again.

/** The settings of one distortion stage in engine units. */
struct StageSettings
{
    bool on = true;
    int type = 0;       // DistortionType index 0..7
    float drive = 0.4f; // 0..1
    float shape = 0.3f; // 0..1
    float tone = 0.0f;  // -1..+1
    float mix = 1.0f;   // 0..1
};

/** A snapshot of every parameter of the chain, taken once per block. */
struct EngineSettings
{
    StageSettings a;
    StageSettings b { false, 1, 0.3f, 0.4f, 0.0f, 1.0f };
    bool parallel = false;
    bool vocalSafe = true;
    bool autoGain = true;
    float inputDb = 0.0f;       // -24..+24
    float dynamic = 0.3f;       // 0..1
    float lowCutHz = 80.0f;     // 20..2000
    float highCutHz = 20000.0f; // 1000..20000
    float mix = 1.0f;           // 0..1
    float outputDb = 0.0f;      // -24..+24
};
