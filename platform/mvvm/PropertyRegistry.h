#pragma once

#include "platform/mvvm/ICommand.h"

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace tavlo::mvvm {

class NotifyObject;

// One property of a class as bindings see it: its name, its value type, a getter and, when
// writable, a setter. Object-valued properties (shared pointers to a NotifyObject or a command)
// can also be followed as a step of a binding path.
struct PropertyInfo {
    std::string Name;
    std::type_index ValueType;
    std::function<std::any(const NotifyObject&)> Get;
    // Empty for read-only properties. Throws std::invalid_argument on a value of another type.
    std::function<void(NotifyObject&, const std::any&)> Set;
    // Set for properties holding std::shared_ptr<U> with U a NotifyObject.
    std::function<std::shared_ptr<NotifyObject>(const NotifyObject&)> GetObject;
    // Set for properties holding std::shared_ptr<U> with U a command.
    std::function<std::shared_ptr<ICommand>(const NotifyObject&)> GetCommand;
};

namespace detail {
template <typename T> struct SharedPointee {
    using Type = void;
};
template <typename U> struct SharedPointee<std::shared_ptr<U>> {
    using Type = U;
};
[[noreturn]] void ThrowPropertyTypeMismatch(const std::string& name, std::type_index expected,
                                            std::type_index given);
} // namespace detail

// The properties a NotifyObject class exposes by name, since C++ has no reflection. A class
// builds its registry once (a function-local static) from member-function pointers and answers
// it from NotifyObject::Properties; a derived class extends its base's registry:
//
//   const PropertyRegistry& Properties() const override
//   {
//       static const auto registry = PropertyRegistry::Extending(ViewModel::Properties())
//           .Add("Title", &MyViewModel::Title, &MyViewModel::SetTitle)
//           .Add("SaveCommand", &MyViewModel::SaveCommand);
//       return registry;
//   }
class PropertyRegistry {
public:
    PropertyRegistry() = default;
    // A registry that adds to `base`, which must outlive it (registries are function-local
    // statics).
    static PropertyRegistry Extending(const PropertyRegistry& base)
    {
        PropertyRegistry registry;
        registry.base_ = &base;
        return registry;
    }

    // Own properties first, then the base's. Null when the name is unknown.
    const PropertyInfo* Find(std::string_view name) const;
    std::vector<std::string> Names() const;

    template <typename TOwner, typename R>
    PropertyRegistry& Add(std::string name, R (TOwner::*getter)() const)
    {
        return AddInfo(MakeInfo<TOwner, R>(std::move(name), getter));
    }

    template <typename TOwner, typename R, typename TResult, typename A>
    PropertyRegistry& Add(std::string name, R (TOwner::*getter)() const,
                          TResult (TOwner::*setter)(A))
    {
        using Value = std::remove_cvref_t<R>;
        static_assert(std::is_convertible_v<const Value&, A>,
                      "the setter must take the getter's type");
        auto info = MakeInfo<TOwner, R>(name, getter);
        info.Set = [setter, name](NotifyObject& owner, const std::any& value) {
            const auto* typed = std::any_cast<Value>(&value);
            if (typed == nullptr)
                detail::ThrowPropertyTypeMismatch(name, typeid(Value), value.type());
            (static_cast<TOwner&>(owner).*setter)(*typed);
        };
        return AddInfo(std::move(info));
    }

private:
    template <typename TOwner, typename R>
    static PropertyInfo MakeInfo(std::string name, R (TOwner::*getter)() const)
    {
        static_assert(std::is_base_of_v<NotifyObject, TOwner>,
                      "properties are registered on NotifyObject classes");
        using Value = std::remove_cvref_t<R>;
        PropertyInfo info{std::move(name),
                          typeid(Value),
                          [getter](const NotifyObject& owner) -> std::any {
                              return Value((static_cast<const TOwner&>(owner).*getter)());
                          },
                          {},
                          {},
                          {}};
        using Pointee = typename detail::SharedPointee<Value>::Type;
        if constexpr (std::is_base_of_v<NotifyObject, Pointee>) {
            info.GetObject = [getter](const NotifyObject& owner) -> std::shared_ptr<NotifyObject> {
                return (static_cast<const TOwner&>(owner).*getter)();
            };
        }
        if constexpr (std::is_base_of_v<ICommand, Pointee>) {
            info.GetCommand = [getter](const NotifyObject& owner) -> std::shared_ptr<ICommand> {
                return (static_cast<const TOwner&>(owner).*getter)();
            };
        }
        return info;
    }

    PropertyRegistry& AddInfo(PropertyInfo info);

    const PropertyRegistry* base_ = nullptr;
    std::vector<PropertyInfo> own_;
};

} // namespace tavlo::mvvm
