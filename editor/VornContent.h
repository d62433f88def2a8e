#pragma once

#include "LayerCache.h"
#include "PresetMenu.h"
#include "ScopedPopupMenu.h"
#include "TypePicker.h"
#include "VornScreen.h"
#include "processor/VornProcessor.h"
#include "ui-kit/Header.h"
#include "ui-kit/Knob.h"
#include "ui-kit/Segmented.h"
#include "ui-kit/Toggle.h"

#include <array>
#include <functional>
#include <vector>

/** The editor's fixed 1100 x 700 content: header, screen, both stages, routing column and post
    section, each control bound to its parameter. refresh() keeps what depends on the stage
    state (SHAPE labels, dimming, painted cards and routing diagram) and the screen's history
    up to date; the editor calls it on every timer tick. */
class VornContent : public juce::Component
{
public:
    VornContent (VornProcessor& processor, std::function<void()> onThemeChanged);
    ~VornContent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Message thread, about 30 times a second: relabels, dims and repaints the whole content
        only when a stage's type or on-state or the routing changed; always takes the held
        peaks and pushes them to the screen, which repaints what changed; the preset box follows
        the processor's current preset name. */
    void refresh();

    /** The level the screen shows for a peak: 20 log10 (peak), not below -100 dB; -100 for a
        peak that is not above 0 (or not a number). */
    static float peakToDb (float peak);

    /** SHAPE knob labels by distortion type. */
    static constexpr std::array<const char*, numDistortionTypes> shapeLabels { "BIAS", "WARMTH", "HARDNESS", "GATE",
                                                                               "AMOUNT", "SYMMETRY", "RATE", "FOCUS" };

    /** One-line descriptions under the stage cards, by distortion type. */
    static const std::array<const char*, numDistortionTypes> typeDescriptions;

    /** The header's gear menu: one item that opens the maker's site. */
    static juce::PopupMenu createGearMenu();

    /** The maker's site, opened from the gear menu. */
    static constexpr const char* websiteAddress = "https://nimbara.example";

private:
    std::vector<juce::Component*> getChildrenInOrder();
    static void layoutStage (int x0, juce::Component& toggle, juce::Component& picker, juce::Component& drive,
                             juce::Component& shape, juce::Component& tone, juce::Component& mix);
    void showGearMenu();
    static void handleGearMenuResult (int result);
    void stepPreset (int delta);
    void refreshPresetBox();

    void paintStaticLayer (juce::Graphics& g);
    static void drawStageDescription (juce::Graphics& g, juce::Rectangle<float> card, bool on, int type);

    VornProcessor& processor;

public:
    // Children in z-order, lowest first; public so that tests and the editor's callers can
    // reach the controls a user reaches.
    zav::Header header;
    VornScreen screen;
    zav::Toggle stageAToggle, stageBToggle, vocalSafeToggle, autoGainToggle;
    TypePicker typePickerA, typePickerB;
    zav::Knob driveA, shapeA, toneA, mixA;
    zav::Knob driveB, shapeB, toneB, mixB;
    zav::Knob inputKnob, dynamicKnob, lowCutKnob, highCutKnob, mixKnob, outputKnob;
    zav::Segmented routingSelector;

private:
    // The stage state last applied by refresh(); paint() draws the cards from it.
    int lastTypeA = -1, lastTypeB = -1;
    bool lastOnA = true, lastOnB = true;
    int lastRouting = -1;

    LayerCache background;

    // Last, so that they go first: an open menu or save dialog closes before the header it
    // points at.
    ScopedPopupMenu gearMenu;
    PresetMenu presetMenu;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornContent)
};
