/*
 * Creates requests at a service desk over HTTP and attaches files to them. Each public operation
 * builds a body and a route and sends them through PostAsync, which adds the account and turns a
 * refusal into a ServiceDeskError. Attaching takes two calls in order: AttachTemporaryFilesAsync
 * uploads the files, then CreateAttachmentAsync ties the returned identifiers to a request key,
 * such as the one from CreateRequestAsync.
 */
#include "net/ServiceDeskClient.h"

#include "net/EncodingHelpers.h"
#include "net/HttpClient.h"
#include "platform/base/Guid.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/Redaction.h"

#include <nlohmann/json.hpp>

namespace tavlo::net {

ServiceDeskClient::ServiceDeskClient(std::string address, std::string accountName,
                                     std::string accountSecret)
    : address_(std::move(address)), client_(std::make_shared<HttpClient>())
{
    // The routes start with a slash, so one left at the end would be doubled: a base ending in
    // "/desk//" is kept as "/desk". An address of slashes alone becomes empty and counts as not
    // configured.
    while (!address_.empty() && address_.back() == '/')
        address_.pop_back();
    // One of the two is enough, and the colon is there even when the other is empty. With both
    // empty no Authorization header is sent.
    if (!accountName.empty() || !accountSecret.empty())
        authorization_ = "Basic " + EncodingHelpers::ToBase64(accountName + ":" + accountSecret);
    client_->SetTimeout(base::TimeSpan::FromSeconds(60));
}

async::Task<std::string> ServiceDeskClient::PostAsync(std::string operation, std::string route,
                                                      std::shared_ptr<HttpContent> content,
                                                      async::CancellationToken token)
{
    // Tested at each call and not in the constructor, so a client without an address can be
    // created and fails only when used.
    if (address_.empty())
        throw ServiceDeskError("the service desk address is not configured (" + operation + ")");
    HttpRequestMessage request;
    request.Method = "POST";
    request.Address = address_ + route;
    request.Content = std::move(content);
    request.Headers.Set("Accept", "application/json");
    if (!authorization_.empty())
        request.Headers.Set("Authorization", authorization_);
    // The coroutine's own pointer keeps the HTTP client alive while the request is under way.
    auto client = client_;
    auto response = co_await client->SendAsync(std::move(request), std::move(token));
    // The error names the operation and the status but leaves out the answer's body.
    if (!response.IsSuccessStatusCode())
        throw ServiceDeskError("the service desk at " + base::RedactAddress(address_) +
                               " refused to " + operation + " (status " +
                               std::to_string(response.StatusCode) + ")");
    co_return std::move(response.Body);
}

async::Task<CreatedServiceDeskRequest>
ServiceDeskClient::CreateRequestAsync(ServiceDeskRequest request, async::CancellationToken token)
{
    nlohmann::json body = {
        {"deskId", request.DeskIdentifier},
        {"requestTypeId", request.RequestTypeIdentifier},
        {"fields", {{"summary", request.Summary}, {"description", request.Description}}},
        {"reporter", request.Reporter},
    };
    auto content = std::make_shared<StringContent>(body.dump(), "application/json");
    const auto answer =
        co_await PostAsync("create a request", "/api/requests", content, std::move(token));
    CreatedServiceDeskRequest created;
    // With exceptions switched off, parse marks bad input as discarded instead of throwing, so the
    // caller gets a ServiceDeskError.
    const auto json = nlohmann::json::parse(answer, nullptr, false);
    if (json.is_discarded())
        throw ServiceDeskError("the service desk's answer to a new request is not JSON");
    // A JSON answer without a usable key is no error, because the desk has already accepted the
    // request. Key then keeps its initial value, and the caller has to check it before attaching
    // files.
    if (json.is_object() && json.contains("key") && json["key"].is_string() &&
        !json["key"].get<std::string>().empty())
        created.Key = json["key"].get<std::string>();
    co_return created;
}

async::Task<std::vector<std::string>>
ServiceDeskClient::AttachTemporaryFilesAsync(std::string deskIdentifier,
                                             std::vector<std::filesystem::path> files,
                                             async::CancellationToken token)
{
    auto content =
        std::make_shared<MultipartFormDataContent>("tavlo-" + base::Guid::NewGuid().ToString());
    // Only the last part of each path is passed on as the file name, without its folders.
    for (const auto& file : files)
        content->Add(std::make_shared<FileContent>(file), "file", file.filename().string());
    const auto route = "/api/desks/" + base::PercentEncode(deskIdentifier) + "/attachments";
    const auto answer = co_await PostAsync("upload attachments", route, content, std::move(token));
    const auto json = nlohmann::json::parse(answer, nullptr, false);
    std::vector<std::string> identifiers;
    // An answer that is not JSON, or has another shape, yields no identifiers and is left to the
    // count below.
    if (json.is_object() && json.contains("temporaryAttachments") &&
        json["temporaryAttachments"].is_array()) {
        for (const auto& attachment : json["temporaryAttachments"])
            if (attachment.is_object() && attachment.contains("id") && attachment["id"].is_string())
                identifiers.push_back(attachment["id"].get<std::string>());
    }
    // A partial upload counts as a failure: if one of three files comes back without a string id,
    // the error says 2 of 3.
    if (identifiers.size() != files.size())
        throw ServiceDeskError("the service desk accepted " + std::to_string(identifiers.size()) +
                               " of " + std::to_string(files.size()) + " attachments");
    co_return identifiers;
}

async::Task<void> ServiceDeskClient::CreateAttachmentAsync(
    std::string requestKey, std::vector<std::string> temporaryIdentifiers,
    std::optional<bool> isPublic, std::optional<std::string> comment,
    async::CancellationToken token)
{
    // The double braces make an object with one member; single braces would make an array of two
    // elements.
    nlohmann::json body = {{"temporaryAttachmentIds", temporaryIdentifiers}};
    // An absent value leaves the member out, which the desk can tell apart from an explicit false
    // or an empty comment.
    if (isPublic)
        body["public"] = *isPublic;
    if (comment)
        body["comment"] = *comment;
    auto content = std::make_shared<StringContent>(body.dump(), "application/json");
    // The key comes from the desk's answer, so it is escaped into the address.
    const auto route = "/api/requests/" + base::PercentEncode(requestKey) + "/attachments";
    // The answer's body is not needed; a refusal arrives as the exception from PostAsync.
    co_await PostAsync("attach files", route, content, std::move(token));
}

} // namespace tavlo::net
