/*
 * Renders the playlist, form, search, settings and onboarding screens with made-up data and writes
 * each one as a PNG for a phone and a tablet size. WriteCatalogueScreens builds one Context with
 * the shared services, then for each device makes view models, wraps them in view controllers and
 * hands these to Shoot. Shoot puts a controller into a window, moves a manual clock forward
 * through Run, applies an optional step such as typing, and ends in Write. View models that load
 * data have to finish InitializeAsync before their shot, because Run does not wait for tasks.
 */
#include "CatalogueScreens.h"

#include "ControllerScreens.h"
#include "GalleryPalette.h"

#include "app/catalogue/forms/AddPlaylistCodeViewController.h"
#include "app/catalogue/forms/AddPlaylistFreeIptvViewController.h"
#include "app/catalogue/forms/AddPlaylistUrlViewController.h"
#include "app/catalogue/forms/AddPlaylistXtreamCodesViewController.h"
#include "app/catalogue/playlists/PlaylistAutoReloadingSettingsViewController.h"
#include "app/catalogue/playlists/PlaylistCollectionViewCell.h"
#include "app/catalogue/playlists/PlaylistsCollectionViewController.h"
#include "app/catalogue/playlists/StatusInfoViewController.h"
#include "app/catalogue/search/LiveSearchViewController.h"
#include "app/catalogue/search/PosterSearchViewController.h"
#include "app/catalogue/search/SearchParentViewController.h"
#include "app/shell/onboarding/FirstRunOnBoardingViewController.h"
#include "app/shell/settingsforms/SettingsCustomEpgViewController.h"
#include "app/shell/settingsforms/SettingsServiceDeskViewController.h"
#include "app/shell/startup/DocumentImportRegistration.h"
#include "core/viewmodels/services/PlaylistReadiness.h"
#include "platform/async/SyncWait.h"
#include "platform/base/Clock.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "platform/di/ServiceCollection.h"
#include "platform/mvvm/Command.h"
#include "platform/mvvm/NavigationService.h"
#include "platform/mvvm/RecordingDialogService.h"
#include "platform/mvvm/TestPresenter.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controls/SearchBar.h"
#include "platform/ui/files/FileChooserViewController.h"

#include <fstream>
#include <functional>
#include <iostream>
#include <utility>

namespace tavlo::gallery {

namespace {

using namespace tavlo::ui;

// Playlists, forms and support tickets for the screens to show; nothing is stored.
class DemoServices : public viewmodels::IPlaylistTileServices,
                     public viewmodels::IPlaylistFormStore,
                     public viewmodels::IFreeListService,
                     public viewmodels::ICustomGuideStore,
                     public viewmodels::ICustomGuideChecker,
                     public viewmodels::IGuideNumberSource,
                     public viewmodels::ISupportTicketSender,
                     public viewmodels::ISupportContextSource,
                     public viewmodels::IAppInfoService {
public:
    // Builds the list afresh on every call, so the ids differ from call to call and two view
    // models that load it do not share records.
    async::Task<std::vector<viewmodels::PlaylistSummary>>
    GetPlaylistsAsync(async::CancellationToken) override
    {
        std::vector<viewmodels::PlaylistSummary> list;
        // Each entry gives name, channel count and state in the order the structured binding below
        // takes them. "Kids", for example, gets 31 channels and state 5, while the other two have
        // state 0.
        const std::tuple<const char*, int, int> stored[] = {
            {"Living room", 248, 0}, {"Sports package", 96, 0}, {"Kids", 31, 5}};
        for (auto [name, count, state] : stored) {
            viewmodels::PlaylistSummary summary;
            summary.Playlist.Id = base::Guid::NewGuid();
            models::PlaylistName(summary.Playlist) = name;
            summary.Counts.Channels = count;
            summary.State = state;
            list.push_back(summary);
        }
        co_return list;
    }
    // The event belongs to this object, so a reference to it is valid just as long as the Context
    // keeps `demo`. Nothing in this class raises it, since the demonstration list does not change.
    base::Event<>& Changed() override { return changed_; }
    async::Task<void> OpenAsync(models::ServiceRecordK, async::CancellationToken) override
    {
        co_return;
    }
    async::Task<void> ReloadAsync(models::ServiceRecordK, async::CancellationToken) override
    {
        co_return;
    }
    async::Task<std::vector<base::Guid>> GetMarkedEntriesAsync(base::Guid,
                                                               async::CancellationToken) override
    {
        co_return std::vector<base::Guid>{};
    }
    async::Task<void> RemoveMarkedEntryAsync(base::Guid, async::CancellationToken) override
    {
        co_return;
    }
    async::Task<void> DeletePlaylistAsync(base::Guid, async::CancellationToken) override
    {
        co_return;
    }
    // Hands the record back as it came, so a form that saves gets the same id, name and address it
    // passed in. UpdateAsync does the same.
    async::Task<models::PlaylistRecord> SavePlaylistAsync(models::PlaylistRecord playlist,
                                                          async::CancellationToken, bool) override
    {
        co_return playlist;
    }
    async::Task<models::PlaylistRecord> UpdateAsync(models::PlaylistRecord playlist,
                                                    async::CancellationToken) override
    {
        co_return playlist;
    }
    async::Task<models::OperationResult<std::vector<viewmodels::FreePlaylistEntry>>>
    GetEntriesAsync(async::CancellationToken) override
    {
        // Just Data is set; the other fields keep what the result type gives them by default.
        models::OperationResult<std::vector<viewmodels::FreePlaylistEntry>> result;
        result.Data =
            std::vector<viewmodels::FreePlaylistEntry>{{"en", "English channels", std::nullopt},
                                                       {"de", "Deutsche Sender", std::nullopt},
                                                       {"pt", "Canais em português", std::nullopt},
                                                       {"es", "Canales en español", std::nullopt}};
        co_return result;
    }
    async::Task<models::OperationResult<std::string>>
    ResolveAddressAsync(std::optional<viewmodels::FreePlaylistEntry>,
                        async::CancellationToken) override
    {
        // The result carries no address. The free-list shot opens the choice of entries and goes
        // no further, so it does not need one.
        co_return models::OperationResult<std::string>{};
    }
    async::Task<std::string> AddGuideAsync(std::string key, std::string, std::string,
                                           async::CancellationToken) override
    {
        // The caller gets its own first argument back as the outcome; the other two strings are
        // dropped.
        co_return key;
    }
    async::Task<models::OperationResult<bool>> CheckGuideAsync(std::string, ingest::RefreshInterval,
                                                               viewmodels::GuideFileType,
                                                               std::optional<bool>,
                                                               async::CancellationToken) override
    {
        co_return models::OperationResult<bool>{};
    }
    // The base interfaces declare GetNumber both with and without const. These are two separate
    // virtual functions, so each needs its own override and neither can stand in for the other.
    std::int32_t GetNumber() override { return 1; }
    async::Task<std::string> CreateTicketAsync(std::string, std::string, std::string,
                                               async::CancellationToken) override
    {
        co_return std::string();
    }
    std::int32_t GetNumber() const override { return 1; }
    std::string VersionText() const override { return "2.4.0"; }
    std::string BuildText() const override { return "318"; }

private:
    base::Event<> changed_;
};

// A playlist is being read, so the status screen has a state to tell.
class GalleryReadiness : public app::IStatusSource {
public:
    std::int32_t Status() const override { return viewmodels::PlaylistReadiness::kBusy; }
};

// Everything the screens share, made once and used for both devices. Members are initialised in
// the order they are declared, so that order matters here: `services` reads `texts`, and the
// constructor body reads `loggers` and `presenter`.
struct Context {
    std::shared_ptr<base::RecordingLoggerFactory> loggers =
        std::make_shared<base::RecordingLoggerFactory>();
    std::shared_ptr<mvvm::TestPresenter> presenter = std::make_shared<mvvm::TestPresenter>();
    std::shared_ptr<di::ServiceProvider> provider;
    std::shared_ptr<mvvm::NavigationService> navigation;
    std::shared_ptr<mvvm::RecordingDialogService> dialogs =
        std::make_shared<mvvm::RecordingDialogService>();
    std::shared_ptr<app::TextService> texts = app::CreateTextService();
    std::shared_ptr<DemoServices> demo = std::make_shared<DemoServices>();
    // Has to stay below `texts`, or it would copy a pointer that is not yet set. The palette is
    // read once, when the Context is made, so a palette chosen later does not reach these screens.
    shell::FormServices services{
        std::make_shared<const shell::FormPalette>(shell::FormPalette::From(*CurrentPalette())),
        texts};

    // The logger factory and presenter are registered as existing instances, so the container
    // works with the same objects the Context holds. NavigationService is left for the container
    // to make, which is why it is resolved after Build. `provider` is kept as a member so that the
    // container lives as long as the service taken from it.
    Context()
    {
        di::ServiceCollection collection;
        collection.AddInstance<base::ILoggerFactory>(loggers);
        collection.AddInstance<mvvm::IViewPresenter>(presenter);
        collection.AddLazySingleton<mvvm::NavigationService>();
        provider = collection.Build();
        navigation = provider->Resolve<mvvm::NavigationService>();
    }
};

// One target size. The name goes into the file names, and size and idiom are passed on together to
// MakeScreen.
struct Device {
    const char* name;
    Size size;
    UserInterfaceIdiom idiom;
};

// Plays `seconds` of time without waiting for them: each pass moves the clock by a thirtieth of a
// second, runs what has become due and lays out. Half a second takes about 15 passes, ten seconds
// about 300. Work that waits on real time or on another thread gets no time here.
void Run(ControllerScreen& screen, double seconds)
{
    // Every call starts with a clock of its own, so two runs in a row do not continue one
    // another's time.
    auto clock = std::make_shared<base::ManualClock>();
    RunLoop::main().setClock(clock);
    for (double t = 0; t < seconds; t += 1.0 / 30) {
        clock->Advance(base::TimeSpan::FromSeconds(1.0 / 30));
        RunLoop::main().runDueWork();
        // Layout comes after the due work, so that what an animation or timer has just changed is
        // in place before the next step or the rendering.
        screen.window->layoutIfNeeded();
    }
    // The main run loop is shared by the whole process, so the manual clock is taken off it again
    // once the run is over.
    RunLoop::main().setClock(nullptr);
}

// Takes over `root` and returns the navigation stack that owns it. The tint is set on the view and
// again on the bar, so the bar has a tint of its own rather than depending on the view's.
std::shared_ptr<NavigationController> InPalette(std::shared_ptr<ViewController> root,
                                                const shell::FormPalette& palette)
{
    auto navigation = std::make_shared<NavigationController>(std::move(root));
    navigation->navigationBar().barTintColor = palette.SecondaryColor;
    navigation->navigationBar().titleColor = palette.TextColor;
    navigation->view().setTintColor(palette.TintColor);
    navigation->navigationBar().setTintColor(palette.TintColor);
    navigation->view().setBackgroundColor(palette.BackgroundColor);
    return navigation;
}

// Expects a laid-out window and an existing folder; it creates neither. The renderer gets the
// window's own size and the scale separately, so layout is the same at every scale.
void Write(ControllerScreen& screen, double scale, const std::filesystem::path& folder)
{
    render::Renderer renderer(screen.window->bounds().size, scale);
    renderer.render(*screen.window);
    // The device is already part of the screen's name, as Shoot puts it there.
    const auto path = folder / (screen.name + ".png");
    renderer.writePng(path.string());
    std::cout << path.string() << "\n";
}

// Shows `controller` in a navigation stack of the palette's colours on `device` and writes it after
// `seconds`; `then` runs once the screen is up, before the final settle.
void Shoot(Context& context, const Device& device, const std::string& name,
           std::shared_ptr<ViewController> controller, const std::filesystem::path& folder,
           double scale, const std::function<void(ControllerScreen&)>& then = {},
           double settle = 0.6)
{
    // "playlists" on the phone becomes "playlists-phone". Two shots with the same name on one
    // device would write to the same path, so each call needs a name of its own.
    auto screen = MakeScreen(name + "-" + device.name, device.size, device.idiom);
    screen.host->setRootViewController(InPalette(std::move(controller), *context.services.palette));
    // Half a second for the first layout and appearance, so that `then` finds its fields and
    // buttons on a screen that is up.
    Run(screen, 0.5);
    // `settle` counts just when there is a `then`; a plain shot is written straight after the
    // first half second.
    if (then) {
        then(screen);
        Run(screen, settle);
    }
    Write(screen, scale, folder);
}

// The toolkit's file chooser over the playlist tiles, in a folder of a few playlists with one
// selected.
void ShootFileChooser(Context& context, const Device& device,
                      std::shared_ptr<viewmodels::PlaylistsViewModel> playlists,
                      const std::filesystem::path& folder, double scale)
{
    // The folder has a fixed name, so leftovers of a run that stopped early are cleared first.
    // Otherwise they would turn up as extra rows and could shift the selected one.
    const auto files = std::filesystem::temp_directory_path() / "tavlo-gallery-playlist-files";
    std::filesystem::remove_all(files);
    for (const char* name : {"Downloads", "Playlists", "Recordings"})
        std::filesystem::create_directories(files / name);
    // The first element spells out std::pair so that the list's type can be deduced, and the bare
    // braces after it convert to that type. Each file is filled with '#' up to its size, so
    // "Family.m3u" has 2400 bytes on disk. The stream is a temporary and closes at the end of its
    // statement, so the sizes are final before the chooser is made.
    for (const auto& [name, bytes] : {std::pair{"Family.m3u", 2'400},
                                      {"Living room.m3u8", 58'000},
                                      {"Sports package.m3u", 1'350'000},
                                      {"notes.txt", 300}})
        std::ofstream(files / name) << std::string(std::size_t(bytes), '#');
    // Two file name patterns and a MIME type. "notes.txt" matches neither pattern; the other three
    // files match one.
    auto picker = std::make_shared<device::DocumentPicker>(
        std::vector<std::string>{"*.m3u", "*.m3u8", "audio/x-mpegurl"});
    auto chooser = std::make_shared<FileChooserViewController>(
        picker, shell::PlaylistFileChooserTexts(*context.texts), files,
        shell::FileChooserColors(*context.services.palette));
    Shoot(context, device, "file-chooser",
          std::make_shared<catalogue::PlaylistsCollectionViewController>(std::move(playlists),
                                                                         context.services),
          folder, scale, [&](ControllerScreen& screen) {
              // Presented from the controller on top, over the tiles that are already up. The
              // presentation is animated, so it gets its own 0.6 seconds before a row is chosen;
              // Shoot then settles once more for the selection.
              screen.host->topViewController()->presentViewController(chooser, true);
              Run(screen, 0.6);
              // The row is given by number, so which file it hits depends on the folders and files
              // made above. Adding or renaming one can move the selection.
              chooser->chooseRow(4);
          });
    // Shoot returns after the picture is written, so the chooser has its folder for as long as it
    // is on screen.
    std::filesystem::remove_all(files);
}

// Makes one search hit. Hits belong together through the group's id, and the title travels with
// it, so one id should keep one title within a list. The last field is an empty std::any: there is
// no channel or film behind the hit.
std::shared_ptr<catalogue::SearchResultItem> Result(const char* title, const char* subtitle,
                                                    base::Guid group, const char* groupTitle)
{
    return std::make_shared<catalogue::SearchResultItem>(catalogue::SearchResultItem{
        title, subtitle, catalogue::SearchResultGroup{group, groupTitle}, std::any()});
}

} // namespace

// Shots run strictly one after another, each finished when its Shoot call returns. That is why the
// lambdas below may capture local variables by reference.
void WriteCatalogueScreens(const std::filesystem::path& folder, double scale)
{
    // Made first, as Write expects the folder to exist.
    std::filesystem::create_directories(folder);
    Context context;
    auto& services = context.services;
    const Device devices[] = {{"phone", {390, 844}, UserInterfaceIdiom::Phone},
                              {"tablet", {1180, 820}, UserInterfaceIdiom::Pad}};
    // View models and controllers are made anew for each device, so text typed on the phone screen
    // does not show up on the tablet's. The services in `context` are shared.
    for (const auto& device : devices) {
        // Playlist tiles.
        auto playlists = std::make_shared<viewmodels::PlaylistsViewModel>(
            context.loggers, context.navigation, context.demo, context.dialogs, context.texts);
        // Blocks until the view model has loaded. The run loop in Shoot would not wait for it, and
        // the shot could then be taken before the tiles are there.
        async::SyncWait(playlists->InitializeAsync());
        Shoot(context, device, "playlists",
              std::make_shared<catalogue::PlaylistsCollectionViewController>(playlists, services),
              folder, scale);

        // A playlist file chosen in the own file chooser, over the tiles.
        ShootFileChooser(context, device, playlists, folder, scale);

        // The forms, typed into.
        auto url = std::make_shared<viewmodels::AddPlaylistUrlViewModel>(
            context.demo, context.loggers, context.navigation, context.dialogs, context.texts);
        // Kept in a variable because the step below still needs the form after Shoot has been
        // given its pointer.
        auto urlForm = std::make_shared<catalogue::AddPlaylistUrlViewController>(url, services);
        Shoot(context, device, "form-address", urlForm, folder, scale, [&](ControllerScreen&) {
            // The name goes in without focus and the address field takes it afterwards, so the
            // picture shows the address as the field being edited.
            urlForm->NameField().insertText("Living room");
            urlForm->AddressField().becomeFirstResponder();
            urlForm->AddressField().insertText("http://192.168.1.20:8080/living-room.m3u");
        });
        auto xtream = std::make_shared<viewmodels::AddPlaylistXtreamCodesViewModel>(
            context.demo, context.loggers, context.navigation, context.dialogs, context.texts);
        auto xtreamForm =
            std::make_shared<catalogue::AddPlaylistXtreamCodesViewController>(xtream, services);
        Shoot(context, device, "form-xtream-codes", xtreamForm, folder, scale,
              [&](ControllerScreen&) {
                  xtreamForm->NameField().insertText("Sports package");
                  // The server values go in through the view model and not through the fields, so
                  // this shot depends on the form following its view model. Focus moves to the
                  // server field last.
                  xtream->SetServerAddress("http://tv.example.net:8080");
                  xtream->SetServerUserName("anna");
                  xtream->SetServerPassword("s3cret-pass");
                  xtreamForm->ServerField().becomeFirstResponder();
              });
        auto code = std::make_shared<viewmodels::AddPlaylistCodeViewModel>(
            context.demo, context.loggers, context.navigation, context.dialogs, context.texts);
        Shoot(context, device, "form-code",
              std::make_shared<catalogue::AddPlaylistCodeViewController>(code, services), folder,
              scale);
        // `demo` is passed twice because the constructor takes two separate services and
        // DemoServices implements both.
        auto free = std::make_shared<viewmodels::AddPlaylistFreeIptvViewModel>(
            context.demo, context.loggers, context.navigation, context.dialogs, context.texts,
            context.demo);
        // The entries have to be loaded before the label is tapped, since the tap opens the choice
        // among them.
        async::SyncWait(free->InitializeAsync());
        auto freeForm =
            std::make_shared<catalogue::AddPlaylistFreeIptvViewController>(free, services);
        Shoot(context, device, "form-free-list", freeForm, folder, scale,
              [&](ControllerScreen&) { freeForm->ValueLabelTapped(); });
        auto edit = std::make_shared<viewmodels::EditPlaylistUrlViewModel>(
            context.demo, context.loggers, context.navigation, context.dialogs, context.texts);
        // Stands for a playlist saved earlier, which is why it has an id already. Its address is a
        // file path, where the address form above is given a network address.
        models::PlaylistRecord stored;
        stored.Id = base::Guid::NewGuid();
        models::PlaylistName(stored) = "Kids";
        models::PlaylistAddress(stored) = "/home/anna/Playlists/kids.m3u";
        // Has to come before the shot: the record reaches the edit form by this call and not
        // through the constructor.
        edit->Prepare(stored);
        Shoot(context, device, "form-edit",
              std::make_shared<catalogue::EditPlaylistUrlViewController>(edit, services), folder,
              scale);

        // Automatic reload.
        auto reload = std::make_shared<viewmodels::PlaylistReloadSettingsViewModel>(
            context.loggers, context.navigation, nullptr);
        // Just the reload period is set; the rest of the record keeps its defaults. As with the
        // edit form, Prepare passes it in before the controller is made.
        models::ServiceRecordK reloaded;
        models::ReloadPeriod(reloaded) = 3;
        reload->Prepare(reloaded);
        Shoot(context, device, "reload-settings",
              std::make_shared<catalogue::PlaylistAutoReloadingSettingsViewController>(reload,
                                                                                       services),
              folder, scale);

        // The status beside the tiles, while a playlist is being read.
        auto status = std::make_shared<viewmodels::StatusInfoViewModel>(
            context.loggers, context.navigation, std::make_shared<GalleryReadiness>(),
            context.texts);
        Shoot(context, device, "status-info",
              std::make_shared<catalogue::StatusInfoViewController>(status, services), folder,
              scale);

        // Search, with results in every scope and the chooser open.
        catalogue::SearchContainerModel model;
        // The messenger has to be supplied here, whereas the chooser's list and its toggle event
        // already come with the model.
        model.Messenger = std::make_shared<base::Messenger>();
        for (auto* name : {"Living room", "Sports package", "Kids"}) {
            models::ServiceRecordK record;
            models::PlaylistName(record) = name;
            model.ChooserItems->Add(std::make_shared<viewmodels::PlaylistTileItem>(record, 0));
        }
        (*model.ChooserItems)[1]->SetIsSelected(true);
        // The command captures its own copy of this pointer instead of `model`, so it raises the
        // same event for each search screen that gets the model and does not depend on the local
        // variable.
        auto toggle = model.ChooserToggleRequested;
        model.ToggleChooserCommand =
            std::make_shared<mvvm::Command<>>([toggle] { toggle->Raise(); });
        // One id for each group. The film list uses the same two ids with other titles: `sport` is
        // "Sports" among the channels and "Documentaries" among the films. Within each list an id
        // keeps a single title.
        const auto news = base::Guid::NewGuid(), sport = base::Guid::NewGuid();
        catalogue::SearchResultsModel live, films, series;
        // The groups alternate in the input, Sports, News, Sports, News, so hits of one group are
        // not next to each other here.
        live.Results->AddRange(
            {Result("Sport 1 HD", "Football: league highlights", sport, "Sports"),
             Result("News 24", "World news at noon", news, "News"),
             Result("Sport 2", "Tennis: semi-final", sport, "Sports"),
             Result("City News", "Local weather", news, "News")});
        films.Results->AddRange({Result("Sports Night", "", news, "Drama"),
                                 Result("Sport Heroes", "", sport, "Documentaries"),
                                 Result("The Long Sprint", "", news, "Drama"),
                                 Result("Sportsmen", "", sport, "Documentaries"),
                                 Result("Sportscar", "", news, "Drama")});
        const auto mystery = base::Guid::NewGuid(), racing = base::Guid::NewGuid();
        series.Results->AddRange({Result("Sports Desk S01E01", "", racing, "Sports Desk"),
                                  Result("Sports Desk S01E02", "", racing, "Sports Desk"),
                                  Result("Sportswomen S02E05", "", mystery, "Sportswomen")});
        auto liveScreen = std::make_shared<catalogue::LiveSearchViewController>(live, services);
        auto filmScreen = std::make_shared<catalogue::VodSearchViewController>(films, services);
        auto seriesScreen =
            std::make_shared<catalogue::TvSerieSearchViewController>(series, services);
        // The position in this vector is the scope number: 0 is live, 1 films and 2 series. The
        // `scopes` table below relies on this order.
        auto search = std::make_shared<catalogue::SearchParentViewController>(
            model, services,
            std::vector<std::shared_ptr<ViewController>>{liveScreen, filmScreen, seriesScreen});
        Shoot(context, device, "search-live", search, folder, scale, [&](ControllerScreen&) {
            // The hits are in their lists before the text is set, so the word is chosen to go with
            // them. The chooser is opened last and stays open for the picture.
            search->SearchBar().setText("sport");
            search->ChooserButton().trigger();
        });
        // The other scopes, each on a search screen of its own.
        const std::pair<int, const char*> scopes[] = {{1, "search-films"}, {2, "search-series"}};
        for (const auto& entry : scopes) {
            const int scope = entry.first;
            // Gets child screens of its own, because the three made above already belong to
            // `search`. The result lists behind them are the same.
            auto scoped = std::make_shared<catalogue::SearchParentViewController>(
                model, services,
                std::vector<std::shared_ptr<ViewController>>{
                    std::make_shared<catalogue::LiveSearchViewController>(live, services),
                    std::make_shared<catalogue::VodSearchViewController>(films, services),
                    std::make_shared<catalogue::TvSerieSearchViewController>(series, services)});
            Shoot(context, device, entry.second, scoped, folder, scale, [&](ControllerScreen&) {
                scoped->SearchBar().setText("sport");
                // The scope button and the visible child are set one after the other with the same
                // number, so that the highlighted button and the results below it agree.
                scoped->SearchBar().setSelectedScopeButtonIndex(scope);
                scoped->ShowSearchChild(scope);
            });
        }

        // Settings forms.
        auto guide = std::make_shared<viewmodels::SettingsCustomEpgViewModel>(
            context.loggers, context.navigation, context.demo, context.dialogs, context.demo,
            context.texts, context.demo);
        auto guideForm = std::make_shared<shell::SettingsCustomEpgViewController>(guide, services);
        Shoot(context, device, "custom-guide", guideForm, folder, scale, [&](ControllerScreen&) {
            // Takes the first row by position and uses its field without a check, so the form's
            // first row has to be one with a text field.
            guideForm->Rows().Rows()[0].field->insertText("Sports guide");
            guide->SetSecondChoice(ingest::RefreshInterval::Daily);
            guide->SetFirstChoice(viewmodels::GuideFileType::Xml);
            // Comes after both choices are set, so what the tap brings up can start from the daily
            // interval.
            guideForm->RefreshLabelTapped();
        });
        // `demo` fills three places here: DemoServices is ticket sender, support context and app
        // information in one.
        auto desk = std::make_shared<viewmodels::SettingsServiceDeskViewModel>(
            context.loggers, context.navigation, context.demo, context.texts, context.dialogs,
            context.demo, context.demo);
        auto deskForm = std::make_shared<shell::SettingsServiceDeskViewController>(desk, services);
        Shoot(context, device, "service-desk", deskForm, folder, scale, [&](ControllerScreen&) {
            // As in the address form, the first field is filled without focus and the second one
            // ends up as the field being edited.
            deskForm->EmailField().insertText("anna@example.org");
            deskForm->SubjectField().becomeFirstResponder();
            deskForm->SubjectField().insertText("Sound stops after a minute");
        });

        // The onboarding of a first start over the playlist tiles (one playlist beside the add
        // tile, as a first start has): its cards, all shown.
        auto firstPlaylists = std::make_shared<viewmodels::PlaylistsViewModel>(
            context.loggers, context.navigation, context.demo, context.dialogs, context.texts);
        async::SyncWait(firstPlaylists->InitializeAsync());
        // Removes the second tile until two are left, which keeps the first and the last. Four
        // tiles A B C D become A C D and then A D; with two or fewer nothing is removed. The list
        // belongs to `firstPlaylists`, so the tiles of the other shots are untouched.
        while (firstPlaylists->Tiles()->Count() > 2)
            firstPlaylists->Tiles()->RemoveAt(1);
        auto tiles = std::make_shared<catalogue::PlaylistsCollectionViewController>(firstPlaylists,
                                                                                    services);
        auto firstRunGuide = std::make_shared<viewmodels::OnBoardingViewModel>(
            context.loggers, context.navigation, context.texts);
        auto onboarding = std::make_shared<shell::FirstRunOnBoardingViewController>(firstRunGuide);
        // The onboarding is presented without animation once the tiles are up. The last argument
        // replaces the usual 0.6 seconds with ten, time for the cards to come in one after
        // another; it is manual clock time, so nobody waits for it.
        Shoot(
            context, device, "onboarding", tiles, folder, scale,
            [&](ControllerScreen&) { tiles->presentViewController(onboarding, false); }, 10);
    }
}

} // namespace tavlo::gallery
