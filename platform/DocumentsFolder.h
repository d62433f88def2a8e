#pragma once

#include <juce_core/juce_core.h>

/** The user's documents folder, as the desktop's user-dirs configuration names it
    (by default ~/Documents). Never creates it. Returns an empty juce::File when no home
    folder can be found; callers then store nothing. */
juce::File getDocumentsFolder();

/** The maker's folder inside the documents folder, which holds the settings and the presets. */
inline constexpr const char* makerFolderName = "NIMBARA";
