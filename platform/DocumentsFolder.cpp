/*
 * Looks up the documents folder only once the home folder is known to exist.
 */
#include "DocumentsFolder.h"

juce::File getDocumentsFolder()
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);

    if (home == juce::File() || ! home.isDirectory())
        return {};

    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}
