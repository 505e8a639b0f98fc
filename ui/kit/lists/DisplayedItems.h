#pragma once

#include "platform/mvvm/ObservableCollection.h"
#include "platform/ui/lists/IndexPath.h"
#include "ui/kit/lists/LoadableEntity.h"
#include "ui/kit/lists/SourceItems.h"

#include <unordered_map>

namespace tavlo::kit {

// An item that loads what its cell shows through members of its own (the application's view
// models) instead of through LoadableEntity.
template <typename T>
concept SelfLoadingItem = requires(const T& item)
{
    item->Load();
    item->Stop();
};

// Asks a shown item to load what its cell shows: through LoadableEntity when it implements it,
// else through its own Load(). Failures propagate to the caller.
template <typename T> void StartLoadingShownItem(const T& item)
{
    if (auto loadable = ItemAs<LoadableEntity>(item)) {
        loadable->Load();
        return;
    }
    if constexpr (SelfLoadingItem<T>) {
        if (item)
            item->Load();
    }
}

// Tells an item whose cell has gone (or was reused) to stop loading.
template <typename T> void StopLoadingShownItem(const T& item)
{
    if (auto loadable = ItemAs<LoadableEntity>(item)) {
        loadable->StopLoading();
        return;
    }
    if constexpr (SelfLoadingItem<T>) {
        if (item)
            item->Stop();
    }
}

// Which item each displayed cell shows, so that the item told to load is the one told to stop
// when its cell goes, even when rows were inserted or removed in between and the row has
// another item by then. Every failure of an item or a look-up is dropped: one item must never
// stop a list from scrolling.
template <typename T> class DisplayedItems {
public:
    void WillDisplay(const void* cell, const mvvm::ObservableCollection<T>& items,
                     ui::IndexPath indexPath) noexcept
    {
        try {
            const auto item = ItemAtRow(items, indexPath);
            if (!item)
                return;
            shown_.insert_or_assign(cell, *item);
            StartLoadingShownItem(*item);
        } catch (...) {
        }
    }

    void DidEndDisplaying(const void* cell, const mvvm::ObservableCollection<T>& items,
                          ui::IndexPath indexPath) noexcept
    {
        try {
            std::optional<T> item;
            if (const auto found = shown_.find(cell); found != shown_.end()) {
                item = found->second;
                shown_.erase(found);
            } else {
                item = ItemAtRow(items, indexPath);
            }
            if (!item)
                return;
            StopLoadingShownItem(*item);
        } catch (...) {
        }
    }

private:
    std::unordered_map<const void*, T> shown_;
};

} // namespace tavlo::kit
