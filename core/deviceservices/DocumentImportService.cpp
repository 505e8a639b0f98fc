#include "core/deviceservices/DocumentImportService.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

namespace tavlo::deviceservices {

namespace {

// More candidates than any folder holds in practice; past it the folder is treated as unusable.
constexpr int kMaxCandidates = 100'000;

} // namespace

struct DocumentImportService::Pick {
    std::shared_ptr<device::DocumentPicker> picker;
    std::vector<base::Subscription> subscriptions;
};

DocumentImportService::DocumentImportService(std::shared_ptr<DocumentTypesSource> documentTypes,
                                             std::shared_ptr<ImportFolderSource> importFolder,
                                             std::shared_ptr<AlertPresenter> alerts,
                                             std::shared_ptr<device::IDocumentChooser> chooser)
    : documentTypes_(std::move(documentTypes)), importFolder_(std::move(importFolder)),
      alerts_(std::move(alerts)), chooser_(std::move(chooser))
{
    if (!documentTypes_ || !importFolder_ || !alerts_ || !chooser_)
        throw std::invalid_argument("DocumentImportService needs all four of its services");
}

std::pair<std::string, std::string> DocumentImportService::SplitName(const std::string& fileName)
{
    const auto dot = fileName.rfind('.');
    if (dot == std::string::npos)
        return {fileName, {}};
    return {fileName.substr(0, dot), fileName.substr(dot + 1)};
}

async::Task<void> DocumentImportService::ImportDocumentsAsync(Callback callback)
{
    // Picks that ended are dropped here rather than from their own handlers, which run inside
    // the picker's events.
    std::erase_if(picks_, [](const auto& p) { return p->picker->IsFinished(); });
    auto pick = std::make_shared<Pick>();
    pick->picker = std::make_shared<device::DocumentPicker>(documentTypes_->GetDocumentTypes());
    pick->picker->SetAllowsMultipleSelection(true);
    pick->subscriptions.push_back(pick->picker->DocumentsPicked().Subscribe(
        [this, callback](const std::vector<std::filesystem::path>& paths) {
            std::vector<std::string> copies;
            for (const auto& path : paths)
                if (auto copy = CopyToImportFolder(path))
                    copies.push_back(std::move(*copy));
            callback(std::move(copies));
        }));
    pick->subscriptions.push_back(pick->picker->DocumentPicked().Subscribe(
        [this, callback](const std::filesystem::path& path) {
            if (auto copy = CopyToImportFolder(path))
                callback({std::move(*copy)});
        }));
    pick->subscriptions.push_back(
        pick->picker->Failed().Subscribe([this] { alerts_->Alert(kCopyFailedMessage); }));
    picks_.push_back(pick);
    chooser_->Present(pick->picker);
    co_return;
}

std::optional<std::string>
DocumentImportService::CopyToImportFolder(const std::filesystem::path& picked)
{
    std::filesystem::path folder;
    std::error_code error;
    try {
        folder = importFolder_->GetImportFolder();
    } catch (const std::exception&) {
        // A folder that cannot be made is told like a copy that failed.
        error = std::make_error_code(std::errc::io_error);
    }
    const auto fileName = picked.filename().string();
    const auto [baseName, extension] = SplitName(fileName);
    if (fileName.empty() || fileName == "." || fileName == "..")
        error = std::make_error_code(std::errc::invalid_argument);
    std::string candidate = fileName;
    for (int counter = 0; !error && counter < kMaxCandidates; ++counter) {
        // Copying refuses an existing target, so a file that appears between the test and the
        // copy is never overwritten: the next name is tried instead.
        const auto target = folder / candidate;
        if (!std::filesystem::exists(target, error) && !error &&
            std::filesystem::copy_file(picked, target, std::filesystem::copy_options::none, error))
            return target.string();
        if (error && error != std::errc::file_exists)
            break;
        error.clear();
        candidate = baseName + std::to_string(counter) + (extension.empty() ? "" : "." + extension);
    }
    alerts_->Alert(kCopyFailedMessage);
    return std::nullopt;
}

} // namespace tavlo::deviceservices
