#pragma once

#include "platform/async/Task.h"
#include "platform/base/Event.h"
#include "platform/mvvm/PropertyRegistry.h"

#include <memory>
#include <string>
#include <utility>

namespace tavlo::mvvm {

// An object whose properties announce their changes. PropertyChanged carries the property's
// name (an empty name means "every property"); it is always raised on the main thread: a change
// made on another thread is posted there. The object itself belongs to the main thread; a worker
// may write a field and then announce it.
class NotifyObject {
public:
    NotifyObject();
    virtual ~NotifyObject();
    NotifyObject(const NotifyObject&) = delete;
    NotifyObject& operator=(const NotifyObject&) = delete;

    base::Event<const std::string&>& PropertyChanged() { return *propertyChanged_; }

    // Raises now on the main thread, otherwise posts the raise there. A raise posted for an
    // object that is gone by then is dropped.
    void RaisePropertyChanged(std::string propertyName);
    void RaiseAllPropertiesChanged() { RaisePropertyChanged(std::string()); }
    // Completes once the handlers have run on the main thread.
    async::Task<void> RaisePropertyChangedAsync(std::string propertyName);

    // The properties bindings may read and write by name.
    virtual const PropertyRegistry& Properties() const;

protected:
    // Stores `value` and raises PropertyChanged when it differs from the stored one; answers
    // whether it changed.
    template <typename T, typename U>
    bool SetProperty(T& field, U&& value, std::string propertyName)
    {
        if (field == value)
            return false;
        field = std::forward<U>(value);
        RaisePropertyChanged(std::move(propertyName));
        return true;
    }

private:
    // Shared so that a raise posted from a worker can tell whether the object still exists.
    std::shared_ptr<base::Event<const std::string&>> propertyChanged_;
};

} // namespace tavlo::mvvm
