/*
 * Builds the editor's controls, places them at fixed positions and keeps them in step with the
 * processor. The knobs, toggles and selectors are bound to a parameter when constructed; what
 * depends on the stage state or on the engine is brought up to date by refresh(), which the
 * constructor calls once and the editor's timer after that. refresh() compares the stage state
 * with the last one it applied and changes labels, dimming and painting only on a difference,
 * while levels and the preset name are handled on each call. Preset steps go to the preset
 * manager, and the box then reads the name back.
 */
#include "VornContent.h"

#include "KnobValueTexts.h"
#include "platform/DesktopOpener.h"
#include "processor/StageArithmetic.h"
#include "processor/ValueTexts.h"

#include <cmath>

namespace
{
    constexpr int designWidth = 1100;
    constexpr int designHeight = 700;
    constexpr int headerHeight = 92;
    const juce::Rectangle<int> screenBounds { 32, 120, 1036, 138 };
    // These are the left edges of stageACard and stageBCard in VornContentPaint.cpp, so a card and
    // its controls have to move together.
    constexpr int stageAX = 21;
    constexpr int stageBX = 649;
    const juce::Rectangle<int> routingBounds { 471, 318, 158, 34 };
    const juce::Rectangle<int> vocalSafeBounds { 475, 452, 150, 22 };
    const juce::Rectangle<int> autoGainBounds { 475, 488, 150, 22 };
    // The knobs start at x 62, 238, 414, 590, 766 and 942; the post section's captions and
    // separators are placed to fit these columns.
    constexpr int bottomRowX = 62, bottomRowStep = 176, bottomRowY = 559;
    constexpr int bottomKnobWidth = 96, bottomKnobHeight = 84;

    // One stage's controls relative to its left edge: x offset, y, width, height.
    constexpr int stagePlaces[6][4] {
        { 18, 297, 120, 22 },  // stage toggle
        { 150, 290, 262, 36 }, // type picker
        { 24, 342, 96, 132 },  // DRIVE
        { 148, 360, 96, 94 },  // SHAPE
        { 238, 360, 96, 94 },  // TONE
        { 328, 360, 96, 94 },  // MIX
    };

    // Alpha alone changes, so the controls of a stage that is off still take the mouse and can be
    // set in advance.
    constexpr float dimmedAlpha = 0.4f;
    constexpr int gearMenuWebsiteItem = 5;

    namespace ids = ParameterIDs;
} // namespace

VornContent::VornContent (VornProcessor& p, std::function<void()> onThemeChanged)
    : processor (p)
    , header ("ZAV-VORN", "VOCAL DRIVE & DISTORTION")
    , screen (p)
    , stageAToggle (p.apvts, ids::stageA.on, "STAGE A")
    , stageBToggle (p.apvts, ids::stageB.on, "STAGE B")
    , vocalSafeToggle (p.apvts, ids::vocalSafe, "VOCAL SAFE")
    , autoGainToggle (p.apvts, ids::autoGain, "AUTO GAIN")
    , typePickerA (p.apvts, ids::stageA.type)
    , typePickerB (p.apvts, ids::stageB.type)
    , driveA (p.apvts, ids::stageA.drive, "DRIVE", 92, formatDriveDb, false)
    , shapeA (p.apvts, ids::stageA.shape, "SHAPE", 54, formatPercent, false)
    , toneA (p.apvts, ids::stageA.tone, "TONE", 54, formatSignedInt, true)
    , mixA (p.apvts, ids::stageA.mix, "MIX", 54, formatPercent, false)
    , driveB (p.apvts, ids::stageB.drive, "DRIVE", 92, formatDriveDb, false)
    , shapeB (p.apvts, ids::stageB.shape, "SHAPE", 54, formatPercent, false)
    , toneB (p.apvts, ids::stageB.tone, "TONE", 54, formatSignedInt, true)
    , mixB (p.apvts, ids::stageB.mix, "MIX", 54, formatPercent, false)
    , inputKnob (p.apvts, ids::input, "INPUT", 44, formatDecibels, true)
    , dynamicKnob (p.apvts, ids::dynamic, "DYNAMIC", 44, formatPercent, false)
    , lowCutKnob (p.apvts, ids::lowCut, "LOW CUT", 44, formatFrequency, false)
    , highCutKnob (p.apvts, ids::highCut, "HIGH CUT", 44, formatFrequency, false)
    , mixKnob (p.apvts, ids::mix, "MIX", 44, formatPercent, false)
    , outputKnob (p.apvts, ids::output, "OUTPUT", 44, formatDecibels, true)
    , routingSelector (p.apvts, ids::routing, { "SERIAL", "PARALLEL" })
    , presetMenu (p.presets, header.presetBox, [safeThis = juce::Component::SafePointer<VornContent> (this)] {
        if (safeThis != nullptr)
            safeThis->refreshPresetBox();
    })
{
    // Adding in list order sets the z-order, and a control left out of the list would never be
    // shown.
    for (auto* child : getChildrenInOrder())
        addAndMakeVisible (child);

    header.themeToggle.onChange = std::move (onThemeChanged);
    refreshPresetBox();

    header.presetBox.onClick = [this] { presetMenu.showPresetMenu(); };
    header.previousButton.onClick = [this] { stepPreset (-1); };
    header.nextButton.onClick = [this] { stepPreset (1); };
    header.menuButton.onClick = [this] { showGearMenu(); };

    setSize (designWidth, designHeight);
    // lastTypeA, lastTypeB and lastRouting start at -1, which is no index, so this first call
    // applies labels and dimming in full.
    refresh();
}

VornContent::~VornContent() = default;

std::vector<juce::Component*> VornContent::getChildrenInOrder()
{
    return { &header, &screen, &stageAToggle, &stageBToggle, &vocalSafeToggle, &autoGainToggle,
             &typePickerA, &typePickerB, &driveA, &shapeA, &toneA, &mixA, &driveB, &shapeB, &toneB, &mixB,
             &inputKnob, &dynamicKnob, &lowCutKnob, &highCutKnob, &mixKnob, &outputKnob, &routingSelector };
}

void VornContent::resized()
{
    header.setBounds (0, 0, getWidth(), headerHeight);
    screen.setBounds (screenBounds);
    layoutStage (stageAX, stageAToggle, typePickerA, driveA, shapeA, toneA, mixA);
    layoutStage (stageBX, stageBToggle, typePickerB, driveB, shapeB, toneB, mixB);
    routingSelector.setBounds (routingBounds);
    vocalSafeToggle.setBounds (vocalSafeBounds);
    autoGainToggle.setBounds (autoGainBounds);

    int x = bottomRowX;

    for (auto* knob : { &inputKnob, &dynamicKnob, &lowCutKnob, &highCutKnob, &mixKnob, &outputKnob })
    {
        knob->setBounds (x, bottomRowY, bottomKnobWidth, bottomKnobHeight);
        x += bottomRowStep;
    }
}

void VornContent::layoutStage (int x0, juce::Component& toggle, juce::Component& picker, juce::Component& drive,
                               juce::Component& shape, juce::Component& tone, juce::Component& mix)
{
    // Same order as the rows of stagePlaces: the loop pairs them by index, so reordering one list
    // alone would misplace controls. DRIVE of stage B, for example, lands at x 649 + 24 = 673.
    juce::Component* controls[] { &toggle, &picker, &drive, &shape, &tone, &mix };

    for (size_t i = 0; i < std::size (controls); ++i)
    {
        const auto* place = stagePlaces[i];
        controls[i]->setBounds (x0 + place[0], place[1], place[2], place[3]);
    }
}

float VornContent::peakToDb (float peak)
{
    // Written as a negation so that a NaN, for which the comparison is false, leaves here together
    // with zero and negative peaks instead of reaching log10.
    if (! (peak > 0.0f))
        return -100.0f;

    // A peak of 1 gives 0 dB and 0.5 about -6 dB; 0.000001 would give -120 and is held at -100.
    return juce::jmax (-100.0f, 20.0f * std::log10 (peak));
}

void VornContent::refresh()
{
    auto raw = [this] (const char* id) { return processor.apvts.getRawParameterValue (id)->load(); };

    const auto typeA = juce::roundToInt (raw (ids::stageA.type));
    const auto typeB = juce::roundToInt (raw (ids::stageB.type));
    const auto onA = raw (ids::stageA.on) > 0.5f;
    const auto onB = raw (ids::stageB.on) > 0.5f;
    const auto routing = juce::roundToInt (raw (ids::routing));

    if (typeA != lastTypeA || typeB != lastTypeB || onA != lastOnA || onB != lastOnB || routing != lastRouting)
    {
        lastTypeA = typeA;
        lastTypeB = typeB;
        lastOnA = onA;
        lastOnB = onB;
        lastRouting = routing;

        shapeA.setLabel (shapeLabels[(size_t) stagearithmetic::clampedType (typeA)]);
        shapeB.setLabel (shapeLabels[(size_t) stagearithmetic::clampedType (typeB)]);

        for (auto* c : std::initializer_list<juce::Component*> { &typePickerA, &driveA, &shapeA, &toneA, &mixA })
            c->setAlpha (onA ? 1.0f : dimmedAlpha);

        for (auto* c : std::initializer_list<juce::Component*> { &typePickerB, &driveB, &shapeB, &toneB, &mixB })
            c->setAlpha (onB ? 1.0f : dimmedAlpha);

        // The stage descriptions and the routing diagram are painted by the content itself, so no
        // child's repaint would update them.
        repaint();
    }

    // exchange reads and clears the held peak in one atomic step, so a peak stored at that moment
    // is not cleared unread. It also makes this call consume the peaks: a second reader right
    // after it would find 0, shown as -100 dB, and one before it would take levels away from the
    // screen.
    const auto inputDb = peakToDb (processor.engine.heldInputPeak.exchange (0.0f));
    const auto outputDb = peakToDb (processor.engine.heldOutputPeak.exchange (0.0f));
    screen.pushLevels (inputDb, outputDb);
    screen.repaintChanges();

    // A host may choose a program or restore a state while the editor is open.
    refreshPresetBox();
}

juce::PopupMenu VornContent::createGearMenu()
{
    juce::PopupMenu menu;
    menu.addItem (gearMenuWebsiteItem, "Visit " + juce::URL (websiteAddress).getDomain());
    return menu;
}

void VornContent::showGearMenu()
{
    // The result callback uses nothing of the content, so a result chosen just before the
    // editor closes is harmless.
    gearMenu.show (createGearMenu(), juce::PopupMenu::Options().withTargetComponent (&header.menuButton), handleGearMenuResult);
}

void VornContent::handleGearMenuResult (int result)
{
    if (result == gearMenuWebsiteItem)
        openWithDesktop (websiteAddress);
}

void VornContent::stepPreset (int delta)
{
    processor.presets.stepPreset (delta);
    // Shows the new name at once rather than on the next timer tick.
    refreshPresetBox();
}

void VornContent::refreshPresetBox()
{
    header.presetBox.setName (processor.presets.getCurrentPresetName());
}
