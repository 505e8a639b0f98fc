/*
 * Exposes player actions as replaceable command objects that a view reaches through getters or, by
 * name, through the property registry. The seek and aspect commands come ready from the
 * constructor, while the spare ones start empty. Setters swap the stored pointer and nothing else,
 * so the engine is not touched until a command runs.
 */
#pragma once

#include "player/BasePlayerViewModel.h"

namespace tavlo::player {

// The full-screen player's view model: adds aspect cycling and 15-second seeking, and three
// spare command slots the application may fill.
class PlayerViewModel : public BasePlayerViewModel {
public:
    // Used for both directions: the forward flag passed to Seek carries the direction, so this
    // stays positive.
    static constexpr double kSeekStepSeconds = 15.0;

    PlayerViewModel(std::shared_ptr<IPlayerEngine> engine,
                    std::shared_ptr<base::ILoggerFactory> loggerFactory,
                    std::shared_ptr<mvvm::NavigationService> navigationService);

    const std::shared_ptr<mvvm::ICommand>& AspectModeCommand() const { return aspectModeCommand_; }
    // Replaces the default that cycles the engine's aspect mode; a null value is stored as is.
    void SetAspectModeCommand(std::shared_ptr<mvvm::ICommand> value)
    {
        aspectModeCommand_ = std::move(value);
    }
    const std::shared_ptr<mvvm::ICommand>& SeekBackwardCommand() const
    {
        return seekBackwardCommand_;
    }
    void SetSeekBackwardCommand(std::shared_ptr<mvvm::ICommand> value)
    {
        seekBackwardCommand_ = std::move(value);
    }
    const std::shared_ptr<mvvm::ICommand>& SeekForwardCommand() const
    {
        return seekForwardCommand_;
    }
    void SetSeekForwardCommand(std::shared_ptr<mvvm::ICommand> value)
    {
        seekForwardCommand_ = std::move(value);
    }
    // Null until the application sets it, so check it before executing.
    const std::shared_ptr<mvvm::ICommand>& AuxiliaryCommand1() const { return auxiliaryCommand1_; }
    void SetAuxiliaryCommand1(std::shared_ptr<mvvm::ICommand> value)
    {
        auxiliaryCommand1_ = std::move(value);
    }
    const std::shared_ptr<mvvm::ICommand>& AuxiliaryCommand2() const { return auxiliaryCommand2_; }
    void SetAuxiliaryCommand2(std::shared_ptr<mvvm::ICommand> value)
    {
        auxiliaryCommand2_ = std::move(value);
    }
    const std::shared_ptr<mvvm::ICommand>& AuxiliaryCommand3() const { return auxiliaryCommand3_; }
    void SetAuxiliaryCommand3(std::shared_ptr<mvvm::ICommand> value)
    {
        auxiliaryCommand3_ = std::move(value);
    }

    // Extends the base's registry, so base properties remain reachable by name.
    const mvvm::PropertyRegistry& Properties() const override;

private:
    // The base's engine again, held for aspect cycling.
    std::shared_ptr<IPlayerEngine> aspectEngine_;
    std::shared_ptr<mvvm::ICommand> aspectModeCommand_;
    std::shared_ptr<mvvm::ICommand> seekBackwardCommand_;
    std::shared_ptr<mvvm::ICommand> seekForwardCommand_;
    std::shared_ptr<mvvm::ICommand> auxiliaryCommand1_;
    std::shared_ptr<mvvm::ICommand> auxiliaryCommand2_;
    std::shared_ptr<mvvm::ICommand> auxiliaryCommand3_;
};

} // namespace tavlo::player
