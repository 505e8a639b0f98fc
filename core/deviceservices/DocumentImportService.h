#pragma once

#include "platform/async/Task.h"
#include "platform/base/Subscription.h"
#include "platform/device/DocumentPicker.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavlo::deviceservices {

// The document types the import accepts.
class DocumentTypesSource {
public:
    virtual ~DocumentTypesSource() = default;
    virtual std::vector<std::string> GetDocumentTypes() const = 0;
};

// The folder that receives imported copies.
class ImportFolderSource {
public:
    virtual ~ImportFolderSource() = default;
    virtual std::string GetImportFolder() const = 0;
};

// Tells the user something went wrong (the dialog service's alert).
class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;
    virtual void Alert(std::string message) = 0;
};

// Lets the user pick documents and copies each into the import folder under a name that no file
// there has yet: list.m3u, then list0.m3u, list1.m3u and so on (README, README0, ...). A copy
// that fails, or a choice the chooser could not hand over, is shown once as an alert and left
// out. Main thread.
class DocumentImportService {
public:
    using Callback = std::function<void(std::vector<std::string> paths)>;
    static constexpr const char* kCopyFailedMessage = "The file could not be read.";

    DocumentImportService(std::shared_ptr<DocumentTypesSource> documentTypes,
                          std::shared_ptr<ImportFolderSource> importFolder,
                          std::shared_ptr<AlertPresenter> alerts,
                          std::shared_ptr<device::IDocumentChooser> chooser);

    // Shows the chooser and completes at once. `callback` runs later, at most once, with the
    // copies of the picked documents: for several picked, also with none when every copy
    // failed; for one picked, only when it was copied. Nothing runs when the user cancels.
    async::Task<void> ImportDocumentsAsync(Callback callback);
    // The copy's path, or none when it failed (the user has been told).
    std::optional<std::string> CopyToImportFolder(const std::filesystem::path& picked);

    // The base name and extension of a file name, split at its last full stop.
    static std::pair<std::string, std::string> SplitName(const std::string& fileName);

private:
    struct Pick;
    std::shared_ptr<DocumentTypesSource> documentTypes_;
    std::shared_ptr<ImportFolderSource> importFolder_;
    std::shared_ptr<AlertPresenter> alerts_;
    std::shared_ptr<device::IDocumentChooser> chooser_;
    std::vector<std::shared_ptr<Pick>> picks_;
};

} // namespace tavlo::deviceservices
