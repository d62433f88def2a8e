#pragma once

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace zavtest
{
    /** Sets an environment variable for the object's lifetime and restores it afterwards. */
    class ScopedEnvironment
    {
    public:
        ScopedEnvironment (const char* variableName, const juce::String& value)
            : name (variableName)
        {
            if (const char* old = std::getenv (variableName))
                previous = std::string (old);

            ::setenv (variableName, value.toRawUTF8(), 1);
        }

        ~ScopedEnvironment()
        {
            if (previous.has_value())
                ::setenv (name.c_str(), previous->c_str(), 1);
            else
                ::unsetenv (name.c_str());
        }

    private:
        std::string name;
        std::optional<std::string> previous;

        JUCE_DECLARE_NON_COPYABLE (ScopedEnvironment)
    };

    /** A fresh home folder with an empty Documents folder, inside the tests' HOME in the build
        tree (also when a test program is started by hand, outside CTest). HOME and
        XDG_CONFIG_HOME point at it while the object lives; the folder is deleted afterwards.
        The name is unique, so test processes running side by side never share one. */
    class TestHome
    {
    public:
        TestHome()
            : folder (juce::File (ZAV_TEST_OUTPUT_DIR).getSiblingFile ("home").getChildFile ("home-" + juce::Uuid().toString()))
            , home ("HOME", folder.getFullPathName())
            , config ("XDG_CONFIG_HOME", folder.getChildFile (".config").getFullPathName())
        {
            documents().createDirectory();
        }

        ~TestHome()
        {
            folder.deleteRecursively();
        }

        /** A HOME that names no folder and that nothing can create (it lies under a plain
            file): there is no Documents folder while the result lives. */
        ScopedEnvironment withoutHomeFolder() const
        {
            const auto blocker = folder.getChildFile ("not-a-folder");
            blocker.replaceWithText ("x");
            return ScopedEnvironment ("HOME", blocker.getChildFile ("home").getFullPathName());
        }

        juce::File documents() const { return folder.getChildFile ("Documents"); }

        /** Where the interface keeps its files under this home. */
        juce::File settingsFolder() const { return documents().getChildFile ("NIMBARA/ZAV"); }
        juce::File themeFile() const { return settingsFolder().getChildFile ("theme.txt"); }
        juce::File windowSizeFile() const { return settingsFolder().getChildFile ("window_ZAV-VORN.txt"); }

        /** Where the user's presets live under this home. */
        juce::File presetsFolder() const { return documents().getChildFile ("NIMBARA/ZAV-VORN/Presets"); }

        /** Writes a user preset file with the given text; returns it. */
        juce::File writePreset (const juce::String& name, const juce::String& text) const
        {
            presetsFolder().createDirectory();
            const auto file = presetsFolder().getChildFile (name + ".zavp");
            EXPECT_TRUE (file.replaceWithText (text, false, false, nullptr));
            return file;
        }

        const juce::File folder;

    private:
        ScopedEnvironment home, config;

        JUCE_DECLARE_NON_COPYABLE (TestHome)
    };
} // namespace zavtest
