/*
 * Lets the user change one parameter by clicking: the ends step it, the middle opens a menu, and
 * both routes write through the parameter attachment. No click sets currentIndex directly; the
 * attachment's callback does that when the parameter changes, then asks for a repaint. Stepping,
 * the menu's tick and the painted name all read the index through shownIndex(), so they agree on
 * one type. A menu result arrives later and goes through a static function, which checks that the
 * picker still exists.
 */
#include "TypePicker.h"

#include "processor/ParameterLayout.h"
#include "processor/StageArithmetic.h"
#include "ui-kit/Palette.h"
#include "ui-kit/SharedGfx.h"

namespace
{
    // Geometry in the picker's own units.
    constexpr int arrowZoneWidth = 34; // each end's click zone
    constexpr float cornerSize = 10.0f;
    // Equal to arrowZoneWidth, so the pill covers the part of the picker that opens the menu;
    // change the two together.
    constexpr float pillInsetX = 34.0f;
    constexpr float pillInsetY = 4.0f;
    constexpr float pillCornerSize = 8.0f;
    constexpr float arrowCentreInset = 17.0f; // arrow centre from each side of the body
    constexpr float arrowHalfWidth = 4.0f;
    constexpr float arrowHalfHeight = 6.0f;
    constexpr float nameHeight = 12.5f;
    constexpr float nameTracking = 2.4f;

    juce::RangedAudioParameter& typeParameter (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID)
    {
        auto* parameter = tree.getParameter (parameterID);
        jassert (parameter != nullptr); // the content passes "a_type" or "b_type", which always exist
        return *parameter;
    }

    void fillTriangle (juce::Graphics& g, juce::Point<float> a, juce::Point<float> b, juce::Point<float> c)
    {
        juce::Path triangle;
        triangle.addTriangle (a, b, c);
        g.fillPath (triangle);
    }
} // namespace

TypePicker::TypePicker (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID)
    : attachment (
        typeParameter (tree, parameterID),
        [this] (float value) {
            currentIndex = juce::roundToInt (value);
            repaint();
        },
        nullptr)
{
    // The attachment otherwise reports only later changes, so without this call a new picker would
    // show type 0 whatever the parameter holds.
    attachment.sendInitialUpdate();
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

TypePicker::~TypePicker() = default;

int TypePicker::shownIndex() const
{
    return stagearithmetic::clampedType (currentIndex);
}

void TypePicker::mouseUp (const juce::MouseEvent& event)
{
    // A press dragged off the picker and released outside is no click.
    const auto position = event.getPosition();

    if (! getLocalBounds().contains (position))
        return;

    // Steps start from the type shown, so a value outside the table never wraps from it.
    if (position.x < arrowZoneWidth)
    {
        // Adding the count less one keeps the remainder from going negative: type 0 gives (0 + 8 -
        // 1) % 8 = 7, where (0 - 1) % 8 would be -1.
        attachment.setValueAsCompleteGesture ((float) ((shownIndex() + numDistortionTypes - 1) % numDistortionTypes));
        return;
    }

    // At a width of 262 this zone is x 229 to 261, and x 34 to 228 is left for the menu.
    if (position.x > getWidth() - arrowZoneWidth)
    {
        attachment.setValueAsCompleteGesture ((float) ((shownIndex() + 1) % numDistortionTypes));
        return;
    }

    // A result chosen just before the picker goes can still arrive; the safe pointer then reads null.
    typeMenu.show (createMenu(), juce::PopupMenu::Options().withTargetComponent (this),
                   [picker = juce::Component::SafePointer<TypePicker> (this)] (int result) {
                       menuItemChosen (picker, result);
                   });
}

juce::PopupMenu TypePicker::createMenu() const
{
    juce::PopupMenu menu;

    // IDs start at 1 because JUCE reports a dismissed menu as 0.
    for (int i = 0; i < numDistortionTypes; ++i)
        menu.addItem (i + 1, typeNames[(size_t) i], true, i == shownIndex());

    return menu;
}

void TypePicker::menuItemChosen (const juce::Component::SafePointer<TypePicker>& picker, int result)
{
    if (picker == nullptr || result < 1 || result > numDistortionTypes)
        return;

    picker->attachment.setValueAsCompleteGesture ((float) (result - 1));
}

void TypePicker::paint (juce::Graphics& g)
{
    const auto& palette = zav::currentPalette();
    const auto accents = zav::accentColours();

    // The half-pixel offset puts the one-pixel outline on whole pixels inside the bounds: a 262 x
    // 36 picker has a body from 0.5 to 261.5 across.
    const juce::Rectangle<float> body (0.5f, 0.5f, (float) juce::jmax (getWidth() - 1, 0), (float) juce::jmax (getHeight() - 1, 0));

    g.setColour (palette[zav::controlFill]);
    g.fillRoundedRectangle (body, cornerSize);
    g.setColour (palette[zav::outline]);
    g.drawRoundedRectangle (body, cornerSize, 1.0f);

    // At 262 x 36 the pill is 193 x 27; the limits at 0 keep a very small picker from giving it a
    // negative size.
    const juce::Rectangle<float> pill (body.getX() + pillInsetX, body.getY() + pillInsetY,
                                       juce::jmax (body.getWidth() - 2.0f * pillInsetX, 0.0f),
                                       juce::jmax (body.getHeight() - 2.0f * pillInsetY, 0.0f));
    g.setGradientFill ({ accents.accent0, pill.getTopLeft(), accents.accent1, pill.getBottomRight(), false });
    g.fillRoundedRectangle (pill, pillCornerSize);

    g.setColour (juce::Colours::white);
    zav::drawTrackedText (g, typeNames[(size_t) shownIndex()], pill, zav::makeFont (nameHeight, 2), nameTracking,
                          juce::Justification::centred);

    g.setColour (palette[zav::secondaryText]);
    const auto cy = body.getCentreY();
    // The arrow centres fall mid-zone: 17.5 and 244.5 in a picker 262 wide.
    const auto left = body.getX() + arrowCentreInset;
    const auto right = body.getRight() - arrowCentreInset;
    fillTriangle (g, { left + arrowHalfWidth, cy - arrowHalfHeight }, { left + arrowHalfWidth, cy + arrowHalfHeight },
                  { left - arrowHalfWidth, cy });
    fillTriangle (g, { right - arrowHalfWidth, cy - arrowHalfHeight }, { right - arrowHalfWidth, cy + arrowHalfHeight },
                  { right + arrowHalfWidth, cy });
}
