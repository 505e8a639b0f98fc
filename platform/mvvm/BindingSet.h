#pragma once

#include "platform/base/Event.h"
#include "platform/base/Subscription.h"
#include "platform/mvvm/ICommand.h"
#include "platform/mvvm/NotifyObject.h"
#include "platform/mvvm/ValueConverter.h"

#include <any>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

namespace tavlo::mvvm {

// A binding that cannot be made: a malformed path, an unknown property, a read-only property
// bound two-way. The message names the path.
class BindingError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

struct BindingOptions {
    std::shared_ptr<const IValueConverter> Converter;
    std::any ConverterParameter;
    // Handed to the converter; empty is the neutral culture.
    std::string Culture;
};

struct CommandBindingOptions {
    std::any Parameter;
    // Told whether the command can execute now, and again on every change.
    std::function<void(bool)> SetEnabled;
};

// Binds plain target objects to the properties of one source object. A target property is a
// setter; a two-way target also reports its own changes through an event. A path names a source
// property ("Title") or a property of an object-valued property ("Form.Name"); properties are
// read through the source class's PropertyRegistry. Bindings set the target at once and follow
// PropertyChanged until the set is cleared or destroyed. A path whose object step is empty sets
// the target to a default value. A value of the wrong type or a failing converter is logged and
// skipped. The source is held weakly. Main thread only.
class BindingSet {
public:
    explicit BindingSet(std::shared_ptr<NotifyObject> source);
    ~BindingSet();
    BindingSet(const BindingSet&) = delete;
    BindingSet& operator=(const BindingSet&) = delete;

    template <typename TValue>
    BindingSet& Bind(std::function<void(const TValue&)> setter, std::string path,
                     BindingOptions options = {})
    {
        AddValueBinding(std::move(path), typeid(TValue), MakeApply(std::move(setter)), nullptr,
                        std::move(options));
        return *this;
    }

    // The target's `changed` event carries its new value, which is written to the source.
    template <typename TValue, typename TArg>
    BindingSet& BindTwoWay(std::function<void(const TValue&)> setter, base::Event<TArg>& changed,
                           std::string path, BindingOptions options = {})
    {
        TargetSubscriber subscribe = [&changed](std::function<void(std::any)> writeBack) {
            std::function<void(TArg)> handler = [writeBack](TArg value) {
                writeBack(std::any(TValue(value)));
            };
            return changed.Subscribe(std::move(handler));
        };
        AddValueBinding(std::move(path), typeid(TValue), MakeApply(std::move(setter)),
                        std::move(subscribe), std::move(options));
        return *this;
    }

    // Raising `trigger` executes the command found at `path` when it can execute.
    BindingSet& BindCommand(base::Event<>& trigger, std::string path,
                            CommandBindingOptions options = {});
    BindingSet& BindCommand(base::Event<>& trigger, std::shared_ptr<ICommand> command,
                            CommandBindingOptions options = {});

    // Stops every binding; targets keep their last values.
    void Clear();
    std::size_t Count() const { return bindings_.size(); }

    struct Entry;

private:
    using Apply = std::function<void(const std::any*)>;
    using TargetSubscriber =
        std::function<base::Subscription(std::function<void(std::any)> writeBack)>;

    template <typename TValue> static Apply MakeApply(std::function<void(const TValue&)> setter)
    {
        return [setter = std::move(setter)](const std::any* value) {
            if (value == nullptr) {
                if constexpr (std::is_default_constructible_v<TValue>)
                    setter(TValue{});
                return;
            }
            const auto* typed = std::any_cast<TValue>(value);
            if (typed == nullptr)
                ThrowTargetTypeMismatch(typeid(TValue), value->type());
            setter(*typed);
        };
    }
    [[noreturn]] static void ThrowTargetTypeMismatch(std::type_index target, std::type_index given);

    void AddValueBinding(std::string path, std::type_index targetType, Apply apply,
                         TargetSubscriber subscribe, BindingOptions options);

    std::weak_ptr<NotifyObject> source_;
    std::vector<std::shared_ptr<Entry>> bindings_;
};

} // namespace tavlo::mvvm
