/*
 * Feeds tables of knob values and expected texts to expectTexts, one table per formatter.
 */
#include "ValueTextCheck.h"
#include "editor/KnobValueTexts.h"

using zavtest::expectTexts;

TEST (KnobValueTexts, PercentRoundsHalvesToEven)
{
    expectTexts (formatPercent, { { 0.0f, "0 %" }, { 35.0f, "35 %" }, { 100.0f, "100 %" }, { 34.5f, "34 %" }, { 35.5f, "36 %" }, { 99.5f, "100 %" } });
}

TEST (KnobValueTexts, SignedIntegerHasNoSignedZero)
{
    // Values that round to zero lose their sign, so 0.5 and -0.5 both read "0", while 0.6 reads
    // "+1".
    expectTexts (formatSignedInt,
                 {
                     { 0.0f, "0" },
                     { 0.5f, "0" },
                     { -0.5f, "0" },
                     { 0.6f, "+1" },
                     { -0.6f, "-1" },
                     { 2.5f, "+2" },
                     { -2.5f, "-2" },
                     { 100.0f, "+100" },
                     { -100.0f, "-100" },
                 });
}

TEST (KnobValueTexts, DriveShowsTheStageGain)
{
    // The text grows by 0.36 dB per unit of the knob: 35 gives 12.6, and 0.1 gives 0.036, which
    // one decimal shows as +0.0.
    expectTexts (formatDriveDb,
                 {
                     { 0.0f, "+0.0 dB" },
                     { 0.1f, "+0.0 dB" },
                     { 30.0f, "+10.8 dB" },
                     { 35.0f, "+12.6 dB" },
                     { 50.0f, "+18.0 dB" },
                     { 100.0f, "+36.0 dB" },
                 });
}

TEST (KnobValueTexts, GainsNeverShowSignedZero)
{
    expectTexts (formatGainDb, zavtest::decibelTexts);
}
