#pragma once

#include "net/ApiRecords.h"
#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"

#include <optional>
#include <string>
#include <vector>

namespace tavlo::net {

// The services the API client relies on; the application core implements them.

// Finds the address of one element (a candidate of a lookup); empty when it has none.
class IElementLookup {
public:
    virtual ~IElementLookup() = default;
    virtual async::Task<std::string> LookupAsync(std::string elementId,
                                                 async::CancellationToken token) = 0;
};

// The language asked for when an item or a guide does not name one.
class IDefaultLanguageSource {
public:
    virtual ~IDefaultLanguageSource() = default;
    virtual std::string DefaultLanguage() const = 0;
};

// The signed-in session: renews the access token and supplies the device token of uploads.
class ISessionService {
public:
    virtual ~ISessionService() = default;
    virtual async::Task<void> RenewAsync(async::CancellationToken token) = 0;
    virtual async::Task<std::string> DeviceTokenAsync(async::CancellationToken token) = 0;
};

// Hands out the current access token, if any.
class IAccessTokenSource {
public:
    virtual ~IAccessTokenSource() = default;
    virtual async::Task<std::optional<std::string>>
    AccessTokenAsync(async::CancellationToken token) = 0;
};

// The candidate elements that belong to a name (for instance the sources of a channel).
class IElementSource {
public:
    virtual ~IElementSource() = default;
    virtual std::vector<ApiRecordE> ElementsFor(const std::string& name) = 0;
};

// Tells whether an address can be played (reachable, of a known kind).
class IAddressChecker {
public:
    virtual ~IAddressChecker() = default;
    virtual async::Task<bool> CheckAsync(std::string address, async::CancellationToken token) = 0;
};

} // namespace tavlo::net
