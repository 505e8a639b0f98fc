#pragma once

#include "player/IRendererDiscovery.h"

#include <memory>

namespace tavlo::player {

// Renderer discovery through libVLC's renderer discoverers (mDNS, for cast receivers).
class LibVlcRendererDiscovery : public IRendererDiscovery {
public:
    LibVlcRendererDiscovery();
    ~LibVlcRendererDiscovery() override;
    LibVlcRendererDiscovery(const LibVlcRendererDiscovery&) = delete;
    LibVlcRendererDiscovery& operator=(const LibVlcRendererDiscovery&) = delete;

    std::vector<RendererDiscovererDescription> ListDiscoverers(PlayerEngine& engine) override;
    bool Start(PlayerEngine& engine, const std::string& name, Handlers handlers) override;
    void Stop() override;
    // A discoverer was started and not stopped since.
    bool IsRunning() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

} // namespace tavlo::player
