/*
 * Makes the shared buttons and panels with autoresizing translation off, since constraints derived
 * from their frames would conflict with those the caller adds; placing them in a parent is left to
 * the caller.
 */
#include "player/views/PlayerViewParts.h"

#include "player/views/BasePlayerView.h"

namespace tavlo::player {

std::shared_ptr<ui::Button> PlayerViewParts::IconButton(PlayerIcons::Icon icon, Tint tint)
{
    auto button = ui::Button::create(ui::ButtonType::System);
    button->setTranslatesAutoresizingMaskIntoConstraints(false);
    button->setAlpha(BasePlayerView::ControlAlpha);
    button->setImage(PlayerIcons::Image(icon));
    button->imageView().setContentMode(ui::ContentMode::ScaleAspectFit);
    if (tint == Tint::White)
        button->setTintColor(ui::Color::white());
    return button;
}

std::shared_ptr<ui::VisualEffectView> PlayerViewParts::BlurPanel(int style)
{
    auto panel = std::make_shared<ui::VisualEffectView>(ui::BlurEffect::fromRawValue(style));
    panel->setTranslatesAutoresizingMaskIntoConstraints(false);
    return panel;
}

// The null check lets a button be wired up before its command is set, or without one.
void PlayerViewParts::Run(const std::shared_ptr<mvvm::ICommand>& command)
{
    if (command)
        command->Execute();
}

} // namespace tavlo::player
