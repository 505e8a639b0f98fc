/*
 * Keeps one image per view, found by the view's address and checked against the state it was drawn
 * from. A caller asks find first and, on a miss, draws and hands the image to store. Both stamp
 * the entry with the current frame number, which endFrame uses to choose what to drop.
 */
#include "platform/render/RasterCache.h"

#include "platform/ui/View.h"

#include <cairo.h>

#include <algorithm>
#include <vector>

namespace tavlo::render {

RasterCache::RasterCache(std::size_t budgetBytes) : budget_(budgetBytes)
{}

RasterCache::~RasterCache()
{
    clear();
}

bool RasterCache::Matches(const Entry& entry, const ui::View& view, double scale)
{
    const ui::PresentationState& p = view.presentation();
    // The weak pointer is compared as well because an address can be reused: a new view at a
    // destroyed one's address must not get the old image.
    return entry.version == view.contentVersion() && entry.size == p.frame.size &&
           entry.boundsOrigin == p.boundsOrigin && entry.background == p.backgroundColor &&
           entry.scale == scale && entry.view.lock().get() == &view;
}

cairo_surface_t* RasterCache::find(const ui::View& view, double scale)
{
    auto it = entries_.find(&view);
    if (it == entries_.end())
        return nullptr;
    if (!Matches(it->second, view, scale)) {
        // A stale image is freed at once, so its bytes no longer count.
        erase(it);
        return nullptr;
    }
    it->second.lastUsed = frame_;
    ++reused_;
    return it->second.surface;
}

cairo_surface_t* RasterCache::store(const ui::View& view, double scale, cairo_surface_t* surface)
{
    if (auto it = entries_.find(&view); it != entries_.end())
        erase(it);
    ++drawn_;
    Entry entry;
    // Needs a view owned by a shared_ptr. Otherwise this stays empty, the entry matches nothing
    // and endFrame drops it.
    entry.view = view.weak_from_this();
    entry.surface = surface;
    entry.version = view.contentVersion();
    entry.size = view.presentation().frame.size;
    entry.boundsOrigin = view.presentation().boundsOrigin;
    entry.background = view.presentation().backgroundColor;
    entry.scale = scale;
    entry.bytes = std::size_t(cairo_image_surface_get_stride(surface)) *
                  std::size_t(cairo_image_surface_get_height(surface));
    entry.lastUsed = frame_;
    bytes_ += entry.bytes;
    entries_.emplace(&view, std::move(entry));
    return surface;
}

void RasterCache::erase(std::unordered_map<const ui::View*, Entry>::iterator it)
{
    bytes_ -= it->second.bytes;
    cairo_surface_destroy(it->second.surface);
    entries_.erase(it);
}

void RasterCache::endFrame()
{
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Taken first because erasing invalidates `it`, while other iterators of the map stay
        // valid.
        auto next = std::next(it);
        if (it->second.view.expired())
            erase(it);
        it = next;
    }
    // Trimming happens only here, so a frame may exceed the budget for a while but loses no image
    // to it midway.
    if (bytes_ <= budget_)
        return;
    std::vector<std::pair<std::uint64_t, const ui::View*>> byAge;
    byAge.reserve(entries_.size());
    for (const auto& [view, entry] : entries_)
        byAge.emplace_back(entry.lastUsed, view);
    // Orders by last use; entries from the same frame fall in address order.
    std::sort(byAge.begin(), byAge.end());
    for (const auto& [used, view] : byAge) {
        if (bytes_ <= budget_)
            break;
        erase(entries_.find(view));
    }
}

void RasterCache::clear()
{
    for (auto& [view, entry] : entries_)
        cairo_surface_destroy(entry.surface);
    entries_.clear();
    bytes_ = 0;
}

} // namespace tavlo::render
