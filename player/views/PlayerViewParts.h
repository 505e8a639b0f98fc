#pragma once

#include "platform/mvvm/ICommand.h"
#include "platform/ui/Button.h"
#include "platform/ui/VisualEffectView.h"
#include "player/views/PlayerIcons.h"

#include <memory>

namespace tavlo::player {

// Small builders the player's bars and pills share.
class PlayerViewParts {
public:
    // An icon button for constraints, at the controls' alpha, tinted white unless told not to.
    enum class Tint { White, Default };
    static std::shared_ptr<ui::Button> IconButton(PlayerIcons::Icon icon, Tint tint = Tint::White);
    // A blurred panel of raw style `style` (2 dark, 3 extra dark, 17 thin material dark) for
    // constraints.
    static std::shared_ptr<ui::VisualEffectView> BlurPanel(int style);
    // Executes `command` without a parameter when it is set; nothing otherwise.
    static void Run(const std::shared_ptr<mvvm::ICommand>& command);
};

} // namespace tavlo::player
