/*
 * Passes text lookups on to the application's text provider and hands out a download folder that
 * it creates when asked.
 */
#include "core/app/services/TransferSupport.h"

#include "core/app/services/DesktopFolder.h"
#include "platform/base/OwnerOnlyFiles.h"
#include "platform/mvvm/TextProvider.h"

namespace tavlo::app {

TransferSupport::TransferSupport(std::shared_ptr<mvvm::TextProvider> texts)
    : TransferSupport(std::move(texts), DesktopFolder("XDG_DOWNLOAD_DIR", "Downloads"))
{}

// "Tavlo" is appended here for both constructors, so callers pass the folder above it.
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
    // Done on each call, so a folder deleted while the application runs is made again.
    base::OwnerOnlyFiles::CreateMissingFolders(parent_);
    return parent_.string();
}

} // namespace tavlo::app
