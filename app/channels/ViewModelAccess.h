#pragma once

#include "app/channels/ChannelScreenServices.h"
#include "platform/async/FireAndForget.h"
#include "platform/async/Task.h"
#include "platform/base/Logger.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

namespace tavlo::channels {

// The title a list screen takes from its view model: the display name of the section it was
// opened with (`SectionTitle()`), none when the view model or the name is absent.
template <typename TViewModel>
std::optional<std::string> SectionTitleOf(const std::shared_ptr<TViewModel>& viewModel)
{
    if (!viewModel)
        return std::nullopt;
    if constexpr (requires { viewModel->SectionTitle(); }) {
        std::optional<std::string> title = viewModel->SectionTitle();
        return title;
    } else {
        return std::nullopt;
    }
}

// The item type of a view model's `Items()` collection.
template <typename TViewModel>
using ListItemOf =
    std::remove_cvref_t<decltype(std::declval<TViewModel&>().Items()[std::size_t{}])>;

// The value behind a pointer, an optional or a plain member; null when there is none.
template <typename T> const auto* ValueOf(const T& value)
{
    if constexpr (requires {
                      value.get();
                      *value;
                  })
        return value.get();
    else if constexpr (requires {
                           value.has_value();
                           *value;
                       })
        return value ? &*value : nullptr;
    else
        return &value;
}

// The last of an event's arguments: its data, after the sender when there is one.
template <typename... T> const auto& LastOf(const T&... values)
{
    return std::get<sizeof...(T) - 1>(std::tie(values...));
}

// Starts an event handler's asynchronous work without waiting for it. A failure is logged with
// the screens' logger and never ends the process.
inline void RunDetached(async::Task<void> work)
{
    async::FireAndForget(std::move(work), ChannelScreenServices::Current().Logger);
}

} // namespace tavlo::channels
