#include "ScopedPopupMenu.h"

ScopedPopupMenu::~ScopedPopupMenu()
{
    dismiss();
}

void ScopedPopupMenu::show (juce::PopupMenu menu, const juce::PopupMenu::Options& options,
                            std::function<void (int)> onResult)
{
    dismiss();

    auto* modalBefore = juce::Component::getCurrentlyModalComponent();
    menu.showMenuAsync (options, std::move (onResult));

    // The menu window enters the modal state as it opens.
    if (auto* modal = juce::Component::getCurrentlyModalComponent(); modal != modalBefore)
        window = modal;
}

void ScopedPopupMenu::dismiss()
{
    if (auto* open = window.getComponent())
    {
        open->exitModalState (0);
        open->setVisible (false); // JUCE deletes the window when it delivers the result
    }

    window = nullptr;
}
