/*
 * Hands out views by identifier, taking the one put back last and calling the registered factory
 * when none is waiting. A new view is stamped with its identifier, and enqueue files it under that
 * same name later.
 */
#include "platform/ui/lists/ReuseQueue.h"

namespace tavlo::ui {

void ReuseQueue::registerFactory(const std::string& identifier, Factory factory)
{
    factories_[identifier] = std::move(factory);
}

bool ReuseQueue::isRegistered(const std::string& identifier) const
{
    return factories_.count(identifier) > 0;
}

std::shared_ptr<ReusableView> ReuseQueue::dequeue(const std::string& identifier)
{
    auto& waiting = waiting_[identifier];
    if (!waiting.empty()) {
        auto view = std::move(waiting.back());
        waiting.pop_back();
        view->prepareForReuse();
        return view;
    }
    auto factory = factories_.find(identifier);
    if (factory == factories_.end())
        return nullptr;
    auto view = factory->second();
    view->setReuseIdentifier(identifier);
    ++created_;
    return view;
}

void ReuseQueue::enqueue(std::shared_ptr<ReusableView> view)
{
    if (!view)
        return;
    // Detached first, so that a waiting view is no longer shown by its old parent.
    view->removeFromSuperview();
    // The key is read before push_back takes the pointer over.
    waiting_[view->reuseIdentifier()].push_back(std::move(view));
}

std::size_t ReuseQueue::waitingCount() const
{
    std::size_t count = 0;
    for (auto& [id, list] : waiting_)
        count += list.size();
    return count;
}

} // namespace tavlo::ui
