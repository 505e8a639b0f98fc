#pragma once

#include "core/models/DownloadModel.h"

#include <memory>
#include <optional>
#include <type_traits>

namespace tavlo::viewmodels::detail {

// Reads and writes the download an item holds through its `Item()` and `SetItem(...)`, whether
// the item keeps it as a std::optional or as a std::shared_ptr.
template <typename TItem>
using HeldDownload = std::remove_cvref_t<decltype(std::declval<TItem&>().Item())>;

template <typename TItem> const models::DownloadModel* DownloadOf(const TItem& item)
{
    const auto& held = item.Item();
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(held)>, models::DownloadModel>)
        return &held;
    else
        return held ? &*held : nullptr;
}

template <typename TItem> void SetDownload(TItem& item, models::DownloadModel download)
{
    using Held = HeldDownload<TItem>;
    if constexpr (std::is_same_v<Held, std::shared_ptr<models::DownloadModel>>)
        item.SetItem(std::make_shared<models::DownloadModel>(std::move(download)));
    else
        item.SetItem(Held(std::move(download)));
}

template <typename TItem> void ClearDownload(TItem& item)
{
    item.SetItem(HeldDownload<TItem>{});
}

} // namespace tavlo::viewmodels::detail
