#pragma once

#include "net/BackgroundTransferServices.h"
#include "net/FileDownloader.h"

#include <filesystem>
#include <memory>

namespace tavlo::mvvm {
class TextProvider;
} // namespace tavlo::mvvm

namespace tavlo::app {

// What the transfer managers need from the application besides the stored downloads: the
// texts of their notifications and the folder plain downloads go to (the desktop's download
// folder, XDG_DOWNLOAD_DIR or ~/Downloads, with a "Tavlo" folder inside).
class TransferSupport : public net::LocalizedTextProvider, public net::DownloadFolderSource {
public:
    explicit TransferSupport(std::shared_ptr<mvvm::TextProvider> texts);
    TransferSupport(std::shared_ptr<mvvm::TextProvider> texts, std::filesystem::path parent);

    std::string GetText(std::string resourceName, std::string culture, std::string key) override;
    std::string DownloadFolder() override;

private:
    std::shared_ptr<mvvm::TextProvider> texts_;
    std::filesystem::path parent_;
};

} // namespace tavlo::app
