/*
 * Builds the aspect and seek commands once in the constructor and publishes them, with the spare
 * slots, to bindings by name. Running one of the built commands calls straight into the shared
 * engine.
 */
#include "player/PlayerViewModel.h"

namespace tavlo::player {

// The base is initialised before aspectEngine_, so it gets a copy of the pointer and only then is
// the parameter moved from; the lambdas below must therefore use members, not engine.
PlayerViewModel::PlayerViewModel(std::shared_ptr<IPlayerEngine> engine,
                                 std::shared_ptr<base::ILoggerFactory> loggerFactory,
                                 std::shared_ptr<mvvm::NavigationService> navigationService)
    : BasePlayerViewModel(engine, std::move(loggerFactory), std::move(navigationService)),
      aspectEngine_(std::move(engine))
{
    aspectModeCommand_ =
        std::make_shared<mvvm::Command<>>([this] { aspectEngine_->CycleAspectMode(); });
    // The lambda captures this, so the command must not run after the view model is destroyed.
    seekBackwardCommand_ = std::make_shared<mvvm::Command<>>(
        [this] { Engine()->Seek(base::TimeSpan::FromSeconds(kSeekStepSeconds), false); });
    seekForwardCommand_ = std::make_shared<mvvm::Command<>>(
        [this] { Engine()->Seek(base::TimeSpan::FromSeconds(kSeekStepSeconds), true); });
}

const mvvm::PropertyRegistry& PlayerViewModel::Properties() const
{
    // Built on the first call and shared by all instances, which works because the entries are
    // member pointers, not values of one object.
    static const auto registry =
        mvvm::PropertyRegistry::Extending(BasePlayerViewModel::Properties())
            .Add("AspectModeCommand", &PlayerViewModel::AspectModeCommand)
            .Add("SeekBackwardCommand", &PlayerViewModel::SeekBackwardCommand)
            .Add("SeekForwardCommand", &PlayerViewModel::SeekForwardCommand)
            .Add("AuxiliaryCommand1", &PlayerViewModel::AuxiliaryCommand1)
            .Add("AuxiliaryCommand2", &PlayerViewModel::AuxiliaryCommand2)
            .Add("AuxiliaryCommand3", &PlayerViewModel::AuxiliaryCommand3);
    return registry;
}

} // namespace tavlo::player
