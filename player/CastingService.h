#pragma once

#include "platform/base/Event.h"
#include "platform/base/Logger.h"
#include "player/IRendererDiscovery.h"
#include "player/PlayerServices.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavlo::di {
class ServiceProvider;
}

namespace tavlo::player {

class PlayerEngine;
class RendererItem;

// Finds cast renderers on the network, keeps their names for the views, and moves playback to
// the renderer the user picks or back to local output. Discovery starts once, at construction.
//
// Threads: Connect and Disconnect are called on the main thread. Renderers arrive on the
// discovery's own thread; the service moves every change (the lists, a disconnect because the
// selected renderer went away, and their notifications) to the main thread before anyone
// observes it.
class CastingService {
public:
    // libVLC renderer-discoverer service names (mDNS via Avahi, or libmicrodns).
    static constexpr const char* kCastDiscovererNameA = "avahi_renderer";
    static constexpr const char* kCastDiscovererNameB = "microdns_renderer";

    // Looks the engine up each time it is needed; answers null while none is registered.
    using EngineLookup = std::function<std::shared_ptr<PlayerEngine>()>;
    // The lookup through the service container's non-throwing resolve. The provider must
    // outlive the service (it owns it).
    static EngineLookup LookupIn(di::ServiceProvider& provider);

    CastingService(std::shared_ptr<base::ILogger> logger,
                   std::shared_ptr<IDiscoveryModeProvider> discoveryModeProvider,
                   std::shared_ptr<IRendererDiscovery> discovery, EngineLookup engineLookup);
    ~CastingService();
    CastingService(const CastingService&) = delete;
    CastingService& operator=(const CastingService&) = delete;

    bool StartDiscovery();
    void Connect(const std::string& name);
    void Disconnect();

    const std::vector<std::string>& RendererNames() const { return rendererNames_; }
    const std::optional<std::string>& SelectedRendererName() const { return selectedName_; }
    bool IsCasting() const { return isCasting_; }

    // Raised with the property name ("SelectedRendererName", "IsCasting") when it changes.
    base::Event<const std::string&> PropertyChanged;
    // Raised after RendererNames changed.
    base::Event<> RendererNamesChanged;
    // Raised with IsCasting after every Connect that found its renderer and every Disconnect
    // that was casting.
    base::Event<bool> CastingStateChanged;

private:
    void OnItemAdded(const std::shared_ptr<RendererItem>& item);
    void OnItemDeleted(const std::shared_ptr<RendererItem>& item);
    void SetSelectedRendererName(std::optional<std::string> name);
    void SetIsCasting(bool value);

    std::vector<std::shared_ptr<RendererItem>> rendererItems_;
    std::shared_ptr<base::ILogger> logger_;
    std::shared_ptr<IDiscoveryModeProvider> discoveryModeProvider_;
    std::shared_ptr<IRendererDiscovery> discovery_;
    EngineLookup engineLookup_;
    std::vector<std::string> rendererNames_;
    std::optional<std::string> selectedName_;
    bool isCasting_ = false;
    // Work posted from the discovery thread holds this weakly and runs only while we live.
    std::shared_ptr<CastingService*> alive_;
};

} // namespace tavlo::player
