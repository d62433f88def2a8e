#include "PresetManager.h"
#include "SafeXml.h"
#include "ValueTexts.h"
#include "platform/DocumentsFolder.h"
#include "platform/RegularFile.h"

#include <algorithm>

namespace
{
    const juce::String presetExtension (".zavp");

    // The longest file name Linux file systems take, 255 UTF-8 bytes, less what the temporary
    // file a preset is written to adds to the preset's name: a dot before it, ".zavp.tmp" after
    // it, and up to four digits when leftover temporaries of the same name are in the way.
    constexpr int maxPresetNameBytes = 255 - 1 - 9 - 4;

    template <typename Function>
    void forEachRangedParameter (const juce::AudioProcessorValueTreeState& apvts, Function&& function)
    {
        for (auto* parameter : apvts.processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                function (*ranged);
    }

    /** The parameter's current plain value, snapped to its range. */
    float currentPlainValue (const juce::RangedAudioParameter& parameter)
    {
        const auto& range = parameter.getNormalisableRange();
        return range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter.getValue())));
    }

    float defaultPlainValue (const juce::RangedAudioParameter& parameter)
    {
        const auto& range = parameter.getNormalisableRange();
        return range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter.getDefaultValue())));
    }

    /** The preset files of a folder in listing order: sorted by full path ignoring letter case,
        regular files only, and one per preset name, the first of those whose names differ only
        in the extension's letter case ("X.ZAVP" before "X.zavp"). Linear but for the sort. */
    juce::Array<juce::File> presetFilesIn (const juce::File& folder)
    {
        struct Listed
        {
            juce::String key; // the file name in upper case, as compareIgnoreCase compares it
            juce::File file;
        };

        // The extension matches in any letter case, also on file systems that are case-sensitive.
        std::vector<Listed> files;

        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*"))
            if (file.getFileName().endsWithIgnoreCase (presetExtension) && isRegularFile (file))
                files.push_back ({ file.getFileName().toUpperCase(), file });

        // All share one folder, so the names order the full paths. Names that differ only in
        // letter case can coexist here; ordering them case-sensitively keeps stepping through
        // them stable.
        std::sort (files.begin(), files.end(), [] (const Listed& a, const Listed& b) {
            const auto order = a.key.compare (b.key);
            return order != 0 ? order < 0 : a.file.getFileName().compare (b.file.getFileName()) < 0;
        });

        // Presets are found by name, so a second file of the same name could never be reached.
        // Files whose names differ only in the extension's letter case sort next to each other
        // (a name that differs elsewhere sorts before or after all of them), so comparing with
        // the previous name finds every repeat.
        juce::Array<juce::File> listed;
        listed.ensureStorageAllocated ((int) files.size());
        juce::String previousName;

        for (const auto& entry : files)
        {
            auto name = entry.file.getFileNameWithoutExtension();

            if (listed.isEmpty() || name != previousName)
            {
                listed.add (entry.file);
                previousName = std::move (name);
            }
        }

        return listed;
    }

    /** The file's text; empty, refusing the file, when it is larger than a preset file can be. */
    juce::String presetText (const juce::File& file)
    {
        juce::FileInputStream in (file);

        if (! in.openedOk() || in.getTotalLength() > PresetManager::maxPresetFileBytes)
            return {};

        // Read no more than the limit allows, also when the file grows meanwhile.
        juce::MemoryBlock bytes;
        in.readIntoMemoryBlock (bytes, PresetManager::maxPresetFileBytes + 1);

        if ((juce::int64) bytes.getSize() > PresetManager::maxPresetFileBytes)
            return {};

        return juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize());
    }
} // namespace

PresetManager::PresetManager (juce::AudioProcessorValueTreeState& parameterTree, std::vector<FactoryPreset> presets)
    : apvts (parameterTree)
    , factoryPresets (std::move (presets))
{
}

bool PresetManager::isExcluded (const juce::String& parameterID) const
{
    return excludedIDs.contains (parameterID);
}

void PresetManager::setParameterValue (juce::RangedAudioParameter& parameter, float plainValue)
{
    const auto& range = parameter.getNormalisableRange();

    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue (plainValue)));
    parameter.endChangeGesture();
}

void PresetManager::loadFactoryPreset (int index)
{
    if (! juce::isPositiveAndBelow (index, (int) factoryPresets.size()))
        return;

    forEachRangedParameter (apvts, [this] (juce::RangedAudioParameter& parameter) {
        if (! isExcluded (parameter.getParameterID()))
            setParameterValue (parameter, defaultPlainValue (parameter));
    });

    const auto& preset = factoryPresets[(size_t) index];

    // The preset's own "input" and "output" entries apply: the excluded list guards only the reset.
    for (const auto& entry : preset.values)
        if (auto* parameter = apvts.getParameter (entry.parameterID))
            setParameterValue (*parameter, entry.value);

    setLoadedPreset (preset.name, index, {});
}

juce::File PresetManager::getPresetsFolder()
{
    const auto documents = getDocumentsFolder();

    // Without a Documents folder the children would resolve at the file-system root.
    if (documents == juce::File())
        return {};

    const auto productFolder = documents.getChildFile (makerFolderName).getChildFile ("ZAV-VORN");
    productFolder.createDirectory();

    auto presetsFolder = productFolder.getChildFile ("Presets");
    presetsFolder.createDirectory();

    return presetsFolder;
}

juce::Array<juce::File> PresetManager::getUserPresetFiles()
{
    const auto folder = getPresetsFolder();
    return folder == juce::File() ? juce::Array<juce::File>() : presetFilesIn (folder);
}

bool PresetManager::loadPresetFile (const juce::File& file)
{
    // A pipe in a preset's place would block the reader.
    if (! isRegularFile (file))
        return false;

    const auto document = parseXmlSafely (presetText (file));

    if (document == nullptr || ! document->getTagName().equalsIgnoreCase ("ZAVPRESET"))
        return false;

    for (auto* element : document->getChildIterator())
    {
        if (! element->getTagName().equalsIgnoreCase ("P"))
            continue;

        auto* parameter = apvts.getParameter (element->getStringAttribute ("id"));

        if (parameter == nullptr || isExcluded (parameter->getParameterID()))
            continue;

        setParameterValue (*parameter, toParameterValue (readNumber (element->getStringAttribute ("v"))));
    }

    setLoadedPreset (file.getFileNameWithoutExtension(), -1, file);
    return true;
}

juce::String PresetManager::legalPresetName (const juce::String& typed)
{
    auto name = juce::File::createLegalFileName (typed.trim());

    // The file manager that "Open presets folder" shows hides files whose names start with a dot.
    while (name.startsWithChar ('.'))
        name = name.substring (1).trimStart();

    while (name.getNumBytesAsUTF8() > (size_t) maxPresetNameBytes)
        name = name.dropLastCharacters (1);

    return name;
}

bool PresetManager::writePresetFile (const juce::File& requested) const
{
    const auto folder = requested.getParentDirectory();

    if (requested == juce::File() || folder.isRoot() || ! folder.isDirectory())
        return false;

    // The file listed under the same preset name is replaced, whatever the letter case of its
    // extension, rather than a second file of that name being added beside it.
    auto target = requested;

    if (requested.getFileName().endsWithIgnoreCase (presetExtension))
    {
        for (const auto& file : presetFilesIn (folder))
        {
            if (file.getFileNameWithoutExtension() == requested.getFileNameWithoutExtension())
            {
                target = file;
                break;
            }
        }
    }

    if (target.isDirectory() || (target.exists() && ! target.hasWriteAccess()))
        return false;

    juce::XmlElement root ("ZAVPRESET");
    root.setAttribute ("product", "ZAV-VORN");

    forEachRangedParameter (apvts, [this, &root] (const juce::RangedAudioParameter& parameter) {
        if (isExcluded (parameter.getParameterID()))
            return;

        auto* element = root.createNewChildElement ("P");
        element->setAttribute ("id", parameter.getParameterID());
        element->setAttribute ("v", (double) currentPlainValue (parameter));
    });

    juce::MemoryOutputStream text;
    root.writeTo (text, juce::XmlElement::TextFormat());

    // Not named *.zavp, so neither the preset list nor a later crash ever shows a half-written file.
    const auto temporary = folder.getNonexistentChildFile ("." + target.getFileName(), ".tmp", false);
    const juce::TemporaryFile deleteWhenDone (target, temporary);

    {
        juce::FileOutputStream out (temporary);

        if (! out.openedOk() || ! out.write (text.getData(), text.getDataSize()))
            return false;

        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    // A short write sets no error status; the size tells.
    if (temporary.getSize() != (juce::int64) text.getDataSize())
        return false;

    return temporary.replaceFileIn (target);
}

void PresetManager::stepPreset (int delta)
{
    const auto userFiles = getUserPresetFiles();
    const int numFactory = (int) factoryPresets.size();
    const int total = numFactory + userFiles.size();

    if (total == 0)
        return;

    const auto wrap = [total] (int index) { return (index % total + total) % total; };
    const int current = getCurrentPresetIndex (userFiles);
    const int direction = delta < 0 ? -1 : 1;

    // A file that does not load is passed over in the same direction, once round at most;
    // when nothing loads, the current preset stays.
    auto index = current < 0 ? 0 : wrap (current + delta % total);

    for (int tried = 0; tried < total; ++tried, index = wrap (index + direction))
    {
        if (index < numFactory)
        {
            loadFactoryPreset (index);
            return;
        }

        if (loadPresetFile (userFiles[index - numFactory]))
            return;
    }
}

int PresetManager::getCurrentPresetIndex (const juce::Array<juce::File>& userFiles) const
{
    juce::String name;
    int factoryIndex = -1;
    juce::File userFile;

    {
        const juce::ScopedLock lock (nameLock);
        name = currentPresetName;
        factoryIndex = loadedFactoryIndex;
        userFile = loadedUserFile;
    }

    // The preset last loaded, while it is still the current one: a user file of a factory
    // preset's name is found there, not at the factory preset.
    if (juce::isPositiveAndBelow (factoryIndex, (int) factoryPresets.size()))
        return factoryIndex;

    if (userFile != juce::File())
        if (const auto position = userFiles.indexOf (userFile); position >= 0)
            return (int) factoryPresets.size() + position;

    // Otherwise by name.
    for (size_t i = 0; i < factoryPresets.size(); ++i)
        if (factoryPresets[i].name == name)
            return (int) i;

    for (int i = 0; i < userFiles.size(); ++i)
        if (userFiles.getReference (i).getFileNameWithoutExtension() == name)
            return (int) factoryPresets.size() + i;

    return -1;
}

juce::String PresetManager::getCurrentPresetName() const
{
    const juce::ScopedLock lock (nameLock);
    return currentPresetName;
}

void PresetManager::setCurrentPresetName (const juce::String& newName)
{
    setLoadedPreset (newName, -1, {});
}

void PresetManager::setLoadedPreset (const juce::String& name, int factoryIndex, const juce::File& userFile)
{
    const juce::ScopedLock lock (nameLock);
    currentPresetName = name;
    loadedFactoryIndex = factoryIndex;
    loadedUserFile = userFile;
}
