#include "core/app/services/TransferSupport.h"

#include "platform/mvvm/TextProvider.h"

#include <cstdlib>

namespace tavlo::app {

namespace {

std::filesystem::path DesktopDownloadFolder()
{
    if (const char* downloads = std::getenv("XDG_DOWNLOAD_DIR"); downloads && *downloads)
        return downloads;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / "Downloads";
    return std::filesystem::temp_directory_path();
}

} // namespace

TransferSupport::TransferSupport(std::shared_ptr<mvvm::TextProvider> texts)
    : TransferSupport(std::move(texts), DesktopDownloadFolder())
{}

TransferSupport::TransferSupport(std::shared_ptr<mvvm::TextProvider> texts,
                                 std::filesystem::path parent)
    : texts_(std::move(texts)), parent_(std::move(parent) / "Tavlo")
{}

std::string TransferSupport::GetText(std::string resourceName, std::string culture, std::string key)
{
    (void)resourceName;
    (void)culture;
    return texts_->GetText(std::nullopt, std::nullopt, key);
}

std::string TransferSupport::DownloadFolder()
{
    std::error_code error;
    std::filesystem::create_directories(parent_, error);
    return parent_.string();
}

} // namespace tavlo::app
