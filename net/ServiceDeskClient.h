#pragma once

#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavlo::net {

class HttpClient;
class HttpContent;

// A request for the service desk.
struct ServiceDeskRequest {
    std::string DeskIdentifier;
    std::string RequestTypeIdentifier;
    std::string Summary;
    std::string Description;
    std::string Reporter;
};

// A request the desk created; it may come back without a key.
struct CreatedServiceDeskRequest {
    std::optional<std::string> Key;
};

// The desk refused a call, answered something unreadable, or is not configured. The message
// names the operation and the status, never the credentials.
class ServiceDeskError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The service desk's operations that support tickets need.
class IServiceDeskClient {
public:
    virtual ~IServiceDeskClient() = default;
    virtual async::Task<CreatedServiceDeskRequest>
    CreateRequestAsync(ServiceDeskRequest request, async::CancellationToken token) = 0;
    // Uploads the files as temporary attachments of the desk; answers their temporary
    // identifiers in order.
    virtual async::Task<std::vector<std::string>>
    AttachTemporaryFilesAsync(std::string deskIdentifier, std::vector<std::filesystem::path> files,
                              async::CancellationToken token) = 0;
    // Attaches uploaded files to a request; the two flags are left out when none.
    virtual async::Task<void> CreateAttachmentAsync(std::string requestKey,
                                                    std::vector<std::string> temporaryIdentifiers,
                                                    std::optional<bool> isPublic,
                                                    std::optional<std::string> comment,
                                                    async::CancellationToken token) = 0;
};

// The desk's REST interface, with HTTP basic authentication by the account's two credentials:
//   POST <address>/api/requests  {"deskId","requestTypeId","fields":{"summary","description"},
//                                 "reporter"} -> {"key": ...}
//   POST <address>/api/desks/<desk>/attachments  multipart "file" parts
//                                 -> {"temporaryAttachments": [{"id": ...}, ...]}
//   POST <address>/api/requests/<key>/attachments  {"temporaryAttachmentIds": [...],
//                                 "public"?, "comment"?}
// Any status but 2xx throws ServiceDeskError, an empty address too. Any thread.
class ServiceDeskClient : public IServiceDeskClient {
public:
    ServiceDeskClient(std::string address, std::string accountName, std::string accountSecret);

    async::Task<CreatedServiceDeskRequest>
    CreateRequestAsync(ServiceDeskRequest request, async::CancellationToken token) override;
    async::Task<std::vector<std::string>>
    AttachTemporaryFilesAsync(std::string deskIdentifier, std::vector<std::filesystem::path> files,
                              async::CancellationToken token) override;
    async::Task<void> CreateAttachmentAsync(std::string requestKey,
                                            std::vector<std::string> temporaryIdentifiers,
                                            std::optional<bool> isPublic,
                                            std::optional<std::string> comment,
                                            async::CancellationToken token) override;

private:
    async::Task<std::string> PostAsync(std::string operation, std::string route,
                                       std::shared_ptr<HttpContent> content,
                                       async::CancellationToken token);

    std::string address_;
    std::string authorization_;
    std::shared_ptr<HttpClient> client_;
};

} // namespace tavlo::net
