#pragma once

#include "platform/mvvm/ICommand.h"
#include "platform/mvvm/ObservableCollection.h"
#include "platform/ui/lists/IndexPath.h"

#include <any>
#include <memory>
#include <optional>
#include <type_traits>

namespace tavlo::kit {

template <typename T> struct IsSharedPointer : std::false_type {};
template <typename U> struct IsSharedPointer<std::shared_ptr<U>> : std::true_type {};

// The item of a flat list at a row; none when the row lies outside the list.
template <typename T>
std::optional<T> ItemAtRow(const mvvm::ObservableCollection<T>& items, ui::IndexPath indexPath)
{
    if (indexPath.row < 0 || std::size_t(indexPath.row) >= items.Count())
        return std::nullopt;
    return items[std::size_t(indexPath.row)];
}

// The item as an interface it may implement, or null. Only items held by shared pointers to
// polymorphic classes can implement one.
template <typename TInterface, typename T> std::shared_ptr<TInterface> ItemAs(const T& item)
{
    if constexpr (IsSharedPointer<T>::value) {
        using Held = typename T::element_type;
        if constexpr (std::is_polymorphic_v<Held>)
            return std::dynamic_pointer_cast<TInterface>(item);
    }
    return nullptr;
}

// Runs `command` with `parameter` when it is set and can run with it.
inline void ExecuteIfPossible(const std::shared_ptr<mvvm::ICommand>& command,
                              const std::any& parameter)
{
    if (command && command->CanExecute(parameter))
        command->Execute(parameter);
}

} // namespace tavlo::kit
