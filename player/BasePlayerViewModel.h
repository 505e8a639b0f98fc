#pragma once

#include "platform/mvvm/AsyncCommand.h"
#include "platform/mvvm/Command.h"
#include "platform/mvvm/ViewModel.h"
#include "player/IPlayerEngine.h"

#include <memory>
#include <optional>
#include <string>

namespace tavlo::player {

// What every player screen needs: the engine, the address to play, play/pause, pause and close.
// Holds no playback state of its own; every question about playback goes to the engine. The
// navigation parameter is the address to play.
class BasePlayerViewModel : public mvvm::ParameterViewModel<std::optional<std::string>> {
public:
    BasePlayerViewModel(std::shared_ptr<IPlayerEngine> engine,
                        std::shared_ptr<base::ILoggerFactory> loggerFactory,
                        std::shared_ptr<mvvm::NavigationService> navigationService);

    const std::shared_ptr<IPlayerEngine>& Engine() const { return engine_; }

    const std::optional<std::string>& MediaAddress() const { return mediaAddress_; }
    void SetMediaAddress(std::optional<std::string> value) { mediaAddress_ = std::move(value); }

    const std::shared_ptr<mvvm::ICommand>& PlayPauseCommand() const { return playPauseCommand_; }
    void SetPlayPauseCommand(std::shared_ptr<mvvm::ICommand> value)
    {
        playPauseCommand_ = std::move(value);
    }
    const std::shared_ptr<mvvm::ICommand>& PauseCommand() const { return pauseCommand_; }
    void SetPauseCommand(std::shared_ptr<mvvm::ICommand> value)
    {
        pauseCommand_ = std::move(value);
    }
    const std::shared_ptr<mvvm::ICommand>& CloseCommand() const { return closeCommand_; }
    void SetCloseCommand(std::shared_ptr<mvvm::ICommand> value)
    {
        closeCommand_ = std::move(value);
    }

    using mvvm::ParameterViewModel<std::optional<std::string>>::Prepare;
    // Takes the address to play.
    void Prepare(std::optional<std::string> parameter) override;

    // Opens `parameter` on the engine, or resumes when the engine already holds that address.
    // Without an address nothing is played.
    void Play(std::optional<std::string> parameter);

    const mvvm::PropertyRegistry& Properties() const override;

protected:
    void TogglePlayPause();
    void PauseOnly();
    async::Task<void> Close();
    bool CanPlay() const { return mediaAddress_.has_value(); }

private:
    std::shared_ptr<IPlayerEngine> engine_;
    std::optional<std::string> mediaAddress_;
    std::shared_ptr<mvvm::ICommand> playPauseCommand_;
    std::shared_ptr<mvvm::ICommand> pauseCommand_;
    std::shared_ptr<mvvm::ICommand> closeCommand_;
};

} // namespace tavlo::player
