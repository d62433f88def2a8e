#pragma once

#include "PresetManager.h"

/** The 15 factory presets in menu and host-program order, 19 values each. */
std::vector<FactoryPreset> createFactoryPresets();
