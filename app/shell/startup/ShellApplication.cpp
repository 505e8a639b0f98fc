#include "app/shell/startup/ShellApplication.h"

#include "app/shell/ShellScreens.h"
#include "app/shell/notifications/RemoteNotifications.h"
#include "app/shell/notifications/UserNotificationCenterDelegate.h"
#include "app/shell/player/AppPlayerRegistration.h"
#include "app/shell/player/DesktopMediaControls.h"
#include "app/shell/player/ExternalDisplayConnector.h"
#include "app/shell/player/OpenItemRouter.h"
#include "app/shell/presenters/TavloViewPresenter.h"
#include "app/shell/root/AppScreens.h"
#include "app/shell/sidebar/MenuViewController.h"
#include "app/shell/sidebar/SidebarViewController.h"
#include "app/shell/startup/AppDelegate.h"
#include "app/shell/startup/AppServices.h"
#include "app/shell/startup/DesktopScreens.h"
#include "app/shell/startup/InstanceChannel.h"
#include "app/shell/startup/ProcessAge.h"
#include "app/shell/startup/ShellContainer.h"
#include "app/shell/startup/ShellStartupService.h"
#include "app/shell/startup/StartupFailure.h"
#include "app/shell/startup/WindowPlacement.h"
#include "app/shell/style/Palette.h"
#include "core/app/CoreConstants.h"
#include "core/data/DatabaseProvider.h"
#include "core/deviceservices/BackgroundJobManager.h"
#include "core/deviceservices/FileSystemService.h"
#include "core/viewmodels/content/ContentRows.h"
#include "core/viewmodels/screens/AppStartViewModel.h"
#include "net/BackgroundDownloadManager.h"
#include "net/ScheduleBackgroundDownloadManager.h"
#include "platform/async/DefaultDelaySource.h"
#include "platform/async/FireAndForget.h"
#include "platform/async/MainThread.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Clock.h"
#include "platform/base/DataFolderLock.h"
#include "platform/base/OwnerOnlyFiles.h"
#include "platform/base/Preferences.h"
#include "platform/base/Redaction.h"
#include "platform/base/SpdlogLoggerFactory.h"
#include "platform/device/BackgroundTaskScheduler.h"
#include "platform/device/DocumentPicker.h"
#include "platform/device/FreedesktopNotifier.h"
#include "platform/host/HostWindow.h"
#include "platform/mvvm/IDialogService.h"
#include "platform/mvvm/NavigationService.h"
#include "platform/mvvm/TextProvider.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/WindowRootHost.h"
#include "platform/ui/images/ImageLoader.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/TableView.h"
#include "player/IAdjacentPlayback.h"
#include "player/PlayerEngine.h"
#include "player/views/ExternalDisplayHandler.h"

#include <fmt/format.h>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <variant>

namespace tavlo::shell {

namespace {

constexpr const char* kVersion = "0.1.0";
// How long a check of the window waits for the root screen's content.
constexpr auto kFirstScreenLimit = std::chrono::seconds(30);
// How long it lets the root screen's animations run before the picture: the rows' fade-in ends
// well within it, and the onboarding of a first start (a second after the start-up) does not
// come yet.
constexpr auto kSettleLimit = std::chrono::milliseconds(500);

// Whether something moves on the run loop's clock now.
bool Animating()
{
    const auto next = ui::RunLoop::main().secondsUntilNextWork();
    return next && *next <= 0;
}

// The items of the first list (a grid or a table) in the view's tree; 0 without one.
std::size_t ListedItemCount(const ui::View& view)
{
    if (const auto* grid = dynamic_cast<const ui::CollectionView*>(&view)) {
        std::size_t count = 0;
        for (int section = 0; section < grid->numberOfSections(); ++section)
            count += std::size_t(grid->numberOfItemsInSection(section));
        return count;
    }
    if (const auto* table = dynamic_cast<const ui::TableView*>(&view)) {
        std::size_t count = 0;
        for (int section = 0; section < table->numberOfSections(); ++section)
            count += std::size_t(table->numberOfRowsInSection(section));
        return count;
    }
    for (const auto& subview : view.subviews())
        if (const auto count = ListedItemCount(*subview))
            return count;
    return 0;
}

ui::UserInterfaceIdiom ToUiIdiom(device::UserInterfaceIdiom idiom)
{
    switch (idiom) {
    case device::UserInterfaceIdiom::Phone:
        return ui::UserInterfaceIdiom::Phone;
    case device::UserInterfaceIdiom::TV:
        return ui::UserInterfaceIdiom::TV;
    default:
        return ui::UserInterfaceIdiom::Pad;
    }
}

} // namespace

struct ShellApplication::Session {
    std::unique_ptr<base::DataFolderLock> lock;
    std::shared_ptr<base::SpdlogLoggerFactory> loggers;
    std::shared_ptr<base::ILogger> log;
    std::shared_ptr<base::Preferences> preferences;
    std::shared_ptr<device::DeviceInformation> deviceInformation;
    device::UserInterfaceIdiom idiom = device::UserInterfaceIdiom::Pad;
    std::unique_ptr<host::HostWindow> window;
    std::unique_ptr<ui::WindowRootHost> rootHost;
    std::shared_ptr<ui::ViewControllerRegistry> registry;
    std::shared_ptr<Palette> palette;
    std::shared_ptr<ShellStartupService> startup;
    std::shared_ptr<di::ServiceProvider> provider;
    std::shared_ptr<UserNotificationCenterDelegate> notificationDelegate;
    std::shared_ptr<deviceservices::BackgroundJobManager> jobs;
    std::unique_ptr<AppDelegate> appDelegate;
    std::unique_ptr<InstanceChannel> instanceChannel;
    std::unique_ptr<OpenItemRouter> openItems;
    std::unique_ptr<ExternalDisplayConnector> secondScreen;
    std::unique_ptr<DesktopMediaControls> mediaControls;
    std::unique_ptr<RemoteNotifications> remoteNotifications;
    bool startupFinished = false;

    // The window's focus, watched for the application's activity.
    struct FocusWatch {
        Session* session = nullptr;
        std::uint32_t windowId = 0;
    } focusWatch;
    bool watchingFocus = false;

    // The start-up's milestones, for the benchmark and for anyone reading the log.
    bool firstFrameLogged = false;
    bool rootFrameLogged = false;
    // The frame count when the root screen's rows were first there; the next frame shows them.
    std::optional<std::size_t> framesBeforeRoot;

    static int OnEvent(void* data, SDL_Event* event);
    void WatchFocus();
    void StopWatchingFocus();
    // The root screen is there once the sidebar holds the side menu with its entries and the
    // first content shows its rows; answers the counts of both when it is.
    std::optional<std::pair<std::size_t, std::size_t>> RootRows() const;
    void Turn(std::chrono::milliseconds wait);

    ~Session()
    {
        StopWatchingFocus();
        // Screens go before the services they hold, the services before the window.
        instanceChannel.reset();
        openItems.reset();
        secondScreen.reset();
        mediaControls.reset();
        remoteNotifications.reset();
        if (rootHost)
            rootHost->setRootViewController(nullptr);
        appDelegate.reset();
        AppServices::SetProvider({});
        provider.reset();
        rootHost.reset();
        window.reset();
    }
};

int ShellApplication::Session::OnEvent(void* data, SDL_Event* event)
{
    auto* watch = static_cast<FocusWatch*>(data);
    if (event->type != SDL_WINDOWEVENT || event->window.windowID != watch->windowId)
        return 0;
    const auto kind = event->window.event;
    if (kind == SDL_WINDOWEVENT_FOCUS_GAINED || kind == SDL_WINDOWEVENT_FOCUS_LOST) {
        auto* session = watch->session;
        async::MainThread::Instance().Post([session, kind] {
            if (!session->appDelegate)
                return;
            if (kind == SDL_WINDOWEVENT_FOCUS_GAINED)
                session->appDelegate->DidBecomeActive();
            else
                session->appDelegate->DidEnterBackground();
        });
    }
    return 0;
}

void ShellApplication::Session::WatchFocus()
{
    focusWatch = {this, window->windowId()};
    SDL_AddEventWatch(&Session::OnEvent, &focusWatch);
    watchingFocus = true;
}

void ShellApplication::Session::StopWatchingFocus()
{
    if (!watchingFocus)
        return;
    SDL_DelEventWatch(&Session::OnEvent, &focusWatch);
    watchingFocus = false;
}

std::optional<std::pair<std::size_t, std::size_t>> ShellApplication::Session::RootRows() const
{
    if (!rootHost)
        return std::nullopt;
    auto* sidebar = SidebarViewController::AtRootOf(*rootHost);
    auto* menu =
        sidebar ? dynamic_cast<MenuViewController<AppMenuViewModel>*>(sidebar->MenuViewController())
                : nullptr;
    auto* navigationController =
        sidebar ? dynamic_cast<ui::NavigationController*>(sidebar->ContentViewController())
                : nullptr;
    // The first content (the playlist tiles) names no screen type here: any screen that lists
    // something counts.
    auto* content = navigationController && !navigationController->viewControllers().empty()
                        ? navigationController->viewControllers().back().get()
                        : nullptr;
    if (!menu || !content || !content->isViewLoaded())
        return std::nullopt;
    const auto menuEntries = menu->ViewModel()->EntryList().Count();
    const auto contentItems = ListedItemCount(content->view());
    if (menuEntries == 0 || contentItems == 0)
        return std::nullopt;
    return std::pair{std::size_t(menuEntries), contentItems};
}

void ShellApplication::Session::Turn(std::chrono::milliseconds wait)
{
    window->runOnce(wait);
    if (!firstFrameLogged && window->framesPresented() > 0) {
        firstFrameLogged = true;
        log->Info("first frame drawn {:.0f} ms after the process started",
                  ProcessAgeMilliseconds());
    }
    if (rootFrameLogged || !startupFinished)
        return;
    const auto rows = RootRows();
    if (!rows)
        return;
    if (!framesBeforeRoot) {
        framesBeforeRoot = window->framesPresented();
        window->setNeedsFullRedraw();
    } else if (window->framesPresented() > *framesBeforeRoot) {
        rootFrameLogged = true;
        log->Info("root screen drawn {:.0f} ms after the process started: a side menu of "
                  "{} entries beside {} items",
                  ProcessAgeMilliseconds(), rows->first, rows->second);
    }
}

ShellApplication::ShellApplication(LaunchOptions options, std::vector<std::string> arguments,
                                   std::filesystem::path demoFolder, ScreenModules modules)
    : options_(std::move(options)), arguments_(std::move(arguments)),
      demoFolder_(std::move(demoFolder)), modules_(std::move(modules))
{}

ShellApplication::~ShellApplication() = default;

bool ShellApplication::HasDisplay()
{
    if (const char* driver = std::getenv("SDL_VIDEODRIVER"); driver && *driver)
        return std::string_view(driver) != "offscreen" && std::string_view(driver) != "dummy";
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(variable); value && *value)
            return true;
    return false;
}

int ShellApplication::Run()
{
    if (!HasDisplay()) {
        // A server without a desktop: the same start-up, off screen, proves it works.
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (!options_.screenshot)
            options_.screenshot = base::AppFolders::State() / "first-screen.png";
    }
    if (auto status = Start())
        return *status;
    auto& s = *session_;
    int status = 0;
    try {
        if (options_.screenshot) {
            const auto limit = std::chrono::steady_clock::now() + kFirstScreenLimit;
            while (!s.rootFrameLogged && std::chrono::steady_clock::now() < limit)
                s.Turn(std::chrono::milliseconds(20));
            // What the root screen started (its rows fade in) finishes before the picture.
            const auto settled = std::chrono::steady_clock::now() + kSettleLimit;
            for (int settle = 0;
                 settle < 10 || (Animating() && std::chrono::steady_clock::now() < settled);
                 ++settle)
                s.Turn(std::chrono::milliseconds(10));
            if (!s.rootFrameLogged)
                s.log->Error(
                    "the start-up did not finish in time; the screenshot shows where it was");
            const auto path = *options_.screenshot;
            if (path.has_parent_path())
                std::filesystem::create_directories(path.parent_path());
            s.window->writeScreenshot(path.string());
            base::OwnerOnlyFiles::NarrowFile(path);
            std::printf("%s\n", path.string().c_str());
            status = s.rootFrameLogged ? 0 : 1;
        } else {
            while (!s.window->isQuitting())
                s.Turn(std::chrono::hours(1));
        }
    } catch (const std::exception& e) {
        s.log->Error("{}", e.what());
        std::fprintf(stderr, "tavlo: %s\n", base::RedactText(InnermostMessage(e)).c_str());
        status = 1;
    }
    Stop();
    return status;
}

std::optional<int> ShellApplication::Start()
{
    session_ = std::make_unique<Session>();
    auto& s = *session_;
    try {
        auto lock = base::DataFolderLock::Acquire(base::AppFolders::Data());
        if (auto* owned = std::get_if<base::DataFolderLock::Owned>(&lock)) {
            const auto socket = base::AppFolders::Data() / InstanceChannel::kSocketName;
            const auto address = options_.openedAddress;
            if (address && InstanceChannel::Send(socket, *address)) {
                std::printf("Tavlo: handed %s to the Tavlo already running\n",
                            base::RedactAddress(*address).c_str());
                session_.reset();
                return 0;
            }
            std::fprintf(stderr, "tavlo: %s\n", base::RedactText(owned->Describe()).c_str());
            session_.reset();
            return 1;
        }
        s.lock = std::move(std::get<0>(lock));

        base::SpdlogLoggerFactory::Options logOptions;
        logOptions.logFolder =
            deviceservices::FileSystemService(std::make_shared<deviceservices::NoAppGroup>())
                .LogFolder();
        logOptions.journalIdentifier = "tavlo";
        s.loggers = std::make_shared<base::SpdlogLoggerFactory>(logOptions);
        base::SetFallbackLoggerFactory(s.loggers);
        s.log = s.loggers->CreateLogger("tavlo");
        s.preferences = std::make_shared<base::Preferences>(base::Preferences::DefaultPath());
        if (const auto notice = s.preferences->BrokenCopyNotice(); !notice.empty()) {
            s.log->Warning("{}", notice);
            std::fprintf(stderr, "tavlo: %s\n", base::RedactText(notice).c_str());
        }
        s.deviceInformation = std::make_shared<device::DeviceInformation>(s.preferences);
        s.deviceInformation->SetIdiomOverride(options_.device);
        s.idiom = s.deviceInformation->Idiom();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tavlo: cannot start: %s\n",
                     base::RedactText(InnermostMessage(e)).c_str());
        session_.reset();
        return 1;
    }
    try {
        StartSession();
        return std::nullopt;
    } catch (const std::exception& e) {
        s.log->Error("{}", e.what());
        std::fprintf(stderr, "tavlo: cannot start: %s\n",
                     base::RedactText(InnermostMessage(e)).c_str());
        session_.reset();
        return 1;
    }
}

void ShellApplication::StartSession()
{
    auto& s = *session_;
    s.log->Info("Tavlo {} starting with its window, data in {}", kVersion,
                base::AppFolders::Data().string());

    // The window, where the user left it, on a screen it fits.
    const auto remembered = WindowPlacement::Load(*s.preferences, s.idiom);
    std::vector<ScreenArea> screens;
    WindowPlacement placement;
    {
        DesktopScreens desktop;
        screens = desktop.UsableAreas();
        placement = remembered.FittedTo(screens);
        host::HostOptions hostOptions;
        hostOptions.width = placement.width;
        hostOptions.height = placement.height;
        s.window = std::make_unique<host::HostWindow>(hostOptions);
    }
    SDL_Window* sdlWindow = SDL_GetWindowFromID(s.window->windowId());
    if (placement.x && placement.y && sdlWindow)
        SDL_SetWindowPosition(sdlWindow, *placement.x, *placement.y);
    // The window manager's frame is known once the window is shown; it must fit too, or the
    // title bar would lie above the screen.
    if (sdlWindow) {
        const auto framed = remembered.FittedTo(screens, DesktopScreens::FrameOf(sdlWindow));
        if (framed.width != placement.width || framed.height != placement.height)
            SDL_SetWindowSize(sdlWindow, framed.width, framed.height);
        if (framed.x != placement.x || framed.y != placement.y)
            SDL_SetWindowPosition(sdlWindow, *framed.x, *framed.y);
    }
    s.rootHost = std::make_unique<ui::WindowRootHost>(s.window->root(), ToUiIdiom(s.idiom));
    const auto bounds = s.window->root().bounds().size;
    s.deviceInformation->SetWindowSize({bounds.width, bounds.height}, s.window->scale());

    // The container with every registration.
    s.palette = std::make_shared<Palette>(DesktopColorMode());
    s.registry = std::make_shared<ui::ViewControllerRegistry>();
    // Notifications show on the desktop's notification server, where a session bus is present;
    // their timers run on the application's clock.
    auto center = std::make_shared<device::NotificationCenter>(
        base::DefaultClock(),
        device::FreedesktopNotifier::Connect(s.loggers->CreateLogger("Notifications")),
        device::NotificationCenter::Permission::Allowed, async::DefaultDelaySource());
    ShellContainer::Platform platform;
    platform.Loggers = s.loggers;
    platform.Preferences = s.preferences;
    platform.DeviceInformation = s.deviceInformation;
    platform.NotificationCenter = center;
    platform.RootHost = s.rootHost.get();
    platform.Window = &s.window->root();
    platform.AppPalette = s.palette;
    platform.Registry = s.registry;
    platform.DemoFolder = demoFolder_;
    platform.Modules = modules_;
    ShellStartupService::Sources sources;
    sources.demoFolder = demoFolder_;
    sources.workFolder = base::AppFolders::Cache() / "demo";
    sources.playlist = options_.playlist;
    platform.MakeStartup = [sources, this](std::weak_ptr<di::ServiceProvider> provider) {
        session_->startup = std::make_shared<ShellStartupService>(std::move(provider), sources);
        session_->startup->Finished = [this] { session_->startupFinished = true; };
        return std::static_pointer_cast<viewmodels::IAppStartupService>(session_->startup);
    };
    s.provider = ShellContainer::Build(platform);
    // Opened now, a damaged or read-only database is a start-up failure like the others.
    s.provider->Resolve<data::DatabaseProvider>();
    s.provider->Resolve<mvvm::IViewPresenter>();
    s.provider->Resolve<ui::ImageLoader>();
    // Made now, the file chooser says at start-up whether the desktop's portal can be reached.
    s.provider->Resolve<device::IDocumentChooser>();

    // The notification-centre delegate; opening a notification brings the window to the front.
    auto* hostWindow = s.window.get();
    s.notificationDelegate = std::make_shared<UserNotificationCenterDelegate>(
        s.provider, center, s.loggers->CreateLogger("Notifications"), [hostWindow] {
            SDL_Window* window = SDL_GetWindowFromID(hostWindow->windowId());
            if (!window)
                return;
            if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED)
                SDL_RestoreWindow(window);
            SDL_RaiseWindow(window);
        });
    center->SetDelegate(s.notificationDelegate);

    // The background jobs, registered before the scheduler finishes launching.
    auto scheduler = device::BackgroundTaskScheduler::Shared();
    s.jobs = std::make_shared<deviceservices::BackgroundJobManager>(
        s.provider->Resolve<models::IBackgroundJobSource>(),
        s.loggers->CreateLogger("BackgroundJobs"), scheduler);
    s.jobs->RegisterJobs();
    scheduler->FinishLaunching();
    s.jobs->ScheduleJobs();

    // Unfinished downloads and recordings continue: their sessions restore them when made.
    s.provider->Resolve<net::IBackgroundDownloadManager>();
    s.provider->Resolve<net::IScheduleBackgroundDownloadManager>();

    s.palette->ApplyAppearance();

    // Settings that could not be read were kept aside: the window says so too, once.
    if (const auto& kept = s.preferences->BrokenCopy()) {
        const auto text = s.provider->Resolve<mvvm::TextProvider>()->GetText(
            std::nullopt, std::nullopt, app::kPreferencesKeptAsideKey);
        auto dialogs = s.provider->Resolve<mvvm::IDialogService>();
        dialogs->Toast(fmt::format(fmt::runtime(text), kept->string()),
                       base::TimeSpan::FromSeconds(12));
    }

    // A second Tavlo hands its address over here.
    // The launch arguments the delegate sees: the program, and the address to open when one was
    // given (an option's value, such as --playlist's, is not one).
    std::vector<std::string> launchArguments{arguments_.empty() ? "tavlo" : arguments_.front()};
    if (options_.openedAddress)
        launchArguments.push_back(*options_.openedAddress);
    s.appDelegate = std::make_unique<AppDelegate>(s.provider, center, launchArguments);
    try {
        s.instanceChannel = std::make_unique<InstanceChannel>(
            base::AppFolders::Data() / InstanceChannel::kSocketName, [this](std::string line) {
                async::MainThread::Instance().Post([this, line = std::move(line)] {
                    if (session_ && session_->appDelegate)
                        session_->appDelegate->OpenAddress(line);
                });
            });
    } catch (const std::exception& e) {
        s.log->Warning("a second Tavlo cannot hand addresses over: {}", e.what());
    }

    // Remote notifications, where a push hub is configured.
    s.remoteNotifications = RemoteNotifications::Start(
        s.provider, *s.appDelegate, s.loggers->CreateLogger("RemoteNotifications"));

    // The lists' open requests play in the full-screen player, or in the mini player while it
    // is on screen; films open their detail first.
    std::weak_ptr<di::ServiceProvider> weakProvider = s.provider;
    s.openItems = std::make_unique<OpenItemRouter>(
        s.provider->Resolve<base::Messenger>(), s.provider->Resolve<mvvm::NavigationService>(),
        [weakProvider]() -> std::shared_ptr<player::AppPlayerViewModel> {
            auto provider = weakProvider.lock();
            return provider ? provider->TryResolve<player::AppPlayerViewModel>() : nullptr;
        },
        s.loggers->CreateLogger("OpenItems"),
        [weakProvider](const models::ChannelModel& film) -> viewmodels::ContentRows::Row {
            auto provider = weakProvider.lock();
            return provider ? viewmodels::ContentRows::RowFor(*provider, film) : nullptr;
        },
        [weakProvider]() -> std::shared_ptr<player::AppBasicPlayerViewModel> {
            auto provider = weakProvider.lock();
            if (!provider)
                return nullptr;
            auto presenter = std::dynamic_pointer_cast<TavloViewPresenter>(
                provider->TryResolve<mvvm::IViewPresenter>());
            if (!presenter || !presenter->IsMiniPlayerOnScreen())
                return nullptr;
            return provider->TryResolve<player::AppBasicPlayerViewModel>();
        });

    // The landing screen runs the start-up and moves on to the root screen.
    auto navigation = s.provider->Resolve<mvvm::NavigationService>();
    auto showLanding =
        [](std::shared_ptr<mvvm::NavigationService> navigation) -> async::Task<void> {
        co_await navigation->NavigateAsync<viewmodels::AppStartViewModel>();
    };
    async::FireAndForget(showLanding(navigation), s.log);
    s.appDelegate->DidBecomeActive();

    // The window's focus is the application's activity.
    s.WatchFocus();

    // Media keys and the desktop's media controls, where a session bus is present.
    s.mediaControls = DesktopMediaControls::Start(
        s.provider->Resolve<player::PlayerEngine>(),
        s.provider->TryResolve<player::IAdjacentPlayback>(),
        *s.provider->Resolve<base::Messenger>(), s.loggers->CreateLogger("MediaKeys"));

    // The second screen, at once when asked for, else when a display is plugged in.
    s.secondScreen = std::make_unique<ExternalDisplayConnector>(
        *s.window, s.provider->Resolve<player::ExternalDisplayHandler>(), s.log,
        options_.secondScreen ? SecondScreenStart::Always : SecondScreenStart::OnSecondDisplay);
}

void ShellApplication::Step(std::chrono::milliseconds maxWait)
{
    session_->Turn(maxWait);
}

void ShellApplication::Stop()
{
    if (!session_)
        return;
    auto& s = *session_;
    s.StopWatchingFocus();
    // Where the window is now is where the next run opens it.
    SDL_Window* sdlWindow = s.window ? SDL_GetWindowFromID(s.window->windowId()) : nullptr;
    if (sdlWindow && !options_.screenshot) {
        WindowPlacement now;
        int x = 0, y = 0;
        SDL_GetWindowPosition(sdlWindow, &x, &y);
        SDL_GetWindowSize(sdlWindow, &now.width, &now.height);
        now.x = x;
        now.y = y;
        now.Save(*s.preferences, s.idiom);
    }
    device::BackgroundTaskScheduler::Shared()->ExpireAll();
    // A start-up still on its way holds the container and finishes after this run has gone: its
    // report must not reach this object any more.
    if (s.startup)
        s.startup->Finished = nullptr;
    s.log->Info("Tavlo stops");
    session_.reset();
}

host::HostWindow& ShellApplication::Window()
{
    return *session_->window;
}

host::HostWindow* ShellApplication::SecondWindow()
{
    return session_ && session_->secondScreen ? session_->secondScreen->Window() : nullptr;
}

ui::WindowRootHost& ShellApplication::RootHost()
{
    return *session_->rootHost;
}

std::shared_ptr<di::ServiceProvider> ShellApplication::Provider() const
{
    return session_ ? session_->provider : nullptr;
}

AppDelegate* ShellApplication::Delegate() const
{
    return session_ ? session_->appDelegate.get() : nullptr;
}

bool ShellApplication::StartupFinished() const
{
    return session_ && session_->startupFinished;
}

bool ShellApplication::RootScreenDrawn() const
{
    return session_ && session_->rootFrameLogged;
}

} // namespace tavlo::shell
