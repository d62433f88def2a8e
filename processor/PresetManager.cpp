#include "PresetManager.h"
#include "SafeXml.h"
#include "ValueTexts.h"
#include "platform/DocumentsFolder.h"
#include "platform/RegularFile.h"

#include <algorithm>

namespace
{
    const juce::String presetExtension (".zavp");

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
        in the extension's letter case ("X.ZAVP" before "X.zavp"). */
    juce::Array<juce::File> presetFilesIn (const juce::File& folder)
    {
        // The extension matches in any letter case, also on file systems that are case-sensitive.
        juce::Array<juce::File> files;

        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*"))
            if (file.getFileName().endsWithIgnoreCase (presetExtension) && isRegularFile (file))
                files.add (file);

        // Names that differ only in letter case can coexist here; ordering them case-sensitively
        // keeps stepping through them stable.
        std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b) {
            const auto order = a.getFullPathName().compareIgnoreCase (b.getFullPathName());
            return order != 0 ? order < 0 : a.getFullPathName().compare (b.getFullPathName()) < 0;
        });

        // Presets are found by name, so a second file of the same name could never be reached.
        juce::Array<juce::File> listed;
        juce::StringArray names;

        for (const auto& file : files)
        {
            const auto name = file.getFileNameWithoutExtension();

            if (! names.contains (name))
            {
                names.add (name);
                listed.add (file);
            }
        }

        return listed;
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

    setCurrentPresetName (preset.name);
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

    const auto document = parseXmlSafely (file.loadFileAsString());

    if (document == nullptr || ! document->getTagName().equalsIgnoreCase ("ZAVPRESET"))
        return false;

    for (auto* element : document->getChildIterator())
    {
        if (! element->getTagName().equalsIgnoreCase ("P"))
            continue;

        auto* parameter = apvts.getParameter (element->getStringAttribute ("id"));

        if (parameter == nullptr || isExcluded (parameter->getParameterID()))
            continue;

        setParameterValue (*parameter, toParameterValue (element->getStringAttribute ("v").getDoubleValue()));
    }

    setCurrentPresetName (file.getFileNameWithoutExtension());
    return true;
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

    const int current = getCurrentPresetIndex (userFiles);
    const int next = current < 0 ? 0 : ((current + delta) % total + total) % total;

    if (next < numFactory)
        loadFactoryPreset (next);
    else
        loadPresetFile (userFiles[next - numFactory]);
}

int PresetManager::getCurrentPresetIndex (const juce::Array<juce::File>& userFiles) const
{
    const auto name = getCurrentPresetName();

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
    const juce::ScopedLock lock (nameLock);
    currentPresetName = newName;
}
