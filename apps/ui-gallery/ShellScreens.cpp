/*
 * Shows the shell's view controllers over hand-made view models, lets each settle on a clock that
 * moves only when told, and saves the window as a PNG. One Demo supplies the loggers and services,
 * and every picture follows the same order: Screen, setRootViewController, Settle, Write. Writing
 * sooner would catch views that are not yet laid out. The run loop's clock and the current palette
 * are shared by the whole process; the palette is read while services and views are built, so the
 * colour mode must be chosen first. SectionListsBeside reuses the section tabs without writing a
 * picture.
 */
#include "ShellScreens.h"

#include "ControllerScreens.h"
#include "GalleryPalette.h"

#include "app/shell/ShellScreens.h"
#include "app/shell/drawings/EmptyPosterView.h"
#include "app/shell/drawings/PlaylistBackground.h"
#include "app/shell/landing/LandingViewController.h"
#include "app/shell/landing/WhatsNewViewController.h"
#include "core/app/texts/TextService.h"
#include "core/viewmodels/content/EmptySettingsViewModel.h"
#include "core/viewmodels/content/IconMenuViewModel.h"
#include "core/viewmodels/content/NumberSettingsViewModel.h"
#include "core/viewmodels/content/SettingsRootViewModel.h"
#include "core/viewmodels/content/SettingsSocialViewModel.h"
#include "core/viewmodels/content/SwitchSettingsViewModel.h"
#include "core/viewmodels/screens/HostViewModels.h"
#include "platform/base/Clock.h"
#include "platform/base/Logger.h"
#include "platform/di/ServiceCollection.h"
#include "platform/di/ServiceProvider.h"
#include "platform/mvvm/Command.h"
#include "platform/mvvm/PropertyRegistry.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/StackView.h"
#include "platform/ui/controllers/NavigationBar.h"
#include "platform/ui/controllers/SplitViewController.h"
#include "platform/ui/controllers/TabBar.h"
#include "ui/kit/controllers/ColorScheme.h"
#include "ui/kit/controllers/NavigationController.h"

#include <cairo.h>

#include <iostream>

namespace tavlo::gallery {
namespace {

using namespace tavlo::ui;

// All seven aliases name the same plain type, so code that told the menu's screens apart by type
// alone would see just one screen.
struct GalleryScreens {
    using First = viewmodels::PlainScreenViewModel;
    using Second = viewmodels::PlainScreenViewModel;
    using Third = viewmodels::PlainScreenViewModel;
    using Recents = viewmodels::PlainScreenViewModel;
    using Fourth = viewmodels::PlainScreenViewModel;
    using Downloads = viewmodels::PlainScreenViewModel;
    using Last = viewmodels::PlainScreenViewModel;
};
using GalleryMenuViewModel = viewmodels::IconMenuViewModel<GalleryScreens>;

class DownloadsOn : public viewmodels::IDownloadSettings {
public:
    bool IsEnabled() const override { return true; }
};

// A section of the demonstration playlist.
class DemoSection {
public:
    DemoSection(std::string name, std::int32_t count) : name_(std::move(name)), count_(count) {}
    const std::string& Name() const { return name_; }
    std::optional<std::int32_t> Count() const { return count_; }
    bool IsSkipped() const { return count_ == 0; }

private:
    std::string name_;
    std::int32_t count_;
};
using DemoSectionPtr = std::shared_ptr<DemoSection>;

// The view model behind all the section screens here: a fixed list, a command that does nothing
// and a title. The shell's controllers are templates on the view model's type, so member names and
// return types are what tie the two together.
class DemoSectionsViewModel : public mvvm::ViewModel {
public:
    DemoSectionsViewModel(std::shared_ptr<base::ILoggerFactory> loggers,
                          std::vector<std::pair<std::string, std::int32_t>> sections)
        : ViewModel(std::move(loggers), nullptr),
          open_(std::make_shared<mvvm::Command<DemoSectionPtr>>([](DemoSectionPtr) {}))
    {
        for (auto& [name, count] : sections)
            sections_.Add(std::make_shared<DemoSection>(name, count));
    }
    // Hands out the member itself, not a copy, so the reference is good only while the view model
    // lives.
    mvvm::ObservableCollection<DemoSectionPtr>& Sections() { return sections_; }
    std::shared_ptr<mvvm::ICommand> OpenSectionCommand() const { return open_; }
    std::string Title() const { return "Tavlo Demo"; }
    const mvvm::PropertyRegistry& Properties() const override
    {
        // Built once, on the first call, from the base class's entries plus Title, so inherited
        // properties stay in the registry. A further property needs its own Add here.
        static const auto registry = mvvm::PropertyRegistry::Extending(ViewModel::Properties())
                                         .Add("Title", &DemoSectionsViewModel::Title);
        return registry;
    }

private:
    mvvm::ObservableCollection<DemoSectionPtr> sections_;
    std::shared_ptr<mvvm::ICommand> open_;
};

// These types match the pages that WriteShellScreens pushes over the list: Downloads is the switch
// model here, and shell-settings-download builds that same model. Nothing in the build checks that
// the two agree.
struct SettingsPagesShown {
    using Streaming = viewmodels::EmptySettingsViewModel;
    using Downloads = viewmodels::SwitchSettingsViewModel;
    using Recents = viewmodels::NumberSettingsViewModel;
    using CustomGuide = viewmodels::PlainScreenViewModel;
    using Social = viewmodels::SettingsSocialViewModel;
    using ServiceDesk = viewmodels::PlainScreenViewModel;
};
using GallerySettingsViewModel = viewmodels::SettingsRootViewModel<SettingsPagesShown>;

// The screen services are made from a bare pointer to the provider that `services` owns, so a Demo
// has to outlive the screens built on it. Moving a Demo leaves that pointer unchanged, because the
// provider itself stays where it is on the heap.
struct Demo {
    std::shared_ptr<base::ILoggerFactory> loggers = base::FallbackLoggerFactory();
    std::shared_ptr<di::ServiceProvider> services;
    shell::ScreenServices screenServices;
};

Demo MakeDemo()
{
    Demo demo;
    di::ServiceCollection collection;
    collection.AddInstance<mvvm::TextProvider>(app::CreateTextService());
    // Registers the palette that is current at this moment, which is why a change of colour mode
    // calls for a new Demo.
    collection.AddInstance<shell::PaletteService>(CurrentPalette());
    demo.services = collection.Build();
    demo.screenServices = shell::ScreenServices(demo.services.get());
    return demo;
}

std::shared_ptr<DemoSectionsViewModel> LiveSections(const Demo& demo)
{
    return std::make_shared<DemoSectionsViewModel>(
        demo.loggers, std::vector<std::pair<std::string, std::int32_t>>{{"News", 12},
                                                                        {"Sport", 8},
                                                                        {"Documentaries", 5},
                                                                        {"Kids", 6},
                                                                        {"Music", 9},
                                                                        {"Movies 24/7", 4},
                                                                        {"Regional", 14},
                                                                        {"Radio", 1}});
}

std::shared_ptr<DemoSectionsViewModel> FilmSections(const Demo& demo)
{
    return std::make_shared<DemoSectionsViewModel>(
        demo.loggers, std::vector<std::pair<std::string, std::int32_t>>{{"New releases", 18},
                                                                        {"Action", 24},
                                                                        {"Comedy", 31},
                                                                        {"Drama", 27},
                                                                        {"Family", 15},
                                                                        {"Science fiction", 11},
                                                                        {"Classics", 42}});
}

std::shared_ptr<DemoSectionsViewModel> SeriesSections(const Demo& demo)
{
    return std::make_shared<DemoSectionsViewModel>(
        demo.loggers,
        std::vector<std::pair<std::string, std::int32_t>>{
            {"Crime", 9}, {"Comedy", 13}, {"Nature", 6}, {"Animation", 10}, {"Mini-series", 4}});
}

// A navigation stack with compact titles, as the application's screens show them.
std::shared_ptr<ViewController> InNavigation(std::shared_ptr<ViewController> root)
{
    // Set before the next statement moves `root` away and leaves it empty. It covers this root
    // only; a page pushed later needs the same setting of its own.
    root->navigationItem().setLargeTitleDisplayMode(LargeTitleDisplayMode::Never);
    auto navigation = std::make_shared<kit::NavigationController>(std::move(root));
    return navigation;
}

// The sections' tabs in their navigation stack, the live list first.
std::shared_ptr<ViewController> SectionTabs(const Demo& demo, int selected)
{
    // The tab controller and the live list each get a view model from LiveSections, equal in
    // content but separate objects.
    auto tabs = std::make_shared<shell::SectionsTabViewController<DemoSectionsViewModel>>(
        LiveSections(demo), demo.screenServices,
        [](const DemoSectionsViewModel& vm) -> std::optional<std::string> { return vm.Title(); });
    tabs->setViewControllers(
        {std::make_shared<shell::LiveSectionsViewController<DemoSectionsViewModel>>(
             LiveSections(demo), demo.screenServices),
         std::make_shared<shell::VodSectionsViewController<DemoSectionsViewModel>>(
             FilmSections(demo), demo.screenServices),
         std::make_shared<shell::TvSerieSectionsViewController<DemoSectionsViewModel>>(
             SeriesSections(demo), demo.screenServices)});
    // The index points into the list just set, so this comes second: 0 is live, 1 films, 2 series.
    // The range is not checked here.
    tabs->setSelectedIndex(selected);
    return InNavigation(tabs);
}

ControllerScreen Screen(const std::string& name, Size size)
{
    // Only widths above 700 count as a tablet: 1180 gives Pad, 390 gives Phone, and exactly 700
    // would still be Phone.
    const auto idiom = size.width > 700 ? UserInterfaceIdiom::Pad : UserInterfaceIdiom::Phone;
    return MakeScreen(name, size, idiom);
}

// One clock for every screen, set once: setting a clock restarts the run loop's time.
base::ManualClock& GalleryClock()
{
    // The initialiser runs at the first call only, making the clock and handing it to the run loop
    // together; later calls just return the same clock.
    static const auto clock = [] {
        auto made = std::make_shared<base::ManualClock>();
        RunLoop::main().setClock(made);
        return made;
    }();
    return *clock;
}

// Plays `seconds` of clock time in steps of 0.05 and not in one jump, so work that schedules more
// work still gets it run, with a layout after each step. The default second takes about twenty
// steps and 0.3 about six, with no real waiting. The first layout comes before time moves, so that
// due work starts from views that have their frames.
void Settle(ControllerScreen& screen, double seconds = 1)
{
    auto& clock = GalleryClock();
    screen.window->layoutIfNeeded();
    for (double t = 0; t < seconds; t += 0.05) {
        clock.Advance(base::TimeSpan::FromSeconds(0.05));
        RunLoop::main().runDueWork();
        screen.window->layoutIfNeeded();
    }
}

// The file name joins the screen's present name and the device, as in shell-landing-phone.png.
// Changing `screen.name` between two calls therefore gives two files, while repeating it writes to
// the same path.
void Write(ControllerScreen& screen, double scale, const std::filesystem::path& folder,
           const std::string& device)
{
    render::Renderer renderer(screen.window->bounds().size, scale);
    renderer.renderAll(*screen.window);
    const auto path = folder / (screen.name + "-" + device + ".png");
    renderer.writePng(path.string());
    std::cout << path.string() << "\n";
}

// The artwork on a screen of its own: placeholder posters and playlist tiles.
class ArtworkViewController : public ViewController {
public:
    void loadView() override
    {
        ViewController::loadView();
        setTitle("Artwork");
        view().setBackgroundColor(CurrentPalette()->BackgroundColor().ToColor());
    }
    void viewDidLoad() override
    {
        // The views get no frames here; viewDidLayoutSubviews places them later, which is why they
        // are also kept in vectors in display order.
        for (const char* text : {"The Long Night", "No poster yet", "Coastline"}) {
            auto poster = std::make_shared<shell::EmptyPosterView>();
            poster->SetPosterText(std::string(text));
            poster->layer().setCornerRadius(8);
            poster->setClipsToBounds(true);
            view().addSubview(poster);
            posters_.push_back(poster);
        }
        for (const char* name : {"Demo playlist", "Family"}) {
            auto tile = std::make_shared<TileView>(name);
            view().addSubview(tile);
            tiles_.push_back(tile);
        }
    }
    // Three posters in a row and two tiles below them, inside the margins.
    void viewDidLayoutSubviews() override
    {
        const Rect area = view().bounds();
        const auto margins = view().layoutMargins();
        const double left = margins.left + 4;
        const double width = area.size.width - left - margins.right - 4;
        const double gap = 14;
        double y = view().safeAreaInsets().top + 24;
        // Three posters share the width less two gaps, up to 220 each. With 340 to fill, each is
        // (340 - 28) / 3 = 104 wide and about 156 high. With 1100 the share would be 357, so the
        // limit of 220 holds and the row ends short of the right margin.
        const double posterWidth = std::min(220.0, (width - 2 * gap) / 3);
        for (std::size_t i = 0; i < posters_.size(); ++i)
            posters_[i]->setFrame({left + double(i) * (posterWidth + gap), y, posterWidth,
                                   posterWidth * 914.0 / 610.0});
        // Repeats the height formula used for the posters; if the proportion changes in one place
        // only, the tiles overlap the row or drift away from it.
        y += posterWidth * 914.0 / 610.0 + 28;
        // Two tiles share the width less one gap, and each is half as high as it is wide: with 340
        // to fill, 163 by 81.5.
        const double tileWidth = std::min(340.0, (width - gap) / 2);
        for (std::size_t i = 0; i < tiles_.size(); ++i)
            tiles_[i]->setFrame(
                {left + double(i) * (tileWidth + gap), y, tileWidth, tileWidth / 2});
    }

private:
    // A playlist tile: the gradient background, the play icon and the playlist's name.
    class TileView : public View {
    public:
        explicit TileView(std::string name) : name_(std::move(name))
        {
            layer().setCornerRadius(12);
            setClipsToBounds(true);
        }
        bool drawsContent() const override { return true; }
        void drawRect(cairo_t* cr, Rect) override
        {
            // Starts at zero because drawing uses the tile's own coordinates. The rectangle passed
            // in is ignored, so the whole tile is drawn each time.
            const Rect b{{0, 0}, bounds().size};
            shell::PlaylistBackground::DrawPlaylistBackground(cr, shell::DrawingResizeMode::Stretch,
                                                              b);
            // A square of 0.42 of the height, kept 12 from the top and right edges. In a tile 163
            // by 81.5 it is about 34 high and ends near 46, just above the name's box at 47.5; in
            // a tile lower than about 79 the two would share some height.
            const double icon = b.size.height * 0.42;
            shell::PlaylistBackground::DrawPlaylistIcon(
                cr, shell::DrawingResizeMode::AspectFit, Color::white(),
                {b.size.width - icon - 12, 12, icon, icon}, 2.5);
            TextParameters text;
            text.text.text = name_;
            text.font = Font::systemFont(17, FontWeight::Bold);
            text.color = Color::white();
            TextLayout::draw(cr, text, {14, b.size.height - 34, b.size.width - 28, 24});
        }

    private:
        std::string name_;
    };
    std::vector<std::shared_ptr<shell::EmptyPosterView>> posters_;
    std::vector<std::shared_ptr<TileView>> tiles_;
};

} // namespace

// Makes twelve pictures per device: landing, what's new, three section lists, the side menu, the
// settings list, its four pages and the artwork. Each `screen` belongs to one block or loop pass,
// so its scope ends before the next is built.
void WriteShellScreens(const std::filesystem::path& folder, double scale)
{
    std::filesystem::create_directories(folder);
    GalleryClock();
    const auto demo = MakeDemo();
    const std::pair<const char*, Size> devices[] = {{"phone", {390, 844}}, {"tablet", {1180, 820}}};
    for (const auto& [device, size] : devices) {
        {
            auto screen = Screen("shell-landing", size);
            auto vm = std::make_shared<viewmodels::AppStartViewModel>(
                demo.loggers, nullptr, nullptr, nullptr, nullptr, nullptr);
            screen.host->setRootViewController(
                std::make_shared<shell::LandingViewController>(vm, demo.screenServices));
            Settle(screen, 0.3);
            Write(screen, scale, folder, device);
        }
        {
            auto screen = Screen("shell-whats-new", size);
            // As an update shows it: the application's texts with this version's entries.
            auto vm = std::make_shared<viewmodels::WhatsNewViewModel>(demo.loggers, nullptr,
                                                                      app::CreateTextService());
            screen.host->setRootViewController(
                std::make_shared<shell::WhatsNewViewController>(vm, demo.screenServices));
            Settle(screen);
            Write(screen, scale, folder, device);
        }
        for (int tab = 0; tab < 3; ++tab) {
            // Indexed by `tab`, so the order has to follow the controllers in SectionTabs;
            // otherwise a list is saved under another list's name.
            const char* names[] = {"shell-sections-live", "shell-sections-films",
                                   "shell-sections-series"};
            auto screen = Screen(names[tab], size);
            auto menu = std::make_shared<shell::MenuViewController<GalleryMenuViewModel>>(
                std::make_shared<GalleryMenuViewModel>(
                    demo.loggers, nullptr, app::CreateTextService(),
                    std::make_shared<DownloadsOn>(), nullptr, nullptr, nullptr, nullptr),
                demo.screenServices);
            auto sidebar = shell::MakeSidebarRoot(menu);
            sidebar->SetContentViewController(SectionTabs(demo, tab));
            screen.host->setRootViewController(sidebar);
            Settle(screen);
            Write(screen, scale, folder, device);
            if (tab == 0) {
                // The menu picture reuses the live list's screen, so that list must already be
                // written. The new name applies to the next Write, and settling again lets the
                // menu finish opening.
                screen.name = "shell-side-menu";
                sidebar->OpenMenu(true);
                Settle(screen);
                Write(screen, scale, folder, device);
            }
        }
        // The settings list, alone and with each page pushed over it.
        const auto settingsList = [&] {
            // Every call makes a new view model and controller, so the plain settings picture and
            // the four lists under the pages share no list state.
            auto vm = std::make_shared<GallerySettingsViewModel>(
                demo.loggers, nullptr, app::CreateTextService(),
                viewmodels::SettingsPages{true, true, true, true});
            vm->ViewCreated();
            return std::make_shared<shell::SettingsViewController<GallerySettingsViewModel>>(
                vm, demo.screenServices);
        };
        {
            auto screen = Screen("shell-settings", size);
            screen.host->setRootViewController(InNavigation(settingsList()));
            Settle(screen);
            Write(screen, scale, folder, device);
        }
        const auto texts = app::CreateTextService();
        // These are functions and not finished pages, so each page is built only when its turn
        // comes in the loop below. They capture by reference, which holds because the array is
        // used within the same pass of the device loop.
        const std::pair<const char*, std::function<std::shared_ptr<ViewController>()>> pages[] = {
            {"shell-settings-download",
             [&] {
                 using Vm = viewmodels::SwitchSettingsViewModel;
                 return std::make_shared<shell::SettingsDownloadViewController<Vm>>(
                     std::make_shared<Vm>(demo.loggers, nullptr, nullptr, texts),
                     demo.screenServices);
             }},
            {"shell-settings-recents",
             [&] {
                 using Vm = viewmodels::NumberSettingsViewModel;
                 return std::make_shared<shell::SettingsRecentViewController<Vm>>(
                     std::make_shared<Vm>(demo.loggers, nullptr, nullptr, nullptr, texts, nullptr),
                     demo.screenServices);
             }},
            {"shell-settings-social",
             [&] {
                 using Vm = viewmodels::SettingsSocialViewModel;
                 return std::make_shared<shell::SettingsSocialViewController<Vm>>(
                     std::make_shared<Vm>(demo.loggers, nullptr, texts), demo.screenServices);
             }},
            {"shell-settings-streaming",
             [&] {
                 using Vm = viewmodels::EmptySettingsViewModel;
                 return std::make_shared<shell::SettingsStreamingViewController<Vm>>(
                     std::make_shared<Vm>(demo.loggers, nullptr), demo.screenServices);
             }},
        };
        for (const auto& [name, make] : pages) {
            auto screen = Screen(name, size);
            auto navigation = InNavigation(settingsList());
            screen.host->setRootViewController(navigation);
            // Settles the list for about four steps before the page is made, so the push lands on
            // a stack that is already laid out.
            Settle(screen, 0.2);
            auto page = make();
            page->navigationItem().setLargeTitleDisplayMode(LargeTitleDisplayMode::Never);
            // InNavigation returns the base type, hence the cast. It is unchecked and relies on
            // InNavigation returning a navigation controller.
            static_cast<NavigationController&>(*navigation).pushViewController(page, false);
            Settle(screen);
            Write(screen, scale, folder, device);
        }
        {
            auto screen = Screen("shell-artwork", size);
            // Built directly and not through InNavigation, so the artwork's title keeps its
            // default display mode.
            screen.host->setRootViewController(std::make_shared<kit::NavigationController>(
                std::make_shared<ArtworkViewController>()));
            Settle(screen);
            Write(screen, scale, folder, device);
        }
    }
    RunLoop::main().setClock(nullptr);
}

std::shared_ptr<ViewController> SectionListsBeside(std::shared_ptr<ViewController> detail)
{
    // The screens borrow the demo's services, so they live as long as the process; each colour
    // mode has its own.
    static std::vector<Demo> demos;
    // Each call adds a Demo and none is removed. `demo` refers into the vector, so it must not be
    // used after a later emplace_back, which can move the elements.
    const auto& demo = demos.emplace_back(MakeDemo());
    auto split = std::make_shared<SplitViewController>();
    split->view().setBackgroundColor(CurrentPalette()->BackgroundColor().ToColor());
    split->setViewControllers({SectionTabs(demo, 0), InNavigation(std::move(detail))});
    return split;
}

} // namespace tavlo::gallery
