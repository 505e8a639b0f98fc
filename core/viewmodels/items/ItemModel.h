#pragma once

#include <memory>
#include <optional>
#include <type_traits>

namespace tavlo::viewmodels::detail {

// The model an item shows through its `Model()`, as a pointer (null when it has none), whether
// the item keeps it by value, as a std::optional or as a std::shared_ptr.
template <typename TItem> auto ModelOf(const TItem& item)
{
    const auto& held = item.Model();
    using Held = std::remove_cvref_t<decltype(held)>;
    if constexpr (std::is_pointer_v<Held>)
        return held;
    else if constexpr (requires { held.get(); })
        return held.get();
    else if constexpr (requires { held.has_value(); })
        return held ? &*held : nullptr;
    else
        return &held;
}

// The same for an item that may itself be null.
template <typename TItem> auto ModelOf(const std::shared_ptr<TItem>& item)
{
    using Pointer = decltype(ModelOf(*item));
    return item ? ModelOf(*item) : Pointer{nullptr};
}

} // namespace tavlo::viewmodels::detail

namespace tavlo::viewmodels::detail {

// Writes `model` into an item through its `SetModel(...)`, whatever form the item keeps it in.
template <typename TItem, typename TModel> void SetModelOf(TItem& item, TModel model)
{
    using Held = std::remove_cvref_t<decltype(item.Model())>;
    if constexpr (requires { typename Held::element_type; })
        item.SetModel(std::make_shared<TModel>(std::move(model)));
    else
        item.SetModel(Held(std::move(model)));
}

} // namespace tavlo::viewmodels::detail
