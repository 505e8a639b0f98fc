/*
 * Puts the engine on the desktop's media controls and keeps the shown title current. Start creates
 * the MPRIS service, has it follow the engine and then subscribes to the now-playing messages,
 * each of which sets the title if it carries a record. The returned object owns both service and
 * subscription.
 */
#include "app/shell/player/DesktopMediaControls.h"

#include "core/models/ChannelModelFields.h"
#include "player/AppPlayerServices.h"
#include "player/MprisService.h"
#include "player/PlayerEngine.h"

namespace tavlo::shell {

std::unique_ptr<DesktopMediaControls>
DesktopMediaControls::Start(std::shared_ptr<player::PlayerEngine> engine,
                            std::shared_ptr<player::IAdjacentPlayback> adjacent,
                            base::Messenger& messenger, std::shared_ptr<base::ILogger> logger,
                            const std::string& busAddress)
{
    // Taken before `engine` is moved into the service, because Follow needs it afterwards;
    // `engine` must not be null.
    auto& followed = *engine;
    auto mpris = player::MprisService::Start(std::move(engine), std::move(logger), busAddress,
                                             std::move(adjacent));
    if (!mpris)
        return nullptr;
    mpris->Follow(followed);
    std::unique_ptr<DesktopMediaControls> controls(new DesktopMediaControls(std::move(mpris)));
    auto* service = controls->mpris_.get();
    // Every start of playback announces its entry, wherever it was chosen.
    controls->nowPlaying_ =
        messenger.Subscribe<player::NowPlayingMessage>([service](const auto& message) {
            const auto& record = message.Item() ? message.Item()->Record : nullptr;
            if (!record)
                return;
            // A missing or empty name falls back to the alternative name; with neither, the title
            // is cleared, so the previous entry's does not linger.
            auto title = models::Name(*record);
            if (!title || title->empty())
                title = models::AlternativeName(*record);
            service->SetTitle(title.value_or(""));
        });
    return controls;
}

DesktopMediaControls::DesktopMediaControls(std::unique_ptr<player::MprisService> mpris)
    : mpris_(std::move(mpris))
{}

DesktopMediaControls::~DesktopMediaControls() = default;

} // namespace tavlo::shell
