#pragma once

#include "VornContent.h"
#include "ui-kit/ScaledEditor.h"

#include <memory>

/** The product's editor: the kit's scaled shell with the product accents and one VornContent,
    refreshed on every tick of the shell's timer. */
class VornEditor : public zav::ScaledEditor
{
public:
    explicit VornEditor (VornProcessor& owner);
    ~VornEditor() override;

protected:
    void tick() override;

private:
    /** The theme flag is process-wide: a switch in one editor recolours every open editor. */
    void onThemeChanged();

    /** Re-applies the colours of the current theme and repaints the whole editor. */
    void applyTheme();

    std::unique_ptr<VornContent> content;
    bool showsLightTheme = false; // the theme applyTheme last painted with

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornEditor)
};
