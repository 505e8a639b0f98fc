// Writes screenshots of the demonstration screens to a folder: how a person checks the toolkit
// by eye. Usage: tavlo-ui-gallery [output-folder] [--scale N] [--window] [--screens DIR]
#include "CatalogueScreens.h"
#include "ChannelScreens.h"
#include "ControlScreens.h"
#include "ControllerScreens.h"
#include "GalleryPalette.h"
#include "GalleryScreens.h"
#include "GuideScreens.h"
#include "KitScreens.h"
#include "LibraryScreens.h"
#include "PlayerScreens.h"
#include "ShellScreens.h"

#include "platform/base/Clock.h"
#include "platform/host/HostWindow.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RunLoop.h"

#include <filesystem>
#include <iostream>
#include <string>

using namespace tavlo;

namespace {

void Write(ui::View& root, double scale, const std::filesystem::path& path)
{
    render::Renderer renderer(root.bounds().size, scale);
    renderer.render(root);
    renderer.writePng(path.string());
    std::cout << path.string() << "\n";
}

int Run(int argc, char** argv)
{
    std::filesystem::path out = "gallery";
    double scale = 2;
    bool window = false;
    std::filesystem::path screens;
    // An option's value is taken with `++i`, so the loop does not read it again as a folder; of
    // several plain words the last one wins. `--scale 1.5 shots` gives a scale of 1.5 and the
    // folder shots. Text that is no number makes std::stod throw, which main reports.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--screens" && i + 1 < argc)
            screens = argv[++i];
        else if (arg == "--scale" && i + 1 < argc)
            scale = std::stod(argv[++i]);
        else if (arg == "--window")
            window = true;
        else
            out = arg;
    }
    // The application's screens at both device kinds in both colour modes, each mode and area
    // in a folder of its own.
    const auto writeApplicationScreens = [scale](const std::filesystem::path& root) {
        // The palette is switched before any writer runs, because screens pick up their colours
        // while they are built. Light comes last and is not switched back here.
        for (const auto mode : {shell::ColorMode::Dark, shell::ColorMode::Light}) {
            gallery::UsePalette(mode);
            const auto folder = root / gallery::FolderName(mode);
            gallery::WriteShellScreens(folder / "shell", scale);
            gallery::WriteChannelScreens(folder / "channels", scale);
            gallery::WriteGuideScreens(folder / "guide", scale);
            gallery::WritePlayerScreens(folder / "player", scale);
            gallery::WriteCatalogueScreens(folder / "catalogue", scale);
            gallery::WriteLibraryScreens(folder / "library", scale);
        }
    };
    // With `--screens` only the application's screens are written, at the chosen scale; the output
    // folder and `--window` have no effect.
    if (!screens.empty()) {
        writeApplicationScreens(screens);
        return 0;
    }
    std::filesystem::create_directories(out);
    const ui::Size phone{400, 700};

    // The three functions share one signature, so the list can hold plain pointers, and comparing
    // the pointer gives the effects screen its lower size of 400 by 320.
    for (auto make : {gallery::StacksScreen, gallery::ScrollScreen, gallery::EffectsScreen}) {
        auto screen = make(make == gallery::EffectsScreen ? ui::Size{400, 320} : phone);
        Write(*screen.root, scale, out / (screen.name + ".png"));
    }

    // Screens of view controllers: navigation, collection, split view, tabs and presentations.
    const ui::Size tablet{1024, 720};
    // The whole list is built before the first picture is written, so all these screens exist at
    // the same time.
    for (auto& screen :
         {gallery::NavigationScreen(phone, false), gallery::NavigationScreen(phone, true),
          gallery::PosterScreen(phone), gallery::TabScreen(phone), gallery::SplitScreen(tablet),
          gallery::FormSheetScreen(tablet), gallery::PopoverScreen(tablet)})
        Write(*screen.window, scale, out / (screen.name + ".png"));

    // Controls, text, dialogs and the event editor.
    for (auto& screen :
         {gallery::FormScreen(phone), gallery::SearchScreen(phone), gallery::PickerScreen(phone),
          gallery::AlertScreen(phone), gallery::ActionSheetScreen({375, 700}),
          gallery::ActionSheetScreen(tablet), gallery::LoadingScreen(phone),
          gallery::NoticeScreen(phone), gallery::EventEditorScreen(tablet, out)})
        Write(*screen.window, scale, out / (screen.name + ".png"));

    // The component kit: its views, cells, a list in its three states and the springy layout.
    for (auto& screen : {gallery::KitViewsScreen(phone), gallery::KitCellsScreen(phone),
                         gallery::KitListScreen(phone, gallery::KitListState::Empty),
                         gallery::KitListScreen(phone, gallery::KitListState::Loading),
                         gallery::KitListScreen(phone, gallery::KitListState::Filled),
                         gallery::KitSpringyScreen(phone)})
        Write(*screen.window, scale, out / (screen.name + ".png"));

    // The animation at chosen times of a clock that only moves when told.
    auto clock = std::make_shared<base::ManualClock>();
    // The clock goes in before the screen is made and the animation started, so the animation's
    // time runs on it from the beginning.
    ui::RunLoop::main().setClock(clock);
    std::function<void()> start;
    auto screen = gallery::AnimationScreen({400, 140}, start);
    start();
    double at = 0;
    for (double t : {0.0, 0.15, 0.3, 0.6, 1.0}) {
        // The times in the list are absolute, so the clock moves by the difference: 0, 0.15, 0.15,
        // 0.3 and 0.4 seconds. Due work runs before each picture, which brings the animation up to
        // that time.
        clock->Advance(base::TimeSpan::FromSeconds(t - at));
        at = t;
        ui::RunLoop::main().runDueWork();
        // The name holds hundredths of a second, cut to a whole number: 0.15 gives
        // animation-15.png. Two times within the same hundredth would share a file.
        Write(*screen.root, scale, out / ("animation-" + std::to_string(int(t * 100)) + ".png"));
    }
    // Takes this clock out before the application's screens are written, as the shell screens
    // bring their own.
    ui::RunLoop::main().setClock(nullptr);

    writeApplicationScreens(out);

    // The window comes after all the files and gets a newly made screen, resized to the host's own
    // area.
    if (window) {
        host::HostOptions options;
        options.title = "Tavlo UI gallery";
        options.width = int(phone.width);
        options.height = int(phone.height);
        host::HostWindow host(options);
        auto stacks = gallery::StacksScreen(phone);
        stacks.root->setFrame(host.root().bounds());
        host.root().addSubview(stacks.root);
        host.run();
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Failures thrown as standard exceptions, such as a folder that cannot be created, end as one
    // line on the error stream and exit code 1.
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "tavlo-ui-gallery: " << e.what() << "\n";
        return 1;
    }
}
