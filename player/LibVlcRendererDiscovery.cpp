/*
 * Runs one libVLC renderer discoverer at a time and passes what it finds to the caller's handlers
 * as shared RendererItem objects. Start fills State, hooks OnEvent to the discoverer and starts
 * it; from then on OnEvent runs on libVLC's thread. The map in State ties a native item to its
 * wrapper, so that a deletion hands back the object that was added. Stop takes this down again,
 * and a repeated Start, a failed start and the destructor go through it too.
 */
#include "player/LibVlcRendererDiscovery.h"

#include "player/PlayerEngine.h"
#include "player/RendererItem.h"

#include <vlc/vlc.h>

#include <map>
#include <mutex>

namespace tavlo::player {

struct LibVlcRendererDiscovery::State {
    libvlc_renderer_discoverer_t* discoverer = nullptr;
    // Held while the discoverer lives: it belongs to the instance, which may otherwise go first.
    libvlc_instance_t* instance = nullptr;
    Handlers handlers;
    std::mutex mutex;
    // Keyed by the native pointer, which is what the added and the deleted event for one renderer
    // have in common.
    std::map<libvlc_renderer_item_t*, std::shared_ptr<RendererItem>> items;

    // Runs on libVLC's discovery thread. Only the item's own accessors and its reference count
    // are used here, which libVLC documents for this callback; nothing re-enters the discoverer.
    static void OnEvent(const libvlc_event_t* event, void* opaque)
    {
        auto* state = static_cast<State*>(opaque);
        if (event->type == libvlc_RendererDiscovererItemAdded) {
            auto* native = event->u.renderer_discoverer_item_added.item;
            auto item = RendererItem::FromNative(native);
            {
                // The lock covers the map alone and is let go before the handler runs, so a slow
                // handler does not hold it.
                std::lock_guard lock(state->mutex);
                state->items[native] = item;
            }
            if (state->handlers.ItemAdded)
                state->handlers.ItemAdded(item);
        } else if (event->type == libvlc_RendererDiscovererItemDeleted) {
            auto* native = event->u.renderer_discoverer_item_deleted.item;
            std::shared_ptr<RendererItem> item;
            {
                std::lock_guard lock(state->mutex);
                const auto found = state->items.find(native);
                // A deletion of an item that is not in the map is dropped without telling the
                // handler.
                if (found == state->items.end())
                    return;
                item = found->second;
                state->items.erase(found);
            }
            if (state->handlers.ItemDeleted)
                state->handlers.ItemDeleted(item);
        }
    }
};

LibVlcRendererDiscovery::LibVlcRendererDiscovery() : state_(std::make_unique<State>())
{}

LibVlcRendererDiscovery::~LibVlcRendererDiscovery()
{
    Stop();
}

std::vector<RendererDiscovererDescription>
LibVlcRendererDiscovery::ListDiscoverers(PlayerEngine& engine)
{
    libvlc_rd_description_t** list = nullptr;
    const auto count = libvlc_renderer_discoverer_list_get(engine.LibVlcInstance(), &list);
    std::vector<RendererDiscovererDescription> descriptions;
    // A null name or long name becomes an empty string, because std::string must not be built from
    // null.
    for (std::size_t i = 0; i < std::size_t(count); ++i)
        descriptions.push_back(
            RendererDiscovererDescription{list[i]->psz_name ? list[i]->psz_name : "",
                                          list[i]->psz_longname ? list[i]->psz_longname : ""});
    if (list)
        libvlc_renderer_discoverer_list_release(list, std::size_t(count));
    return descriptions;
}

bool LibVlcRendererDiscovery::Start(PlayerEngine& engine, const std::string& name,
                                    Handlers handlers)
{
    // A second Start replaces the running discoverer; when the new one cannot be created, the
    // object is left idle.
    Stop();
    auto* discoverer = libvlc_renderer_discoverer_new(engine.LibVlcInstance(), name.c_str());
    if (!discoverer)
        return false;
    state_->instance = engine.LibVlcInstance();
    libvlc_retain(state_->instance);
    state_->handlers = std::move(handlers);
    // Both events are attached before the discoverer starts, so the first items it finds are not
    // missed.
    auto* manager = libvlc_renderer_discoverer_event_manager(discoverer);
    libvlc_event_attach(manager, libvlc_RendererDiscovererItemAdded, &State::OnEvent, state_.get());
    libvlc_event_attach(manager, libvlc_RendererDiscovererItemDeleted, &State::OnEvent,
                        state_.get());
    state_->discoverer = discoverer;
    if (libvlc_renderer_discoverer_start(discoverer) == 0)
        return true;
    // Nothing to ask (no mDNS daemon, for one): nothing is kept either.
    Stop();
    return false;
}

bool LibVlcRendererDiscovery::IsRunning() const
{
    return state_->discoverer != nullptr;
}

void LibVlcRendererDiscovery::Stop()
{
    if (!state_->discoverer)
        return;
    // Stopped first, so that no event still uses the handlers and items cleared below. The
    // instance is released after the discoverer that belongs to it. Items left in the map go
    // without an ItemDeleted call.
    libvlc_renderer_discoverer_stop(state_->discoverer);
    libvlc_renderer_discoverer_release(state_->discoverer);
    state_->discoverer = nullptr;
    libvlc_release(state_->instance);
    state_->instance = nullptr;
    state_->handlers = {};
    std::lock_guard lock(state_->mutex);
    state_->items.clear();
}

} // namespace tavlo::player
