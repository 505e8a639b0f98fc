/*
 * Turns an address and three commands into calls on the player engine. The address arrives through
 * Prepare, Play or SetMediaAddress, and its presence decides whether the play/pause and pause
 * commands can run. Whether to pause, resume or open is decided from the engine's own state at
 * that moment.
 */
#include "player/BasePlayerViewModel.h"

#include "platform/mvvm/NavigationService.h"

#include <stdexcept>

namespace tavlo::player {

BasePlayerViewModel::BasePlayerViewModel(std::shared_ptr<IPlayerEngine> engine,
                                         std::shared_ptr<base::ILoggerFactory> loggerFactory,
                                         std::shared_ptr<mvvm::NavigationService> navigationService)
    : ParameterViewModel(std::move(loggerFactory), std::move(navigationService)),
      engine_(std::move(engine))
{
    if (!engine_)
        throw std::invalid_argument("BasePlayerViewModel: engine is null");
    // The commands capture a plain this, so they may run only while the view model lives. Close
    // takes no canPlay condition and therefore works without an address.
    auto canPlay = [this] { return CanPlay(); };
    playPauseCommand_ = std::make_shared<mvvm::Command<>>([this] { TogglePlayPause(); }, canPlay);
    pauseCommand_ = std::make_shared<mvvm::Command<>>([this] { PauseOnly(); }, canPlay);
    closeCommand_ = std::make_shared<mvvm::AsyncCommand<>>([this] { return Close(); });
}

void BasePlayerViewModel::Prepare(std::optional<std::string> parameter)
{
    mediaAddress_ = std::move(parameter);
}

void BasePlayerViewModel::Play(std::optional<std::string> parameter)
{
    Prepare(std::move(parameter));
    // Prepare must come first, because CanPlay reads the address it stores. The command itself may
    // have been set to null through SetPlayPauseCommand.
    if (!playPauseCommand_ || !playPauseCommand_->CanExecute())
        return;
    const auto& current = engine_->CurrentSource();
    // Asking again for the address already held continues from where it is instead of opening it
    // anew.
    if (mediaAddress_ && current && *current == *mediaAddress_) {
        engine_->Resume();
        return;
    }
    engine_->Play(*mediaAddress_);
}

void BasePlayerViewModel::TogglePlayPause()
{
    if (engine_->IsPlaying())
        engine_->Pause();
    else
        engine_->Resume();
}

void BasePlayerViewModel::PauseOnly()
{
    // Unlike the toggle, a repeated call never resumes playback.
    engine_->Pause();
}

async::Task<void> BasePlayerViewModel::Close()
{
    auto self = weak_from_this();
    auto navigation = Navigation();
    // The strong owner keeps the view model alive while navigation closes it. An object without a
    // shared owner, or without navigation, ends here quietly.
    auto owner = self.lock();
    if (!owner || !navigation)
        co_return;
    co_await navigation->CloseAsync(*owner);
}

const mvvm::PropertyRegistry& BasePlayerViewModel::Properties() const
{
    static const auto registry =
        mvvm::PropertyRegistry::Extending(ViewModel::Properties())
            .Add("PlayPauseCommand", &BasePlayerViewModel::PlayPauseCommand)
            .Add("PauseCommand", &BasePlayerViewModel::PauseCommand)
            .Add("CloseCommand", &BasePlayerViewModel::CloseCommand);
    return registry;
}

} // namespace tavlo::player
