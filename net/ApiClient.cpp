/*
 * Builds requests from configured routes, sends them through the inherited request methods and
 * reshapes the answers into results. Link requests are filled and signed by one helper before they
 * go out. Files take another path: a streaming request writes its body into a new file through a
 * sink, and an upload first runs such a download, then sends the resulting file as a form.
 * Resolving a name picks an address and hands it to the address check, which decides the outcome.
 * Calls share the services given to the constructor and a set of defaults; their other working
 * state lives in locals, apart from an item the caller passes in to be filled.
 */
#include "net/ApiClient.h"

#include "net/EncodingHelpers.h"
#include "platform/base/Guid.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/Redaction.h"
#include "platform/base/SafeFileName.h"

#include <chrono>
#include <cstdio>
#include <cstring>

namespace tavlo::net {

using models::OperationResult;

namespace {

// Carries Error and StatusCode over to a result of another type. Data stays empty, so the caller
// must fill it when it has a value. From is deduced; only To is named at the call.
template <typename To, typename From>
OperationResult<To> CopyOutcome(const OperationResult<From>& from)
{
    OperationResult<To> to;
    to.Error = from.Error;
    to.StatusCode = from.StatusCode;
    return to;
}

// A purely textual test: a scheme of permitted characters, then "://", then at least one more
// character, with no blank, tab or line break anywhere. Nothing is contacted.
bool IsAbsoluteAddress(const std::string& text)
{
    const auto scheme = text.find("://");
    if (scheme == std::string::npos || scheme == 0 || scheme + 3 >= text.size())
        return false;
    for (std::size_t i = 0; i < scheme; ++i) {
        const char c = text[i];
        // The cast matters: isalnum is undefined for negative values, which a plain char can hold
        // for bytes above 127.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return text.find_first_of(" \t\r\n") == std::string::npos;
}

bool IsHttpAddress(const std::string& text)
{
    return IsAbsoluteAddress(text) && (text.starts_with("http://") || text.starts_with("https://"));
}

// Writes an answer's body into a new file; a failure status leaves no file.
class NewFileSink : public IHttpBodySink {
public:
    // Only remembers the wanted path. Nothing is created on disk until a successful answer starts.
    explicit NewFileSink(std::filesystem::path path) : requested_(std::move(path)) {}
    // Closes the file when Close was not reached, for instance after an exception. The result of
    // fclose is ignored here because a destructor must not throw.
    ~NewFileSink() override
    {
        if (file_)
            std::fclose(file_);
    }
    bool OnResponseStart(const HttpResponseMessage& head) override
    {
        // The status is tested before the file is created; reversing the two steps would leave an
        // empty file behind for each failure status.
        if (!head.IsSuccessStatusCode())
            return false;
        // The path is taken from what CreateExclusive returns, not from the requested one, so that
        // opening, error texts and Path() all speak of the file really created.
        path_ = base::SafeFileName::CreateExclusive(requested_).string();
        file_ = std::fopen(path_.c_str(), "wb");
        if (!file_)
            throw std::runtime_error("cannot open " + path_ + ": " + std::strerror(errno));
        return true;
    }
    // Needs the file opened by OnResponseStart. A short write is treated as a failure, while an
    // empty chunk passes because fwrite then returns 0, equal to the size.
    void OnData(std::string_view bytes) override
    {
        if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
            throw std::runtime_error("cannot write " + path_ + ": " + std::strerror(errno));
    }
    void Close()
    {
        // fclose writes out what is still buffered, so a write error can surface only at this
        // point. file_ is cleared before the outcome is known; otherwise the destructor would
        // close the same handle again after a failure. A second call does nothing.
        if (file_ && std::fclose(std::exchange(file_, nullptr)) != 0)
            throw std::runtime_error("cannot finish " + path_ + ": " + std::strerror(errno));
    }
    const std::string& Path() const { return path_; }

private:
    std::filesystem::path requested_;
    std::string path_;
    std::FILE* file_ = nullptr;
};

} // namespace

// loggerFactory is copied into the base class while the other base arguments are moved, because it
// is used again to create logger_. Moving it would leave a null pointer for that call.
ApiClient::ApiClient(
    std::shared_ptr<HttpClientFactory> clientFactory, std::shared_ptr<RestServiceSettings> settings,
    std::shared_ptr<HttpClientConfiguration> clientConfiguration,
    std::shared_ptr<IApiRouteSource> routes, std::shared_ptr<IElementLookup> elementLookup,
    std::shared_ptr<IDefaultLanguageSource> defaultLanguage,
    std::shared_ptr<base::ILoggerFactory> loggerFactory, std::shared_ptr<ISessionService> session,
    std::shared_ptr<IAccessTokenSource> accessTokens, std::shared_ptr<IElementSource> elements,
    std::shared_ptr<IAddressChecker> addressChecker,
    std::shared_ptr<DownloadFolderSource> folderSource)
    : JsonRestService(std::move(clientFactory), std::move(settings), std::move(clientConfiguration),
                      loggerFactory),
      routes_(std::move(routes)), elementLookup_(std::move(elementLookup)),
      defaultLanguage_(std::move(defaultLanguage)),
      logger_(loggerFactory->CreateLogger("ApiClient")), session_(std::move(session)),
      accessTokens_(std::move(accessTokens)), elements_(std::move(elements)),
      addressChecker_(std::move(addressChecker)), folderSource_(std::move(folderSource))
{}

// Overrides a hook of the base class and leaves the renewal to the session service. An exception
// from the renewal passes through to whoever awaits this.
async::Task<void> ApiClient::ReauthenticateAsync(async::CancellationToken token)
{
    co_await session_->RenewAsync(token);
}

// Asks the token source on every call and keeps no copy here, so a token renewed in the meantime
// is picked up if the source hands it out.
async::Task<std::optional<std::string>>
ApiClient::GetAccessTokenAsync(async::CancellationToken token)
{
    auto accessToken = co_await accessTokens_->AccessTokenAsync(token);
    co_return accessToken;
}

// The field order is fixed as Channel, Kind, Playlist, Value, which differs from the order
// LinkRecord takes them in. With "a", "b", "c" and 1 the canonical text is "a|b|c|1", its Base64
// form "YXxifGN8MQ==" and the result "YXxifGN8MQ". Changing the order or the separator changes
// every signature.
std::string ApiClient::Sign(const ApiRecordD& record)
{
    // Canonical text, then Base64, then the URL-safe alphabet without padding.
    const auto canonical = record.Channel + "|" + record.Kind + "|" + record.Playlist + "|" +
                           std::to_string(record.Value);
    auto encoded = EncodingHelpers::ToBase64(canonical);
    std::string safe;
    for (const char c : encoded) {
        if (c == '=')
            continue;
        // Padding was skipped above; '+' and '/' are swapped because both have a meaning of their
        // own inside addresses.
        safe += c == '+' ? '-' : c == '/' ? '_' : c;
    }
    return safe;
}

// Fills the fields that link requests have in common. The arguments go to Channel, Playlist and
// Kind in that order; all three are strings, so the compiler will not notice a swap.
template <typename TRecord>
TRecord ApiClient::LinkRecord(std::string a, std::string b, std::string c, std::int64_t value)
{
    TRecord record;
    record.Channel = std::move(a);
    record.Playlist = std::move(b);
    record.Kind = std::move(c);
    record.Value = value;
    // Must come last, since the signature is computed from the four fields set above.
    record.Signature = Sign(record);
    return record;
}

// Reduces a link answer to its address. Text that is not absolute, such as "/live/1", leaves Data
// empty while Error and StatusCode stay as the service gave them, so callers must test Data and
// not just the status.
OperationResult<std::string> ApiClient::ToAddress(OperationResult<ApiRecordA> answer)
{
    auto result = CopyOutcome<std::string>(answer);
    if (answer.Data && IsAbsoluteAddress(answer.Data->Address))
        result.Data = answer.Data->Address;
    return result;
}

IApiClient::Result<ApiRecordE> ApiClient::GetProfileAsync(async::CancellationToken token)
{
    logger_->Info("loading the profile");
    auto result = co_await RequestAsync<ApiRecordE>(routes_->Route(ApiRoute::Profile), token);
    co_return result;
}

// Runs the whole download and upload of UploadFileAsync against the uploads route and keeps only
// the Id of the record that comes back. A failure in either half arrives here as a result without
// Data.
IApiClient::Result<std::string> ApiClient::UploadAsync(std::shared_ptr<ApiItem> item,
                                                       std::optional<std::string> description,
                                                       async::CancellationToken token)
{
    logger_->Info("uploading item {}", item->Key);
    auto upload =
        co_await UploadFileAsync(item, description, routes_->Route(ApiRoute::Uploads), token);
    auto result = CopyOutcome<std::string>(upload);
    if (upload.Data)
        result.Data = upload.Data->Id;
    co_return result;
}

// Uses the same upload path as UploadAsync, but with the items route, no description part, and the
// full record returned.
IApiClient::Result<ApiRecordB> ApiClient::UploadItemAsync(std::shared_ptr<ApiItem> item,
                                                          async::CancellationToken token)
{
    logger_->Info("uploading item {} to the items", item->Key);
    auto result =
        co_await UploadFileAsync(item, std::nullopt, routes_->Route(ApiRoute::Items), token);
    co_return result;
}

IApiClient::Result<IApiClient::Schedule>
ApiClient::GetScheduleAsync(std::string channel, std::int64_t value, base::DateTime date)
{
    logger_->Info("loading the schedule of {}", channel);
    ApiRecordF body;
    body.Text = channel;
    body.Value = value;
    body.Date = DateTimeOffset::FromDateTime(date);
    auto answer = co_await SendWithMethodAAsync<ApiRecordF, std::vector<ApiRecordE>>(
        routes_->Route(ApiRoute::Schedule), body);
    auto result = CopyOutcome<Schedule>(answer);
    if (answer.Data) {
        // Grouping happens only when the answer has Data, so an empty list gives an empty map
        // while a failed request gives no map at all.
        Schedule groups;
        for (auto& entry : *answer.Data)
            groups[entry.Group].push_back(std::move(entry));
        result.Data = std::move(groups);
    }
    co_return result;
}

IApiClient::Result<ApiEmptyRecord> ApiClient::ReportPlaybackAsync(std::string channel,
                                                                  std::int64_t position,
                                                                  base::DateTime date,
                                                                  async::CancellationToken token)
{
    logger_->Info("reporting playback of {}", channel);
    ApiRecordG body;
    body.Text = channel;
    body.Value = position;
    body.Date = DateTimeOffset::FromDateTime(date);
    auto result = co_await SendWithMethodAAsync<ApiRecordG, ApiEmptyRecord>(
        routes_->Route(ApiRoute::Reports), body, token);
    co_return result;
}

// Signs the request, sends it and lets ToAddress decide whether the answer holds a usable link.
IApiClient::Result<std::string> ApiClient::GetStreamLinkAsync(std::string channel,
                                                              std::string playlist,
                                                              std::string kind, std::int64_t value,
                                                              async::CancellationToken token)
{
    logger_->Info("asking for the stream link of {}", channel);
    auto body = LinkRecord<ApiRecordD>(channel, playlist, kind, value);
    auto answer = co_await SendWithMethodAAsync<ApiRecordD, ApiRecordA>(
        routes_->Route(ApiRoute::StreamLinks), body, token);
    auto result = ToAddress(std::move(answer));
    co_return result;
}

// Sends the same signed record as GetStreamLinkAsync, but to the recordings route and with the
// other send method. The answer is passed on unchanged, without the address test.
IApiClient::Result<ApiRecordC>
ApiClient::ScheduleRecordingAsync(std::string channel, async::CancellationToken token,
                                  std::string playlist, std::string kind, std::int64_t value)
{
    logger_->Info("scheduling a recording of {}", channel);
    auto body = LinkRecord<ApiRecordD>(channel, playlist, kind, value);
    auto result = co_await SendWithMethodBAsync<ApiRecordD, ApiRecordC>(
        routes_->Route(ApiRoute::Recordings), body, token);
    co_return result;
}

// Differs from the stream link in record type and route. The signature is still computed by Sign,
// so both kinds of link share one canonical form.
IApiClient::Result<std::string> ApiClient::GetCatchupLinkAsync(std::string channel,
                                                               std::string playlist,
                                                               std::string kind, std::int64_t value,
                                                               async::CancellationToken token)
{
    logger_->Info("asking for the catch-up link of {}", channel);
    auto body = LinkRecord<ApiRecordH>(channel, playlist, kind, value);
    auto answer = co_await SendWithMethodAAsync<ApiRecordH, ApiRecordA>(
        routes_->Route(ApiRoute::CatchupLinks), body, token);
    auto result = ToAddress(std::move(answer));
    co_return result;
}

// Contains no co_await or co_return, so this is an ordinary function and the exception leaves at
// the call itself, before there is a task to await.
IApiClient::Result<ApiEmptyRecord> ApiClient::SyncAsync()
{
    logger_->Info("sync was asked for");
    throw NotImplementedError("ApiClient::SyncAsync is not implemented");
}

// Updates the caller's object in place as well as returning it. When no record arrives, the
// earlier Result is left untouched and only NoData tells the difference.
IApiClient::Result<std::shared_ptr<ApiItem>> ApiClient::GetItemAsync(std::shared_ptr<ApiItem> item,
                                                                     async::CancellationToken token)
{
    logger_->Info("loading item {}", item->Key);
    // Only an absent language falls back to the default; one that is present but empty is sent as
    // it is.
    const auto language = item->Language ? *item->Language : defaultLanguage_->DefaultLanguage();
    // Key and language are encoded because a raw key such as "a&lang=b" would be read as a further
    // query parameter.
    const auto address = routes_->Route(ApiRoute::Items) + "?id=" + base::PercentEncode(item->Key) +
                         "&lang=" + base::PercentEncode(language);
    auto answer = co_await RequestAsync<ApiRecordE>(address, token);
    if (answer.Data) {
        item->Result = *answer.Data;
        item->NoData = false;
    } else {
        item->NoData = true;
    }
    auto result = CopyOutcome<std::shared_ptr<ApiItem>>(answer);
    // Set for failed answers too, so the presence of Data does not show success here; look at
    // Error or NoData instead.
    result.Data = item;
    co_return result;
}

IApiClient::Result<std::vector<ApiRecordE>>
ApiClient::GetFreePlaylistsAsync(async::CancellationToken token)
{
    logger_->Info("loading the free playlists");
    auto result = co_await RequestAsync<std::vector<ApiRecordE>>(
        routes_->Route(ApiRoute::FreePlaylists), token);
    co_return result;
}

IApiClient::Result<ApiRecordC> ApiClient::SubmitCodeAsync(std::string playlistAddress,
                                                          std::string code,
                                                          async::CancellationToken token)
{
    // Must stay ahead of the next statement, which moves playlistAddress away. The address is
    // redacted and the code is left out of the line.
    logger_->Info("submitting a code for {}", base::RedactAddress(playlistAddress));
    const ApiCodeRecord body{std::move(playlistAddress), std::move(code)};
    auto result = co_await SendWithMethodAAsync<ApiCodeRecord, ApiRecordC>(
        routes_->Route(ApiRoute::PlaylistCodes), body, token);
    co_return result;
}

// Streams one answer into a new file and returns its path. Failure statuses and exceptions during
// the transfer become results; what serves only the log line and the error text.
async::Task<OperationResult<std::string>>
ApiClient::DownloadToFileAsync(std::string address, std::string fileName, std::string what,
                               async::CancellationToken token)
{
    // A steady clock keeps the measured time right even if the system time is changed during the
    // download.
    const auto started = std::chrono::steady_clock::now();
    logger_->Info("downloading {} from {}", what, base::RedactAddress(address));
    HttpRequestMessage request;
    request.Method = std::string(kMethodD);
    request.Address = address;
    if (!defaults_.ClientName().empty())
        request.Headers.Add("X-Tavlo-Client", defaults_.ClientName());
    if (!defaults_.ApiVersion().empty())
        request.Headers.Add("X-Tavlo-Api-Version", defaults_.ApiVersion());
    const std::filesystem::path folder = folderSource_->DownloadFolder();
    // The folder, the file name and the client are prepared outside the try block, so an exception
    // from these steps reaches the caller instead of becoming a result.
    auto sink = std::make_shared<NewFileSink>(base::SafeFileName::InFolder(folder, fileName));
    auto client = CreateHttpClient();
    OperationResult<std::string> result;
    try {
        // The sink is shared with the client but also held here, because its file must be closed
        // and its path read after the transfer ends.
        auto response = co_await client->SendStreamingAsync(std::move(request), sink, token);
        result.StatusCode = response.StatusCode;
        if (response.IsSuccessStatusCode()) {
            // Closing comes before Data is set, so a path is handed out only once the file has
            // been written out. If it throws, the handler below sets Error while StatusCode keeps
            // the success status already stored.
            sink->Close();
            result.Data = sink->Path();
        } else {
            result.Error =
                models::ServiceError{kErrorDownload, "the service has no " + what + " (status " +
                                                         std::to_string(response.StatusCode) + ")"};
        }
    } catch (const async::OperationCanceledError&) {
        // This handler precedes the general one so that cancellation is not turned into a
        // transport error. The closing log line is skipped in this case.
        throw;
    } catch (const std::exception& error) {
        // The exception text may quote the address, so it is redacted before it enters the result.
        result.Error = models::ServiceError{"transport", base::RedactText(error.what())};
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    logger_->Info("download of {} ended after {} ms", what, elapsed.count());
    co_return result;
}

IApiClient::Result<std::string> ApiClient::DownloadItemAsync(std::shared_ptr<ApiItem> item,
                                                             async::CancellationToken token)
{
    const auto address =
        routes_->Route(ApiRoute::ItemContent) + "/" + base::PercentEncode(item->Key);
    // A new Guid gives each call its own file name, so repeated or parallel downloads of one item
    // do not ask for the same file, and the key never has to serve as a file name.
    const auto fileName = "item-" + base::Guid::NewGuid().ToString() + ".bin";
    auto result = co_await DownloadToFileAsync(address, fileName,
                                               "the content of item \"" + item->Key + "\"", token);
    co_return result;
}

// Works like the item download, with playlist and language in the query. label appears only in the
// log.
IApiClient::Result<std::string> ApiClient::DownloadGuideAsync(std::string playlist,
                                                              std::optional<std::string> language,
                                                              std::string label,
                                                              async::CancellationToken token)
{
    logger_->Info("downloading the guide {}", label);
    const auto chosen = language ? *language : defaultLanguage_->DefaultLanguage();
    const auto address = routes_->Route(ApiRoute::Guides) +
                         "?playlist=" + base::PercentEncode(playlist) +
                         "&lang=" + base::PercentEncode(chosen);
    const auto fileName = "guide-" + base::Guid::NewGuid().ToString() + ".xml";
    auto result = co_await DownloadToFileAsync(address, fileName,
                                               "the guide of playlist \"" + playlist + "\"", token);
    co_return result;
}

// Settles on one address, then leaves the verdict to CheckAddressAsync. A name for which nothing
// is found goes there with an empty address and comes back as kErrorNoAddress.
IApiClient::Result<std::string> ApiClient::ResolveAddressAsync(std::string name,
                                                               async::CancellationToken token)
{
    logger_->Info("resolving {} (through {})", base::RedactText(name),
                  routes_->Route(ApiRoute::Resolve));
    std::string value;
    if (IsHttpAddress(name)) {
        logger_->Info("{} is an address already", base::RedactAddress(name));
        value = name;
    } else {
        const auto candidates = elements_->ElementsFor(name);
        for (const auto& element : candidates) {
            auto found = co_await elementLookup_->LookupAsync(element.Id, token);
            if (!found.empty()) {
                logger_->Info("{} resolved through element {}", base::RedactText(name), element.Id);
                value = std::move(found);
                break;
            }
        }
    }
    auto result = co_await CheckAddressAsync(name, value, token);
    co_return result;
}

IApiClient::Result<ApiEmptyRecord> ApiClient::ReportEventAsync(std::optional<std::string> text,
                                                               DateTimeOffset date,
                                                               std::int64_t value,
                                                               async::CancellationToken token)
{
    logger_->Info("reporting event {}", text ? *text : std::string("(unnamed)"));
    ApiRecordI body;
    // An absent text and an empty one look the same in the request; only the log line tells them
    // apart.
    body.Text = text ? *text : std::string();
    body.Date = date;
    body.Value = value;
    auto result = co_await SendWithMethodBAsync<ApiRecordI, ApiEmptyRecord>(
        routes_->Route(ApiRoute::ReportEvents), body, token);
    co_return result;
}

// name is used for messages only; address alone decides the result. An empty address is answered
// at once without asking the checker.
IApiClient::Result<std::string> ApiClient::CheckAddressAsync(std::string name, std::string address,
                                                             async::CancellationToken token)
{
    logger_->Info("checking the address of {}", base::RedactText(name));
    OperationResult<std::string> result;
    if (address.empty()) {
        logger_->Warning("{} has no address", base::RedactText(name));
        result.Error = models::ServiceError{kErrorNoAddress, "\"" + name + "\" has no address"};
        co_return result;
    }
    const bool reachable = co_await addressChecker_->CheckAsync(address, token);
    if (reachable) {
        result.Data = address;
        // No HTTP answer is at hand here, so the status is filled in to make the result look like
        // that of a successful request. The two failure paths leave StatusCode at its default.
        result.StatusCode = 200;
    } else {
        logger_->Warning("the address of {} cannot be played", base::RedactText(name));
        result.Error = models::ServiceError{kErrorUnreachable, "the address cannot be played"};
    }
    co_return result;
}

IApiClient::Result<ApiRecordB> ApiClient::UploadFileAsync(std::shared_ptr<ApiItem> item,
                                                          std::optional<std::string> description,
                                                          std::string address,
                                                          async::CancellationToken token)
{
    logger_->Info("uploading the file of item {}", item->Key);
    auto prepared = co_await DownloadItemAsync(item, token);
    // A failed download ends the operation with its own error and status, before a device token is
    // requested or anything is uploaded.
    if (!prepared.Data) {
        auto failed = CopyOutcome<ApiRecordB>(prepared);
        co_return failed;
    }
    const std::filesystem::path path = *prepared.Data;
    auto form = std::make_shared<MultipartFormDataContent>(base::Guid::NewGuid().ToString());
    auto file = std::make_shared<FileContent>(path);
    const auto deviceToken = co_await session_->DeviceTokenAsync(token);
    form->Headers().Add("X-Tavlo-Device-Token", deviceToken);
    form->Headers().Add("X-Tavlo-Client", defaults_.ClientName());
    // An absent and an empty description are treated alike: the form then has no description part
    // at all.
    if (description && !description->empty())
        form->Add(std::make_shared<StringContent>(*description, "text/plain"), "description");
    // The service sees the generated name of the downloaded file, such as "item-<guid>.bin", not
    // the item's key.
    form->Add(file, "file", path.filename().string());
    auto result = co_await SendContentAsync<ApiRecordB>(address, form, token);
    co_return result;
}

} // namespace tavlo::net
