/*
 * Picks a renderer discoverer by configured mode, collects the renderers it reports, and switches
 * the engine's output between them and local playback. Discovery callbacks only post to the main
 * thread, where the lists and casting state are changed and events raised. Every posted task goes
 * through alive_, a shared cell holding the service's address, so late tasks do nothing once the
 * service is gone. The engine is looked up for each operation, so it may be absent at any of them.
 */
#include "player/CastingService.h"

#include "platform/async/MainThread.h"
#include "platform/base/AsciiText.h"
#include "platform/di/ServiceProvider.h"
#include "player/PlayerEngine.h"
#include "player/RendererItem.h"

#include <algorithm>
#include <cctype>

namespace tavlo::player {

namespace {

// Runs `work` on the main thread while the service lives.
void PostWhileAlive(const std::weak_ptr<CastingService*>& alive,
                    std::function<void(CastingService&)> work)
{
    // Two conditions drop the work: the cell is gone, or the destructor has already nulled the
    // address inside it. The check and the work run in one main-thread task, so the service must
    // also be destroyed on that thread.
    async::MainThread::Instance().Post([alive, work = std::move(work)] {
        const auto strong = alive.lock();
        if (strong && *strong)
            work(**strong);
    });
}

} // namespace

CastingService::EngineLookup CastingService::LookupIn(di::ServiceProvider& provider)
{
    return [&provider] { return provider.TryResolve<PlayerEngine>(); };
}

CastingService::CastingService(std::shared_ptr<base::ILogger> logger,
                               std::shared_ptr<IDiscoveryModeProvider> discoveryModeProvider,
                               std::shared_ptr<IRendererDiscovery> discovery,
                               EngineLookup engineLookup)
    : logger_(std::move(logger)), discoveryModeProvider_(std::move(discoveryModeProvider)),
      discovery_(std::move(discovery)), engineLookup_(std::move(engineLookup)),
      alive_(std::make_shared<CastingService*>(this))
{
    // The result is ignored: without an engine or a matching discoverer the service still exists,
    // with no renderers listed. This relies on alive_ being set, since the handlers copy it.
    StartDiscovery();
}

CastingService::~CastingService()
{
    *alive_ = nullptr;
    // The cell is cleared before stopping, so items reported while Stop runs lead to tasks that
    // find no service.
    if (discovery_)
        discovery_->Stop();
}

bool CastingService::StartDiscovery()
{
    auto engine = engineLookup_ ? engineLookup_() : nullptr;
    if (!engine || !discovery_)
        return false;
    // With a provider that answers the same both times, modes 1 and 3 select kCastDiscovererNameA
    // and other values kCastDiscovererNameB. No provider counts as 0, hence the latter.
    const int mode = discoveryModeProvider_ ? discoveryModeProvider_->GetDiscoveryMode() : 0;
    std::string name;
    if (mode == 1) {
        name = kCastDiscovererNameA;
    } else {
        const int second = discoveryModeProvider_ ? discoveryModeProvider_->GetDiscoveryMode() : 0;
        name = second == 3 ? kCastDiscovererNameA : kCastDiscovererNameB;
    }
    if (name.empty())
        return false;

    std::optional<RendererDiscovererDescription> chosen;
    // The first match wins, and it is copied so that it outlasts the list. Start later receives
    // the name as the discoverer spells it, which may differ in case from the constant.
    for (const auto& description : discovery_->ListDiscoverers(*engine))
        if (base::EqualsIgnoringAsciiCase(description.Name, name)) {
            chosen = description;
            break;
        }
    if (!chosen) {
        logger_->Info("No renderer discoverer named {} is available", name);
        return false;
    }

    // The handlers hold the weak cell rather than this, because they run on the discovery's
    // thread. Each captures the item by shared pointer, which keeps it alive until the main thread
    // handles it.
    std::weak_ptr<CastingService*> alive = alive_;
    IRendererDiscovery::Handlers handlers;
    handlers.ItemAdded = [alive](std::shared_ptr<RendererItem> item) {
        PostWhileAlive(alive, [item](CastingService& self) { self.OnItemAdded(item); });
    };
    handlers.ItemDeleted = [alive](std::shared_ptr<RendererItem> item) {
        PostWhileAlive(alive, [item](CastingService& self) { self.OnItemDeleted(item); });
    };
    if (discovery_->Start(*engine, chosen->Name, std::move(handlers)))
        return true;
    logger_->Info("Cast renderers are not looked for: the discoverer {} did not start",
                  chosen->Name);
    return false;
}

void CastingService::Connect(const std::string& name)
{
    // Changing renderers takes a Disconnect first, even when the same name is asked for again.
    if (isCasting_) {
        logger_->Info("Already casting; disconnect before connecting another renderer");
        return;
    }
    const auto found = std::find_if(rendererItems_.begin(), rendererItems_.end(),
                                    [&](const auto& item) { return item->Name() == name; });
    if (found == rendererItems_.end()) {
        logger_->Warning("No renderer named {} to cast to", name);
        return;
    }
    // The renderer is set before Resume so that playback continues on the new output. Listeners
    // hear IsCasting before the selected name is updated.
    if (auto engine = engineLookup_ ? engineLookup_() : nullptr) {
        engine->SetRenderer(*found);
        SetIsCasting(true);
        SetSelectedRendererName(name);
        engine->Resume();
    }
    // Also raised when no engine was found; the state is then unchanged and the value is false.
    CastingStateChanged.Raise(isCasting_);
}

void CastingService::Disconnect()
{
    if (!isCasting_)
        return;
    // A null renderer returns output to local playback. The state below is cleared even when the
    // engine is gone.
    if (auto engine = engineLookup_ ? engineLookup_() : nullptr)
        engine->SetRenderer(nullptr);
    SetSelectedRendererName(std::nullopt);
    SetIsCasting(false);
    CastingStateChanged.Raise(false);
}

void CastingService::OnItemAdded(const std::shared_ptr<RendererItem>& item)
{
    logger_->Info("Renderer found: {} of type {}", item->Name(), item->Type());
    if (item->CanRenderVideo())
        logger_->Debug("Renderer {} can render video", item->Name());
    if (item->CanRenderAudio())
        logger_->Debug("Renderer {} can render audio", item->Name());
    // Items are all kept but names are listed once: two renderers called "TV" give two items, one
    // name and one RendererNamesChanged. Connect then takes the item found first.
    rendererItems_.push_back(item);
    if (std::find(rendererNames_.begin(), rendererNames_.end(), item->Name()) ==
        rendererNames_.end()) {
        rendererNames_.push_back(item->Name());
        RendererNamesChanged.Raise();
    }
}

void CastingService::OnItemDeleted(const std::shared_ptr<RendererItem>& item)
{
    // Compares pointers, not names, so a removal must bring the same object that was added.
    rendererItems_.erase(std::remove(rendererItems_.begin(), rendererItems_.end(), item),
                         rendererItems_.end());
    const auto name = std::find(rendererNames_.begin(), rendererNames_.end(), item->Name());
    if (name != rendererNames_.end()) {
        rendererNames_.erase(name);
        RendererNamesChanged.Raise();
    }
    // Done after the lists are updated, so listeners to the disconnect no longer see the lost name
    // in RendererNames.
    if (selectedName_ && *selectedName_ == item->Name())
        Disconnect();
}

void CastingService::SetSelectedRendererName(std::optional<std::string> name)
{
    // Raising only on a real change keeps PropertyChanged quiet for repeated values; SetIsCasting
    // follows the same rule.
    if (selectedName_ == name)
        return;
    selectedName_ = std::move(name);
    PropertyChanged.Raise("SelectedRendererName");
}

void CastingService::SetIsCasting(bool value)
{
    if (isCasting_ == value)
        return;
    isCasting_ = value;
    PropertyChanged.Raise("IsCasting");
}

} // namespace tavlo::player
