/*
 * Registers the chain that lets a user pick a playlist file: a document chooser, the import
 * service that uses it and the view model's import on top. The small classes here give the import
 * service its file types, target folder and alerts. Everything is a lazy singleton, so registering
 * resolves nothing; the services a factory asks for must be registered by the time its own is
 * first used.
 */
#include "app/shell/startup/DocumentImportRegistration.h"

#include "app/shell/settingsforms/FormScreenServices.h"
#include "core/app/texts/TextService.h"
#include "core/deviceservices/DocumentImportService.h"
#include "core/deviceservices/FileSystemService.h"
#include "core/viewmodels/screens/PlaylistFileImport.h"
#include "core/viewmodels/screens/PlaylistFormServices.h"
#include "platform/device/DeviceFolders.h"
#include "platform/device/PortalDocumentChooser.h"
#include "platform/di/ServiceCollection.h"
#include "platform/di/ServiceProvider.h"
#include "platform/mvvm/IDialogService.h"
#include "platform/ui/files/ToolkitDocumentChooser.h"

namespace tavlo::shell {

namespace {

// Extended M3U playlists, by name and by the MIME types desktops give them.
class PlaylistDocumentTypes : public deviceservices::DocumentTypesSource {
public:
    // Name patterns and MIME types share one list.
    std::vector<std::string> GetDocumentTypes() const override
    {
        return {"*.m3u", "*.m3u8", "audio/x-mpegurl", "audio/mpegurl",
                "application/vnd.apple.mpegurl"};
    }
};

// The application's import folder, made when first asked for.
class AppImportFolder : public deviceservices::ImportFolderSource {
public:
    // Goes through EnsureFolder at each call, so no path is remembered here.
    std::string GetImportFolder() const override
    {
        return deviceservices::FileSystemService::EnsureFolder(
            (device::DeviceFolders::PersonalFolder() /
             deviceservices::FileSystemService::kThirdDataFolderName)
                .string());
    }
};

// The import's alerts, as the window's dialogs. The import has one message, a file that could
// not be read; it is shown in the words of the text table, in the user's language.
class ImportAlerts : public deviceservices::AlertPresenter {
public:
    ImportAlerts(std::shared_ptr<mvvm::IDialogService> dialogs,
                 std::shared_ptr<app::TextService> texts)
        : dialogs_(std::move(dialogs)), texts_(std::move(texts))
    {}
    // Only the import's known message is swapped for a text of the table; another message is shown
    // as it came. The title is looked up at each alert, so it follows the text table's current
    // state.
    void Alert(std::string message) override
    {
        auto text = [this](const char* key) {
            return texts_->GetText(std::nullopt, std::nullopt, key);
        };
        if (message == deviceservices::DocumentImportService::kCopyFailedMessage)
            message = text("ImportedFileUnreadable");
        dialogs_->Alert(std::move(message), text("ErrorAlertTitle"));
    }

private:
    std::shared_ptr<mvvm::IDialogService> dialogs_;
    std::shared_ptr<app::TextService> texts_;
};

} // namespace

// Looked up once, when the chooser is first resolved, and then handed to both the toolkit's
// chooser and the portal's, so the two use the same words.
device::DocumentChooserTexts PlaylistFileChooserTexts(app::TextService& texts)
{
    auto text = [&](const char* key) { return texts.GetText(std::nullopt, std::nullopt, key); };
    device::DocumentChooserTexts chosen;
    chosen.title = text("PlaylistFileChooserTitle");
    chosen.filterName = text("PlaylistFileFilter");
    chosen.allFilesName = text("FileChooserAllFiles");
    chosen.open = text("FileChooserOpen");
    chosen.cancel = text("OptionsCancel");
    chosen.home = text("FileChooserHome");
    chosen.up = text("FileChooserUp");
    chosen.emptyFolder = text("FileChooserNoPlaylists");
    chosen.unreadableFolder = text("FileChooserUnreadableFolder");
    return chosen;
}

// Filled by position, so the order here must follow the fields of Colors. The last colour is the
// subtitle colour at an alpha of 0.35.
ui::FileChooserViewController::Colors FileChooserColors(const FormPalette& palette)
{
    return {palette.BackgroundColor, palette.SecondaryColor,
            palette.TextColor,       palette.SubtitleColor,
            palette.TintColor,       palette.SubtitleColor.withAlphaComponent(0.35)};
}

void AddDocumentImport(di::ServiceCollection& services, ui::WindowRootHost& host,
                       std::string busAddress)
{
    // The factories run long after this function has returned, so the window is captured as a
    // pointer and the bus address as a copy. The window must still exist when the chooser is first
    // resolved.
    auto* window = &host;
    services.AddFactory<device::IDocumentChooser>(
        di::Lifetime::LazySingleton,
        [window, busAddress](di::ServiceProvider& p) -> std::shared_ptr<device::IDocumentChooser> {
            // The resolved service is held by a temporary that lives to the end of this statement,
            // long enough for the reference passed here.
            auto texts = PlaylistFileChooserTexts(*p.Resolve<app::TextService>());
            // The palette is read at each pick, so the chooser follows a change of the look.
            auto* provider = &p;
            // This function is kept by the chooser and called after the factory has returned. It
            // holds the container's address without owning it, as the container holds the chooser,
            // so the container must be alive at each pick.
            ui::ToolkitDocumentChooser::ColorSource colors = [provider] {
                const auto services = FormScreenServicesFrom(*provider);
                // Without a registered palette the chooser falls back to its light colours.
                return services.palette ? FileChooserColors(*services.palette)
                                        : ui::FileChooserViewController::Colors::Light();
            };
            auto own = std::make_shared<ui::ToolkitDocumentChooser>(*window, texts, colors);
            auto logger = p.Resolve<base::ILoggerFactory>()->CreateLogger("FileChooser");
            // The toolkit's chooser is built first because the portal's takes it as an argument.
            // When Connect gives nothing, the toolkit's chooser is registered by itself.
            if (auto portal =
                    device::PortalDocumentChooser::Connect(own, logger, texts, busAddress))
                return portal;
            return own;
        });
    // Resolves the chooser through the container, so the import shares the single instance made
    // above, whichever of the two kinds it turned out to be.
    services.AddFactory<deviceservices::DocumentImportService>(
        di::Lifetime::LazySingleton, [](di::ServiceProvider& p) {
            return std::make_shared<deviceservices::DocumentImportService>(
                std::make_shared<PlaylistDocumentTypes>(), std::make_shared<AppImportFolder>(),
                std::make_shared<ImportAlerts>(p.Resolve<mvvm::IDialogService>(),
                                               p.Resolve<app::TextService>()),
                p.Resolve<device::IDocumentChooser>());
        });
    // Resolving this builds the import service and, through it, the chooser, if they do not exist
    // yet. The form store is not registered here and has to come from elsewhere.
    services.AddFactory<viewmodels::PlaylistFileImport>(
        di::Lifetime::LazySingleton, [](di::ServiceProvider& p) {
            return std::make_shared<viewmodels::PlaylistFileImport>(
                p.Resolve<deviceservices::DocumentImportService>(),
                p.Resolve<viewmodels::IPlaylistFormStore>(), p.Resolve<base::ILoggerFactory>());
        });
}

} // namespace tavlo::shell
