/*
 * Files a ticket in a fixed order: zip the logs, write the redacted diagnostics, create the
 * request, upload the files, then tie the uploads to the request. Zipping and file writing block,
 * so both run on the pool while the coroutine waits. The request comes before the uploads because
 * its key decides whether there is anything to attach to. The coroutine reads members after it has
 * been suspended, so the service must outlive the task it returned.
 */
#include "net/SupportTicketService.h"

#include "platform/async/RunOn.h"
#include "platform/base/OwnerOnlyFiles.h"
#include "platform/base/Redaction.h"

#include <fstream>
#include <stdexcept>

namespace tavlo::net {

namespace {

// Checks the settings itself because it runs before the constructor body that tests the other
// services. Address and credentials are read once, here; settings that change later do not reach
// the client.
std::shared_ptr<IServiceDeskClient> CreateClient(const std::shared_ptr<DeskSettings>& settings)
{
    if (!settings)
        throw std::invalid_argument("SupportTicketService needs desk settings");
    return std::make_shared<ServiceDeskClient>(settings->DeskAddress(), settings->AccountName(),
                                               settings->AccountSecret());
}

// Replaces an earlier file of the same name. The stream is closed before it is tested, since
// buffered text may fail to reach the disk only at that point.
void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    base::OwnerOnlyFiles::CreateFolder(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out)
        throw std::runtime_error("could not write the diagnostics file " + path.string());
}

} // namespace

// The settings are copied, not moved, into the delegated call: CreateClient reads the same pointer
// in the same argument list, and the order of evaluation is not fixed.
SupportTicketService::SupportTicketService(std::shared_ptr<DeskSettings> settings,
                                           std::shared_ptr<TicketFolderProvider> folders,
                                           std::shared_ptr<TicketArchiver> archiver,
                                           std::shared_ptr<DiagnosticsSource> diagnostics,
                                           std::shared_ptr<base::ILogger> logger)
    : SupportTicketService(settings, std::move(folders), std::move(archiver),
                           std::move(diagnostics), std::move(logger), CreateClient(settings))
{}

SupportTicketService::SupportTicketService(std::shared_ptr<DeskSettings> settings,
                                           std::shared_ptr<TicketFolderProvider> folders,
                                           std::shared_ptr<TicketArchiver> archiver,
                                           std::shared_ptr<DiagnosticsSource> diagnostics,
                                           std::shared_ptr<base::ILogger> logger,
                                           std::shared_ptr<IServiceDeskClient> client)
    : settings_(std::move(settings)), folders_(std::move(folders)), archiver_(std::move(archiver)),
      diagnostics_(std::move(diagnostics)), logger_(std::move(logger)), client_(std::move(client))
{
    if (!settings_ || !folders_ || !archiver_ || !diagnostics_ || !logger_ || !client_)
        throw std::invalid_argument("SupportTicketService needs all of its services");
}

async::Task<std::optional<std::string>>
SupportTicketService::CreateTicketAsync(std::string summary, std::string description,
                                        std::optional<std::string> reporter,
                                        async::CancellationToken token)
{
    // Without a desk there is nowhere to send to; nothing is zipped or written for nothing.
    if (settings_->DeskAddress().empty())
        throw ServiceDeskError("no service desk is configured for this installation");
    auto archiver = archiver_;
    auto zip = [archiver] { return archiver->ZipLogFolder(kArchiveFileName); };
    const auto archive = co_await async::RunOnPool(std::move(zip));

    const auto diagnosticsPath = folders_->WorkingFolder() / kDiagnosticsFileName;
    auto diagnostics = diagnostics_;
    const auto text = co_await diagnostics->GetDiagnosticsAsync(token);
    // The source may finish in spite of a cancellation, so the token is checked again before
    // anything is written.
    async::ThrowIfCancellationRequested(token);
    // Credentials never reach a support attachment.
    auto write = [diagnosticsPath, redacted = base::RedactText(text)] {
        WriteFile(diagnosticsPath, redacted);
    };
    co_await async::RunOnPool(std::move(write));

    ServiceDeskRequest request;
    request.DeskIdentifier = settings_->DeskIdentifier();
    request.RequestTypeIdentifier = settings_->RequestTypeIdentifier();
    request.Summary = std::move(summary);
    request.Description = std::move(description);
    // Only an absent reporter selects the default; an empty string is passed on as given.
    request.Reporter = reporter.value_or(settings_->DefaultReporter());
    auto client = client_;
    // The request is passed as a copy because its desk identifier is needed again for the upload.
    const auto created = co_await client->CreateRequestAsync(request, token);
    if (!created.Key) {
        logger_->Warning("The service desk created the support request without a key");
        co_return std::nullopt;
    }

    std::vector<std::filesystem::path> files;
    if (archive && !archive->empty())
        files.push_back(*archive);
    files.push_back(diagnosticsPath);
    // The request exists from here on, so a failure or cancellation in either call throws but
    // leaves it at the desk, and calling again creates another one.
    const auto temporary =
        co_await client->AttachTemporaryFilesAsync(request.DeskIdentifier, files, token);
    co_await client->CreateAttachmentAsync(*created.Key, temporary, std::nullopt, std::nullopt,
                                           token);
    logger_->Info("Support request {} created with {} attachments", *created.Key, files.size());
    co_return created.Key;
}

} // namespace tavlo::net
