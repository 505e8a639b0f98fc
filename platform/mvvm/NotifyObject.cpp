/*
 * Delivers property changes on the main thread, at once or by posting. Work that may run later
 * holds only a weak pointer to the event and its own copy of the name, never the object, so a late
 * raise finds either a live event or nothing to do.
 */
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
        // The locked pointer also keeps the event alive while its handlers run.
        if (auto event = weakEvent.lock())
            event->Raise(propertyName);
    });
}

namespace {
// The raise as a free coroutine: its body runs when awaited, and must not need the object then.
async::Task<void> RaiseOnMain(std::weak_ptr<base::Event<const std::string&>> weakEvent,
                              std::string propertyName)
{
    std::function<void()> raise = [weakEvent, propertyName] {
        if (auto event = weakEvent.lock())
            event->Raise(propertyName);
    };
    if (MainThreadDispatcher::IsMainThread()) {
        raise();
        co_return;
    }
    co_await async::RunOnMain(std::move(raise));
}
} // namespace

async::Task<void> NotifyObject::RaisePropertyChangedAsync(std::string propertyName)
{
    // The weak pointer is taken now, while the object exists; if it is gone when the task runs,
    // the task completes without raising.
    return RaiseOnMain(propertyChanged_, std::move(propertyName));
}

const PropertyRegistry& NotifyObject::Properties() const
{
    // One empty registry shared by all classes that do not override this; being static, it
    // outlives the returned reference.
    static const PropertyRegistry empty;
    return empty;
}

} // namespace tavlo::mvvm
