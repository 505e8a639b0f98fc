#include "app/shell/player/EngineRestartAdapter.h"

#include "player/PlayerEngine.h"

#include <stdexcept>

namespace tavlo::shell {

EngineRestartAdapter::EngineRestartAdapter(std::shared_ptr<player::PlayerEngine> engine)
    : engine_(std::move(engine))
{
    if (!engine_)
        return;
    // The engine lives as long as the application; the subscriptions end with this adapter.
    subscriptions_.push_back(engine_->Playing.Subscribe([this] { OnPlaying(); }));
    subscriptions_.push_back(engine_->PlaybackFailed.Subscribe([this] { OnFailed(); }));
    subscriptions_.push_back(engine_->PlaybackEnded.Subscribe([this] { OnEnded(); }));
}

base::TimeSpan EngineRestartAdapter::CurrentPosition() const
{
    return engine_ ? engine_->CurrentTime() : base::TimeSpan();
}

async::Task<bool> EngineRestartAdapter::OpenAsync(std::string address, std::any,
                                                  std::optional<base::TimeSpan> start, std::int32_t)
{
    if (!engine_)
        co_return false;
    pendingStart_ = live_ || !start || *start <= base::TimeSpan() ? std::nullopt : start;
    engine_->Play(address);
    co_return true;
}

void EngineRestartAdapter::OnPlaying()
{
    // A reopened film continues where it broke off, once the engine can seek in it.
    if (pendingStart_ && engine_) {
        const auto start = *pendingStart_;
        pendingStart_.reset();
        engine_->Seek(start, true);
    }
    started_.Raise();
}

void EngineRestartAdapter::OnFailed()
{
    failed_.Raise();
}

void EngineRestartAdapter::OnEnded()
{
    if (live_)
        ended_.Raise();
}

} // namespace tavlo::shell
