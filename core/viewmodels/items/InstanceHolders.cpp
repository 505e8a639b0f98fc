/*
 * Each accessor builds its instance in a function-local static, which C++ initialises once even
 * when several threads call it first; access to the Value inside has no such protection.
 */
#include "core/viewmodels/items/InstanceHolders.h"

namespace tavlo::viewmodels {

const std::shared_ptr<InstanceHolderA>& InstanceHolderA::First()
{
    static const auto instance = std::make_shared<InstanceHolderA>();
    return instance;
}

const std::shared_ptr<InstanceHolderA>& InstanceHolderA::Second()
{
    // A static separate from the one in First, so the two pointers compare unequal.
    static const auto instance = std::make_shared<InstanceHolderA>();
    return instance;
}

const std::shared_ptr<InstanceHolderB>& InstanceHolderB::Instance()
{
    static const auto instance = std::make_shared<InstanceHolderB>();
    return instance;
}

const std::shared_ptr<InstanceHolderC>& InstanceHolderC::Instance()
{
    static const auto instance = std::make_shared<InstanceHolderC>();
    return instance;
}

async::Task<bool> NoOpTrueHandler::RunAsync()
{
    co_return true;
}

} // namespace tavlo::viewmodels
