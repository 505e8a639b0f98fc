/*
 * Forwards each playback call unchanged to a shared engine and keeps no state beyond that pointer,
 * so results and exceptions are the engine's own.
 */
#include "player/PlayerEngineAdapter.h"

#include "player/PlayerEngine.h"

#include <stdexcept>

namespace tavlo::player {

PlayerEngineAdapter::PlayerEngineAdapter(std::shared_ptr<PlayerEngine> engine)
    : engine_(std::move(engine))
{
    // Checked once here, which is why the forwarding methods below dereference the pointer without
    // a test; engine_ is never reassigned afterwards.
    if (!engine_)
        throw std::invalid_argument("PlayerEngineAdapter: engine is null");
}

bool PlayerEngineAdapter::IsPlaying() const
{
    return engine_->IsPlaying();
}
const std::optional<std::string>& PlayerEngineAdapter::CurrentSource() const
{
    return engine_->CurrentSource();
}
void PlayerEngineAdapter::Play(const std::string& address)
{
    engine_->Play(address);
}
void PlayerEngineAdapter::Resume()
{
    engine_->Resume();
}
void PlayerEngineAdapter::Pause()
{
    engine_->Pause();
}
void PlayerEngineAdapter::Stop()
{
    engine_->Stop();
}
void PlayerEngineAdapter::Seek(base::TimeSpan span, bool forward)
{
    engine_->Seek(span, forward);
}
void PlayerEngineAdapter::CycleAspectMode()
{
    engine_->CycleAspectMode();
}

} // namespace tavlo::player
