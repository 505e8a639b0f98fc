#include "platform/mvvm/NotifyObject.h"

#include "platform/async/RunOn.h"
#include "platform/mvvm/MainThreadDispatcher.h"

namespace tavlo::mvvm {

NotifyObject::NotifyObject() : propertyChanged_(std::make_shared<base::Event<const std::string&>>())
{}

NotifyObject::~NotifyObject() = default;

void NotifyObject::RaisePropertyChanged(std::string propertyName)
{
    if (MainThreadDispatcher::IsMainThread()) {
        propertyChanged_->Raise(propertyName);
        return;
    }
    std::weak_ptr<base::Event<const std::string&>> weakEvent = propertyChanged_;
    MainThreadDispatcher::RunOrPost([weakEvent, propertyName = std::move(propertyName)] {
        if (auto event = weakEvent.lock())
            event->Raise(propertyName);
    });
}

async::Task<void> NotifyObject::RaisePropertyChangedAsync(std::string propertyName)
{
    if (MainThreadDispatcher::IsMainThread()) {
        propertyChanged_->Raise(propertyName);
        co_return;
    }
    std::weak_ptr<base::Event<const std::string&>> weakEvent = propertyChanged_;
    std::function<void()> raise = [weakEvent, propertyName] {
        if (auto event = weakEvent.lock())
            event->Raise(propertyName);
    };
    co_await async::RunOnMain(std::move(raise));
}

const PropertyRegistry& NotifyObject::Properties() const
{
    static const PropertyRegistry empty;
    return empty;
}

} // namespace tavlo::mvvm
