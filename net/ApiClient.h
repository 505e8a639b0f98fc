/*
 * Declares the client's operations as an interface and implements them in one class on top of the
 * REST base class. Callers await a task and then read a result, in which Error and StatusCode
 * describe a failure and Data holds the value. Some operations are built from others: uploading a
 * file begins by downloading it, and resolving a name ends with checking the address found. The
 * services behind all this are handed in once, at construction, and shared by the operations.
 */
#pragma once

#include "net/ApiClientServices.h"
#include "net/ApiRecords.h"
#include "net/ApiRoutes.h"
#include "net/FileDownloader.h"
#include "net/JsonRestServiceBase.h"

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavlo::net {

// Derives from logic_error, so a general handler for std::exception catches it too; callers that
// want to treat a missing operation separately must catch this type first.
class NotImplementedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Error codes of results the client builds itself (besides those of the service).
inline constexpr const char* kErrorNoAddress = "no_address";
// Set when there is an address but the checker rejects it; an empty address gets kErrorNoAddress
// instead, without a check.
inline constexpr const char* kErrorUnreachable = "unreachable_address";
// Used for downloads answered with a failure status. An exception during the transfer is reported
// under the code "transport" instead, so callers that tell download errors apart must handle both.
inline constexpr const char* kErrorDownload = "download_failed";

// The system's client of its own REST service. Failed answers come back as results with Error
// and StatusCode; cancellation is thrown. Operations may run concurrently.
class IApiClient {
public:
    using Schedule = std::map<std::string, std::vector<ApiRecordE>>;
    // Two layers must be unwrapped: awaiting the task may throw, for example on cancellation, and
    // the result it yields may still carry an Error instead of Data.
    template <typename T> using Result = async::Task<models::OperationResult<T>>;

    // Virtual so that an implementation can be destroyed through a pointer to this interface.
    virtual ~IApiClient() = default;
    virtual Result<ApiRecordE> GetProfileAsync(async::CancellationToken token) = 0;
    // Data is the Id of the uploaded record. Use UploadItemAsync when the whole record is needed;
    // the two also go to different routes.
    virtual Result<std::string> UploadAsync(std::shared_ptr<ApiItem> item,
                                            std::optional<std::string> description,
                                            async::CancellationToken token) = 0;
    virtual Result<ApiRecordB> UploadItemAsync(std::shared_ptr<ApiItem> item,
                                               async::CancellationToken token) = 0;
    // The map is sorted by group name, so the order in which groups first appeared in the answer
    // is lost, while the order inside a group is kept.
    virtual Result<Schedule> GetScheduleAsync(std::string channel, std::int64_t value,
                                              base::DateTime date) = 0;
    virtual Result<ApiEmptyRecord> ReportPlaybackAsync(std::string channel, std::int64_t position,
                                                       base::DateTime date,
                                                       async::CancellationToken token) = 0;
    virtual Result<std::string> GetStreamLinkAsync(std::string channel, std::string playlist,
                                                   std::string kind, std::int64_t value,
                                                   async::CancellationToken token) = 0;
    // The token stands second here, not last as in the neighbouring operations, and playlist and
    // kind are adjacent strings that can be swapped unnoticed.
    virtual Result<ApiRecordC> ScheduleRecordingAsync(std::string channel,
                                                      async::CancellationToken token,
                                                      std::string playlist, std::string kind,
                                                      std::int64_t value) = 0;
    virtual Result<std::string> GetCatchupLinkAsync(std::string channel, std::string playlist,
                                                    std::string kind, std::int64_t value,
                                                    async::CancellationToken token) = 0;
    virtual Result<ApiEmptyRecord> SyncAsync() = 0;
    // The item must not be null: its Key is read at once. It is changed in place, so other holders
    // of the same pointer see the new state.
    virtual Result<std::shared_ptr<ApiItem>> GetItemAsync(std::shared_ptr<ApiItem> item,
                                                          async::CancellationToken token) = 0;
    virtual Result<std::vector<ApiRecordE>>
    GetFreePlaylistsAsync(async::CancellationToken token) = 0;
    virtual Result<std::string> DownloadItemAsync(std::shared_ptr<ApiItem> item,
                                                  async::CancellationToken token) = 0;
    // A success means that the address was found and also passed the check, so no separate
    // CheckAddressAsync call is needed afterwards.
    virtual Result<std::string> ResolveAddressAsync(std::string name,
                                                    async::CancellationToken token) = 0;
    // Without a language the default one is requested. Each call makes a new file, even for the
    // same playlist and language.
    virtual Result<std::string> DownloadGuideAsync(std::string playlist,
                                                   std::optional<std::string> language,
                                                   std::string label,
                                                   async::CancellationToken token) = 0;
    // Takes a DateTimeOffset and sends it unchanged, whereas the schedule and playback operations
    // take a plain DateTime and convert it.
    virtual Result<ApiEmptyRecord> ReportEventAsync(std::optional<std::string> text,
                                                    DateTimeOffset date, std::int64_t value,
                                                    async::CancellationToken token) = 0;
    // Fails with kErrorNoAddress for an empty address and with kErrorUnreachable for one the
    // checker turns down.
    virtual Result<std::string> CheckAddressAsync(std::string name, std::string address,
                                                  async::CancellationToken token) = 0;
    // address is the target of the upload, not the source of the file; the content is fetched by
    // the item's Key.
    virtual Result<ApiRecordB> UploadFileAsync(std::shared_ptr<ApiItem> item,
                                               std::optional<std::string> description,
                                               std::string address,
                                               async::CancellationToken token) = 0;
    virtual Result<ApiRecordC> SubmitCodeAsync(std::string playlistAddress, std::string code,
                                               async::CancellationToken token) = 0;
};

// The base class supplies the request and send methods, and this class adds routes, record
// building and file transfer. Parameters of the asynchronous operations are taken by value because
// a coroutine may outlive the caller's arguments; a reference could dangle after the first
// suspension.
class ApiClient : public JsonRestService, public IApiClient {
public:
    // None of the pointers may be null. loggerFactory is used during construction itself, the
    // others by the operations without a test.
    ApiClient(std::shared_ptr<HttpClientFactory> clientFactory,
              std::shared_ptr<RestServiceSettings> settings,
              std::shared_ptr<HttpClientConfiguration> clientConfiguration,
              std::shared_ptr<IApiRouteSource> routes,
              std::shared_ptr<IElementLookup> elementLookup,
              std::shared_ptr<IDefaultLanguageSource> defaultLanguage,
              std::shared_ptr<base::ILoggerFactory> loggerFactory,
              std::shared_ptr<ISessionService> session,
              std::shared_ptr<IAccessTokenSource> accessTokens,
              std::shared_ptr<IElementSource> elements,
              std::shared_ptr<IAddressChecker> addressChecker,
              std::shared_ptr<DownloadFolderSource> folderSource);

    Result<ApiRecordE> GetProfileAsync(async::CancellationToken token) override;
    Result<std::string> UploadAsync(std::shared_ptr<ApiItem> item,
                                    std::optional<std::string> description,
                                    async::CancellationToken token) override;
    Result<ApiRecordB> UploadItemAsync(std::shared_ptr<ApiItem> item,
                                       async::CancellationToken token) override;
    // Sent without a cancellation token. The programmes come back grouped by their Group.
    Result<Schedule> GetScheduleAsync(std::string channel, std::int64_t value,
                                      base::DateTime date) override;
    Result<ApiEmptyRecord> ReportPlaybackAsync(std::string channel, std::int64_t position,
                                               base::DateTime date,
                                               async::CancellationToken token) override;
    // Data is the absolute address the service named, none when it named none.
    Result<std::string> GetStreamLinkAsync(std::string channel, std::string playlist,
                                           std::string kind, std::int64_t value,
                                           async::CancellationToken token) override;
    Result<ApiRecordC> ScheduleRecordingAsync(std::string channel, async::CancellationToken token,
                                              std::string playlist, std::string kind,
                                              std::int64_t value) override;
    Result<std::string> GetCatchupLinkAsync(std::string channel, std::string playlist,
                                            std::string kind, std::int64_t value,
                                            async::CancellationToken token) override;
    // Throws NotImplementedError.
    Result<ApiEmptyRecord> SyncAsync() override;
    // Fills the item's Result (or NoData) and hands the item back as Data.
    Result<std::shared_ptr<ApiItem>> GetItemAsync(std::shared_ptr<ApiItem> item,
                                                  async::CancellationToken token) override;
    Result<std::vector<ApiRecordE>> GetFreePlaylistsAsync(async::CancellationToken token) override;
    // Data is the path of the new file in the folder source's folder.
    Result<std::string> DownloadItemAsync(std::shared_ptr<ApiItem> item,
                                          async::CancellationToken token) override;
    // An absolute http(s) address is checked as it is; any other name is resolved through its
    // elements first.
    Result<std::string> ResolveAddressAsync(std::string name,
                                            async::CancellationToken token) override;
    Result<std::string> DownloadGuideAsync(std::string playlist,
                                           std::optional<std::string> language, std::string label,
                                           async::CancellationToken token) override;
    Result<ApiEmptyRecord> ReportEventAsync(std::optional<std::string> text, DateTimeOffset date,
                                            std::int64_t value,
                                            async::CancellationToken token) override;
    Result<std::string> CheckAddressAsync(std::string name, std::string address,
                                          async::CancellationToken token) override;
    // Downloads the item's content, then uploads that file as multipart form data.
    Result<ApiRecordB> UploadFileAsync(std::shared_ptr<ApiItem> item,
                                       std::optional<std::string> description, std::string address,
                                       async::CancellationToken token) override;
    // Data's Name is the service's answer to the code. The code is a credential: it goes into
    // the request's body only, never into a log line.
    Result<ApiRecordC> SubmitCodeAsync(std::string playlistAddress, std::string code,
                                       async::CancellationToken token) override;

    // The computed Signature of a link request.
    static std::string Sign(const ApiRecordD& record);

protected:
    // These two overrides connect the base class to the session: one renews the sign-in, the other
    // supplies the current token, or none when there is none.
    async::Task<void> ReauthenticateAsync(async::CancellationToken token) override;
    async::Task<std::optional<std::string>>
    GetAccessTokenAsync(async::CancellationToken token) override;

private:
    // TRecord needs the fields Channel, Playlist, Kind, Value and Signature and must be accepted
    // by Sign as an ApiRecordD. The body stands in the source file, so the template can be
    // instantiated only there.
    template <typename TRecord>
    static TRecord LinkRecord(std::string a, std::string b, std::string c, std::int64_t value);
    // The common path of item and guide downloads. address must already be complete and encoded,
    // and fileName is only a wish: Data tells which file was really written.
    async::Task<models::OperationResult<std::string>>
    DownloadToFileAsync(std::string address, std::string fileName, std::string what,
                        async::CancellationToken token);
    // Static because it works on the answer alone; both link operations pass their answers through
    // it.
    static models::OperationResult<std::string>
    ToAddress(models::OperationResult<ApiRecordA> answer);

    // The constructor sets this and the pointers below, and no operation replaces them, so
    // concurrent calls can read them without a lock. Whether the services themselves bear parallel
    // use is up to their implementations.
    std::shared_ptr<IApiRouteSource> routes_;
    std::shared_ptr<IElementLookup> elementLookup_;
    std::shared_ptr<IDefaultLanguageSource> defaultLanguage_;
    std::shared_ptr<base::ILogger> logger_;
    std::shared_ptr<ISessionService> session_;
    std::shared_ptr<IAccessTokenSource> accessTokens_;
    // Works as a pair with elementLookup_: this one lists the candidates for a name, the other
    // finds the address of one candidate by its Id.
    std::shared_ptr<IElementSource> elements_;
    std::shared_ptr<IAddressChecker> addressChecker_;
    std::shared_ptr<DownloadFolderSource> folderSource_;
    // Supplies the client name and API version for download requests, which are built by hand, and
    // the client name for upload forms.
    ApiDefaults defaults_;
};

} // namespace tavlo::net
