#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavlo::player {

class PlayerEngine;
class RendererItem;

struct RendererDiscovererDescription {
    std::string Name;     // the service name a discoverer is created with
    std::string LongName; // for people
};

// Finds cast renderers on the network. The casting service reaches libVLC's discoverers through
// this seam so that tests can feed it renderers (none exist on a test network).
class IRendererDiscovery {
public:
    // Called on the discovery's own thread; a deleted item is the same object that was added.
    struct Handlers {
        std::function<void(std::shared_ptr<RendererItem>)> ItemAdded;
        std::function<void(std::shared_ptr<RendererItem>)> ItemDeleted;
    };

    virtual ~IRendererDiscovery() = default;
    // The discoverers the engine's libVLC instance offers.
    virtual std::vector<RendererDiscovererDescription> ListDiscoverers(PlayerEngine& engine) = 0;
    // Creates and starts the discoverer `name`; true when discovery runs.
    virtual bool Start(PlayerEngine& engine, const std::string& name, Handlers handlers) = 0;
    // Stops discovery; no handler is called once this returns.
    virtual void Stop() = 0;
};

} // namespace tavlo::player
