/*
 * Builds the session configuration and the delegate queue together on the first request for
 * either, and answers later requests from the stored results, whichever thread asks.
 */
#include "net/BackgroundSessionHolder.h"

namespace tavlo::net {

BackgroundSessionHolder::BackgroundSessionHolder(std::string identifier,
                                                 std::shared_ptr<base::ILogger> logger)
    : identifier_(std::move(identifier)), logger_(std::move(logger))
{}

device::BackgroundSessionConfiguration BackgroundSessionHolder::Configuration()
{
    std::call_once(prepared_, [this] { Prepare(); });
    return configuration_;
}

std::shared_ptr<device::DelegateQueue> BackgroundSessionHolder::DelegateQueue()
{
    std::call_once(prepared_, [this] { Prepare(); });
    return queue_;
}

std::shared_ptr<device::DelegateQueue> BackgroundSessionHolder::CreateDelegateQueue()
{
    return std::make_shared<device::DelegateQueue>(identifier_);
}

void BackgroundSessionHolder::Prepare()
{
    configuration_ = device::BackgroundSessionConfiguration::Background(identifier_);
    configuration_.MaximumConcurrentTransfers = kMaximumConcurrentTransfers;
    configuration_.Logger = logger_;
    // CreateDelegateQueue is virtual, so it is called here and not in the constructor, where an
    // override in a derived class would not yet take effect.
    queue_ = CreateDelegateQueue();
}

} // namespace tavlo::net
