#pragma once

#include "PresetManager.h"

/** The 15 factory presets in menu and host-program order; each sets every parameter that
    PresetUse gives to the factory presets. */
std::vector<FactoryPreset> createFactoryPresets();
