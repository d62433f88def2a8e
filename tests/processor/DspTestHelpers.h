#pragma once

#include "DistortionEngineInternals.h"
#include "processor/DistortionEngine.h"
#include "processor/TransferCurve.h"

#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

// Signals and engine runs shared by the DSP tests.
namespace dsptest
{
    inline std::vector<float> sine (double hz, double rate, int length, float amplitude)
    {
        // The phase comes from the index in double precision instead of a running sum, so long
        // signals don't drift in frequency.
        std::vector<float> out ((size_t) length);

        for (int i = 0; i < length; ++i)
            out[(size_t) i] = amplitude * (float) std::sin (2.0 * 3.141592653589793 * hz * i / rate);

        return out;
    }

    inline std::vector<float> noise (int length, float amplitude, unsigned seed)
    {
        std::mt19937 generator (seed);
        std::uniform_real_distribution<float> distribution (-amplitude, amplitude);
        std::vector<float> out ((size_t) length);

        for (auto& v : out)
            v = distribution (generator);

        return out;
    }

    inline double rms (const std::vector<float>& v, int from, int to)
    {
        // Covers from up to but not including to. The range must hold at least one sample, because
        // an empty one divides zero by zero.
        double sum = 0.0;

        for (int i = from; i < to; ++i)
            sum += (double) v[(size_t) i] * v[(size_t) i];

        return std::sqrt (sum / (to - from));
    }

    inline double toDb (double ratio)
    {
        return 20.0 * std::log10 (ratio);
    }

    /** Both stages off: the wet path is only the engine's own filters and gains. */
    inline EngineSettings bothStagesOff()
    {
        EngineSettings s;
        s.a.on = false;
        s.b.on = false;
        return s;
    }

    /** Stereo signal run through an engine in place, in chunks that cycle through chunkSizes. */
    struct StereoRun
    {
        std::vector<float> left, right;

        void process (DistortionEngine& engine, std::initializer_list<int> chunkSizes = { 512 })
        {
            float* channels[2] = { left.data(), right.data() };
            const int total = (int) left.size();
            auto next = chunkSizes.begin();

            for (int start = 0; start < total;)
            {
                // Each chunk is cut to what is left and to the engine's largest block: 1000
                // samples with the default size run as 512 and then 488. Chunk sizes must be
                // positive, or start would not advance.
                const int n = std::min ({ *next, total - start, engine.getMaxBlock() });
                engine.process (channels, 2, start, n);
                start += n;

                if (++next == chunkSizes.end())
                    next = chunkSizes.begin();
            }
        }
    };

    /** The outputs of every compilation of a curve's block loop that this processor can run,
        named: the dispatching block, the base loop and, where the processor has them, the AVX2
        and AVX-512 copies. */
    template <DistortionType type>
    std::vector<std::pair<std::string, std::vector<float>>> curveBlockOutputs (const TransferCurve& curve, const std::vector<float>& x,
                                                                               const std::vector<float>& gain)
    {
        using Loop = void (*) (const TransferCurve&, const float*, const float*, float*, int);

        std::vector<std::pair<std::string, Loop>> loops {
            { "block", [] (const TransferCurve& c, const float* in, const float* g, float* out, int n) { c.applyBlock<type> (in, g, out, n); } },
            { "base loop", [] (const TransferCurve& c, const float* in, const float* g, float* out, int n) { c.applyLoop<type> (in, g, out, n); } },
        };
#if ZAV_FLOATMATH_WIDE_PATHS
        if (floatmath::cpuHasAvx2)
            loops.push_back ({ "AVX2", transfercurve::applyLoopAvx2<type> });

        if (floatmath::cpuHasAvx512)
            loops.push_back ({ "AVX-512", transfercurve::applyLoopAvx512<type> });
#endif
        std::vector<std::pair<std::string, std::vector<float>>> outputs;

        for (const auto& [name, loop] : loops)
        {
            std::vector<float> out (x.size());
            loop (curve, x.data(), gain.data(), out.data(), (int) x.size());
            outputs.push_back ({ name, out });
        }

        return outputs;
    }

    /** An engine prepared with the given settings. */
    inline std::unique_ptr<DistortionEngine> makeEngine (const EngineSettings& settings, double rate = 48000.0, int channels = 2, int block = 512)
    {
        auto engine = std::make_unique<DistortionEngine>();
        engine->settings = settings;
        engine->prepare (rate, channels, block);
        return engine;
    }
} // namespace dsptest
