#pragma once

#include "platform/async/Task.h"

#include <any>
#include <memory>

namespace tavlo::viewmodels {

// Shared instances that screens may hand around as markers, each with a free slot for a value.
// The instances are made on first use and live for the process.

class InstanceHolderA {
public:
    static const std::shared_ptr<InstanceHolderA>& First();
    static const std::shared_ptr<InstanceHolderA>& Second();
    std::any Value;
};

class InstanceHolderB {
public:
    static const std::shared_ptr<InstanceHolderB>& Instance();
    std::any Value;
};

class InstanceHolderC {
public:
    static const std::shared_ptr<InstanceHolderC>& Instance();
    std::any Value;
};

// A handler that does nothing and always agrees.
class NoOpTrueHandler {
public:
    void Handle() {}
    async::Task<bool> RunAsync();
};

} // namespace tavlo::viewmodels
