#include "SettingsFolder.h"

#include "Palette.h"
#include "platform/DocumentsFolder.h"
#include "platform/RegularFile.h"

namespace zav
{
    namespace
    {
        const char* const kitFolderName = "ZAV";
        const char* const themeFileName = "theme.txt";

        // The kit writes a few bytes; anything far larger is not one of its files and is not
        // worth reading into memory.
        constexpr juce::int64 maxSettingsFileBytes = (juce::int64) 64 * 1024;
    } // namespace

    juce::File getSettingsFolder()
    {
        const auto documents = getDocumentsFolder();

        // Without a Documents folder the names would hang off the file-system root.
        if (documents == juce::File())
            return {};

        auto folder = documents.getChildFile (makerFolderName).getChildFile (kitFolderName);
        folder.createDirectory();
        return folder;
    }

    juce::File getThemeFile()
    {
        const auto folder = getSettingsFolder();
        return folder == juce::File() ? juce::File() : folder.getChildFile (themeFileName);
    }

    void readThemeFile()
    {
        const auto file = getThemeFile();

        if (isRegularFile (file))
            lightTheme = loadSettingsText (file).trim().equalsIgnoreCase ("light");
    }

    void writeThemeFile()
    {
        const auto file = getThemeFile();

        if (file != juce::File())
            file.replaceWithText (lightTheme.load() ? "light" : "dark");
    }

    juce::String loadSettingsText (const juce::File& file)
    {
        if (file == juce::File() || ! isRegularFile (file) || file.getSize() > maxSettingsFileBytes)
            return {};

        juce::FileInputStream in (file);

        if (! in.openedOk())
            return {};

        // Read with the cap as well: the file may have grown since its size was asked.
        juce::MemoryBlock data;
        in.readIntoMemoryBlock (data, maxSettingsFileBytes + 1);

        if ((juce::int64) data.getSize() > maxSettingsFileBytes)
            return {};

        return juce::String::createStringFromData (data.getData(), (int) data.getSize());
    }
} // namespace zav
