#include "processor/PresetManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <optional>
#include <string>

// Listing the user presets folder, as every preset menu opening and every arrow click does, with
// 1,000, 10,000 and 30,000 preset files. HOME points at a temporary folder while it runs. Run with
//   ZavVornBenchmarks --benchmark_filter=PresetList

namespace
{
    /** A home folder whose presets folder holds `count` small preset files, for the process's
        lifetime; HOME is restored and the folder deleted at exit. */
    class PresetHome
    {
    public:
        explicit PresetHome (int count)
            : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("zav-preset-list-" + juce::Uuid().toString()))
        {
            if (const char* old = std::getenv ("HOME"))
                previousHome = std::string (old);

            ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
            folder.getChildFile ("Documents").createDirectory();

            const auto presets = PresetManager::getPresetsFolder();
            juce::Random random (count);

            // Names in no particular order, with mixed letter case, as a real folder has them.
            for (int i = 0; i < count; ++i)
            {
                const auto name = juce::String ("Preset ") + juce::String::toHexString (random.nextInt64()) + (i % 3 == 0 ? " Lead" : " vox");
                presets.getChildFile (name + ".zavp").replaceWithText ("<ZAVPRESET/>");
            }
        }

        ~PresetHome()
        {
            folder.deleteRecursively();

            if (previousHome.has_value())
                ::setenv ("HOME", previousHome->c_str(), 1);
            else
                ::unsetenv ("HOME");
        }

    private:
        const juce::File folder;
        std::optional<std::string> previousHome;
    };

    void listPresetFiles (benchmark::State& state)
    {
        const PresetHome home ((int) state.range (0));

        for (auto _ : state)
            benchmark::DoNotOptimize (PresetManager::getUserPresetFiles());

        state.SetItemsProcessed (state.iterations() * state.range (0));
    }
} // namespace

BENCHMARK (listPresetFiles)->Name ("PresetList/getUserPresetFiles")->Arg (1000)->Arg (10000)->Arg (30000)->Unit (benchmark::kMillisecond);
