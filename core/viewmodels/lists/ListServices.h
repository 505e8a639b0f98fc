#pragma once

#include "core/viewmodels/lists/OpenRequest.h"
#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tavlo::viewmodels {

// The services behind the list screens' item actions. Their implementations belong to the
// content screens and the application core; the list bases only make the calls.

// Opens an item (plays it, or shows its screen).
class IOpenService {
public:
    virtual ~IOpenService() = default;
    virtual async::Task<void> OpenAsync(OpenRequest request, async::CancellationToken token) = 0;
};

// The request of the first guarded action: the key of the item it acts on.
struct ActionRequest {
    std::string Key;
};

// Answers whether each of the two guarded actions may run now.
class IGateService {
public:
    virtual ~IGateService() = default;
    virtual async::Task<bool> FirstCheckAsync() = 0;
    virtual async::Task<bool> SecondCheckAsync() = 0;
};

// Carries out the two guarded actions on an item's key.
class IActionService {
public:
    virtual ~IActionService() = default;
    virtual async::Task<bool> FirstActionAsync(ActionRequest request,
                                               std::optional<std::string> option, bool flag) = 0;
    virtual async::Task<void> SecondActionAsync(std::string key,
                                                async::CancellationToken token) = 0;
};

// Whether a key is already a member (decides which action an options sheet offers).
class IMembershipService {
public:
    virtual ~IMembershipService() = default;
    virtual async::Task<bool> ContainsAsync(std::string key, async::CancellationToken token) = 0;
};

// An item that is known by a key text.
class IKeyedItem {
public:
    virtual ~IKeyedItem() = default;
    virtual std::string Key() const = 0;
};

} // namespace tavlo::viewmodels
