/*
 * Runs the application inside the test process and turns test calls into SDL events and queries
 * over its view tree. The constructor redirects the environment and the process-wide clocks before
 * it starts the application, and the destructor undoes this once the application is gone. Every
 * input goes through Push and then Step, which moves the manual clock and runs one turn of the
 * loop; waits are repeated Steps. Queries walk the tree from the window's root, with VisibleFrame
 * deciding what counts as on screen. Screenshots are written as PNG files and read back as
 * ScreenImage for pixel checks.
 */
#include "AppDriver.h"

#include "ScreenRegistration.h"
#include "app/shell/demo/DemoInstaller.h"
#include "app/shell/sections/SectionListViewControllers.h"
#include "app/shell/sidebar/SidebarViewController.h"
#include "core/app/jobs/JobServices.h"
#include "core/models/ServiceRecords.h"
#include "core/viewmodels/content/IDownloadSettings.h"
#include "core/viewmodels/screens/AppStartServices.h"
#include "core/viewmodels/screens/AppStartViewModel.h"
#include "core/viewmodels/sections/SectionListViewModels.h"
#include "platform/async/DefaultDelaySource.h"
#include "platform/base/Preferences.h"
#include "platform/host/HostWindow.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Window.h"
#include "platform/ui/controllers/NavigationBar.h"
#include "platform/ui/controllers/TabBar.h"
#include "platform/ui/controllers/WindowRootHost.h"
#include "platform/ui/controls/SegmentedControl.h"
#include "platform/ui/text/TextInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <set>
#include <sstream>
#include <stdexcept>
#include <variant>
#include <vector>

namespace tavlo::flow {

namespace fs = std::filesystem;

namespace {

// Steps after each input, so that what it started (a tap's action, a layout pass, a redraw) has
// run before the test looks.
constexpr int kStepsAfterInput = 3;

std::optional<std::string> Environment(const char* variable)
{
    // Copied into a string because a later setenv may invalidate the pointer. Unset and empty stay
    // distinct, which the destructor needs to restore the environment exactly.
    const char* value = std::getenv(variable);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

bool HasDisplay()
{
    // A variable that is set but empty counts as no display.
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(variable); value && *value)
            return true;
    return false;
}

std::string TestName()
{
    // Null when no test is running, for instance when a driver is made outside a test body.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!info)
        return "flow";
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterised tests have slashes in their names, which would act as folders in the
    // screenshot path: "Sizes/AreaFlowTest.What/0" becomes "Sizes_AreaFlowTest.What_0".
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

// The texts a view shows itself (not its subviews').
std::vector<std::string> OwnTexts(const ui::View& view)
{
    if (auto* label = dynamic_cast<const ui::Label*>(&view))
        return {label->text()};
    // The placeholder counts only while the field is empty, so a flow can find a blank field by
    // its placeholder but no longer once something is typed.
    if (auto* input = dynamic_cast<const ui::TextInput*>(&view))
        return input->text().empty() ? std::vector{input->placeholder()}
                                     : std::vector{input->text()};
    if (auto* bar = dynamic_cast<const ui::TabBar*>(&view)) {
        std::vector<std::string> titles;
        for (const auto& item : bar->items())
            titles.push_back(item.title);
        return titles;
    }
    if (auto* segments = dynamic_cast<const ui::SegmentedControl*>(&view))
        return segments->titles();
    // A container answers nothing for its children's texts, so a search finds the view that holds
    // the text and not its ancestors as well.
    return {};
}

// Stores the downloads switch as the downloads settings page does: in the folder record, made
// with `folder` when there is none yet.
async::Task<bool> StoreDownloadsSwitchAsync(std::shared_ptr<app::ISettingsRecords> records,
                                            std::string folder, bool on)
{
    // The parameters are taken by value because the coroutine can suspend here, and references to
    // the caller's arguments might not last until it resumes.
    auto record = co_await records->GetRecordAsync(models::kRecordFKindSnapshot, {});
    if (!record) {
        record.emplace();
        record->Kind = models::kRecordFKindSnapshot;
    }
    // A record holding another alternative, as a newly made one may, gets a fresh entry. An
    // existing entry stays, so its stored folder wins over `folder`.
    if (!std::holds_alternative<models::ServiceRecordL>(record->Value)) {
        models::ServiceRecordL entry;
        entry.Text1 = folder;
        record->Value = entry;
    }
    std::get<models::ServiceRecordL>(record->Value).Text2 = on ? "true" : "false";
    std::vector<models::ServiceRecordF> changed{*record};
    co_await records->SaveRecordsAsync(std::move(changed), {});
    // Reached only when loading and saving did not throw. A failure leaves as an exception, which
    // Await turns into an empty result.
    co_return true;
}

} // namespace

// ScreenImage

ScreenImage::ScreenImage(fs::path path, double scale)
    : path_(std::move(path)), scale_(scale), image_(ui::Image::fromFile(path_.string()))
{}

ui::Size ScreenImage::Size() const
{
    if (!image_)
        return {};
    // Pixels divided by pixels per point: 2560 x 1600 pixels at scale 2 are 1280 x 800 points.
    return {image_->pixelWidth() / scale_, image_->pixelHeight() / scale_};
}

std::uint32_t ScreenImage::PixelAt(ui::Point point) const
{
    // 0 stands for both a missing image and a point outside it, and a fully transparent black
    // pixel reads the same. Check Loaded() when the difference matters.
    if (!image_)
        return 0;
    const int x = int(point.x * scale_), y = int(point.y * scale_);
    if (x < 0 || y < 0 || x >= image_->pixelWidth() || y >= image_->pixelHeight())
        return 0;
    // Rows follow each other without padding, so the index is y times the width plus x. The point
    // (10.5, 4) at scale 2 is pixel (21, 8).
    return image_->pixels()[std::size_t(y) * std::size_t(image_->pixelWidth()) + std::size_t(x)];
}

template <typename Visit> void ScreenImage::ForEachPixel(ui::Rect area, Visit visit) const
{
    if (!image_)
        return;
    const int width = image_->pixelWidth(), height = image_->pixelHeight();
    int left = 0, top = 0, right = width, bottom = height;
    // An empty area means the whole image. The empty frame VisibleFrame gives for a view that is
    // off screen therefore selects every pixel, not none.
    if (!area.isEmpty()) {
        // Rounded outwards so that partly covered pixels count: at scale 1, x from 10.3 to 20.1
        // visits columns 10 to 20. The clamps keep the indexes inside the image, and an area
        // wholly outside it visits nothing.
        left = std::clamp(int(std::floor(area.minX() * scale_)), 0, width);
        top = std::clamp(int(std::floor(area.minY() * scale_)), 0, height);
        right = std::clamp(int(std::ceil(area.maxX() * scale_)), 0, width);
        bottom = std::clamp(int(std::ceil(area.maxY() * scale_)), 0, height);
    }
    const auto& pixels = image_->pixels();
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            visit(pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]);
}

std::size_t ScreenImage::LightPixelsIn(ui::Rect area, int threshold) const
{
    std::size_t light = 0;
    ForEachPixel(area, [&](std::uint32_t pixel) {
        const int red = (pixel >> 16) & 0xff, green = (pixel >> 8) & 0xff, blue = pixel & 0xff;
        // Comparing the sum avoids a division for the average. With the default of 160 the sum
        // must exceed 480: (200, 180, 120) adds up to 500 and counts, a grey of exactly 160 does
        // not. Alpha is ignored.
        if (red + green + blue > 3 * threshold)
            ++light;
    });
    return light;
}

std::size_t ScreenImage::PixelsNear(ui::Color colour, int tolerance, ui::Rect area) const
{
    // Colour channels run from 0 to 1 and are rounded to the nearest byte: 0.5 becomes 128, and a
    // tolerance of 12 then accepts 116 to 140.
    const int wantedRed = int(std::lround(colour.red * 255));
    const int wantedGreen = int(std::lround(colour.green * 255));
    const int wantedBlue = int(std::lround(colour.blue * 255));
    std::size_t near = 0;
    ForEachPixel(area, [&](std::uint32_t pixel) {
        const int red = (pixel >> 16) & 0xff, green = (pixel >> 8) & 0xff, blue = pixel & 0xff;
        // Each channel must be within the tolerance by itself, so a large error in one is not made
        // up for by the others.
        if (std::abs(red - wantedRed) <= tolerance && std::abs(green - wantedGreen) <= tolerance &&
            std::abs(blue - wantedBlue) <= tolerance)
            ++near;
    });
    return near;
}

std::size_t ScreenImage::DistinctColoursIn(ui::Rect area) const
{
    std::set<std::uint32_t> colours;
    // The mask drops alpha, so pixels that differ only in opacity are one colour.
    ForEachPixel(area, [&](std::uint32_t pixel) { colours.insert(pixel & 0xffffffu); });
    return colours.size();
}

std::size_t ScreenImage::ContrastingPixelsIn(ui::Rect area, int difference) const
{
    // Counting per colour gives the background and lets the comparison below run once per distinct
    // colour instead of once per pixel.
    std::map<std::uint32_t, std::size_t> counts;
    ForEachPixel(area, [&](std::uint32_t pixel) { ++counts[pixel & 0xffffffu]; });
    if (counts.empty())
        return 0;
    // On a tie the lowest colour value wins, because the map is ordered and max_element keeps the
    // first maximum. `area` should hold more background than glyphs, or the text's own colour is
    // taken as the background.
    const auto background =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first;
    auto sum = [](std::uint32_t pixel) {
        return int((pixel >> 16) & 0xff) + int((pixel >> 8) & 0xff) + int(pixel & 0xff);
    };
    std::size_t contrasting = 0;
    // Only the channel sums are compared. Text of 0xE0E0E0 (672) on 0x202020 (96) differs by 576
    // and counts, while pure red on pure blue differs by 0 and does not, however distinct they
    // look.
    for (const auto& [colour, count] : counts)
        if (std::abs(sum(colour) - sum(background)) > difference)
            contrasting += count;
    return contrasting;
}

// AppDriver

AppDriver::AppDriver(AppDriverOptions options)
    : options_(std::move(options)), home_("tavlo-flow"),
      homePath_(options_.home.value_or(home_.Path())),
      clock_(std::make_shared<base::ManualClock>()),
      delays_(std::make_shared<async::ManualDelaySource>(clock_))
{
    // Gathered first and applied in one loop below, so that each variable changed here is also
    // saved for the destructor.
    std::map<std::string, std::string> variables;
    for (const auto& [variable, folder] :
         {std::pair{"XDG_DATA_HOME", "data"}, std::pair{"XDG_CACHE_HOME", "cache"},
          std::pair{"XDG_STATE_HOME", "state"}, std::pair{"XDG_CONFIG_HOME", "config"}}) {
        fs::create_directories(homePath_ / folder);
        variables[variable] = (homePath_ / folder).string();
    }
    // The real X window under xvfb-run; SDL's off-screen driver without a display.
    if (!HasDisplay())
        variables["SDL_VIDEODRIVER"] = "offscreen";
    if (options_.sessionBus)
        variables["DBUS_SESSION_BUS_ADDRESS"] = *options_.sessionBus;
    // The desktop's theme decides the palette's mode; the test machine's own must not.
    variables["GTK_THEME"] = options_.desktopPrefersLight ? "Adwaita" : "Adwaita:dark";
    for (const auto& [variable, value] : variables) {
        // Saved before it is overwritten. A variable that was not set is kept as an empty
        // optional, which tells the destructor to unset it.
        savedEnvironment_[variable] = Environment(variable.c_str());
        ::setenv(variable.c_str(), value.c_str(), 1);
    }

    // One clock for the user interface and the application's "now", moving only when the driver
    // steps. It starts at today's noon so that a guide of today has programmes behind and ahead
    // of now whenever the test runs.
    clock_->Set(base::SystemClock().Today().AddHours(12.0));
    // The three globals are set before the application is made, so its start-up already runs on
    // the manual time. They share clock_, which keeps animations, timers and the current time in
    // step.
    ui::RunLoop::main().setClock(clock_);
    base::SetDefaultClockForTesting(clock_);
    async::SetDefaultDelaySourceForTesting(delays_);

    shell::LaunchOptions launch;
    launch.device = options_.device;
    launch.playlist = options_.playlist;
    launch.openedAddress = options_.openedAddress;
    launch.secondScreen = options_.secondScreen;
    auto modules = AppScreenModules();
    if (options_.extraServices)
        modules.AddServices = [own = modules.AddServices,
                               extra = options_.extraServices](di::ServiceCollection& services) {
            // The application's own function may be empty, and calling an empty std::function
            // throws. It runs first so that the registrations in `extra` come later and take
            // precedence.
            if (own)
                own(services);
            extra(services);
        };
    application_ = std::make_unique<shell::ShellApplication>(
        launch, std::vector<std::string>{"tavlo"}, TAVLO_DEMO_DIR, std::move(modules));
    // A value is an exit status, meaning that the application ended instead of running; no value
    // means it is up.
    if (auto status = application_->Start())
        throw std::runtime_error("Tavlo did not start (status " + std::to_string(*status) +
                                 "); its log is in " + (homePath_ / "state").string());
    // The version that started before (the start-up reads it only after its background work,
    // so later than here): this one, an older one, or none on a first start. A driver on the
    // folder of an earlier one keeps what that one stored.
    auto preferences = Provider()->Resolve<base::Preferences>();
    if (options_.start != StartKind::First &&
        !preferences->Get(viewmodels::AppStartViewModel::kVersionKey)) {
        // The entry is version, separator, build. AfterUpdate replaces only the version with
        // 0.0.1, so it differs from the running one, while Again stores exactly the running
        // version.
        auto info = Provider()->Resolve<viewmodels::IAppInfoService>();
        const auto version =
            options_.start == StartKind::AfterUpdate ? std::string("0.0.1") : info->VersionText();
        preferences->Set(viewmodels::AppStartViewModel::kVersionKey,
                         version + viewmodels::AppStartViewModel::kVersionSeparator +
                             info->BuildText());
    }
    Step();
}

AppDriver::~AppDriver()
{
    // The order matters: the application stops and is destroyed while its clocks and environment
    // are still in place, and only then are the globals put back.
    if (application_)
        application_->Stop();
    application_.reset();
    // The shared animator outlives this driver, so animations left in it would carry over into the
    // next driver of the same process.
    ui::Animator::shared().resetForTesting();
    ui::RunLoop::main().setClock(nullptr);
    base::SetDefaultClockForTesting(nullptr);
    async::SetDefaultDelaySourceForTesting(nullptr);
    // An empty optional marks a variable that did not exist before; setting it to an empty string
    // would not be the same thing.
    for (const auto& [variable, value] : savedEnvironment_) {
        if (value)
            ::setenv(variable.c_str(), value->c_str(), 1);
        else
            ::unsetenv(variable.c_str());
    }
}

ui::Window& AppDriver::Root()
{
    return application_->Window().root();
}

SDL_Window* AppDriver::SdlWindow() const
{
    // Looked up by id on each call; SDL answers null once the window is gone.
    return SDL_GetWindowFromID(application_->Window().windowId());
}

void AppDriver::Step()
{
    // Time moves before the loop turns, so what became due in this frame can run in the same step.
    // The delay source is built on clock_, and advancing it is how the driver moves that clock.
    delays_->Advance(base::TimeSpan::FromSeconds(options_.frameSeconds));
    application_->Step(options_.stepWait);
}

void AppDriver::Steps(int count)
{
    for (int i = 0; i < count; ++i)
        Step();
}

bool AppDriver::WaitUntil(const std::function<bool()>& condition, std::size_t stepLimit)
{
    // 0 selects the options' limit. The default of 4000 steps at 1/60 second is about 67 seconds
    // of manual time.
    const auto limit = stepLimit ? stepLimit : options_.stepLimit;
    for (std::size_t step = 0; step < limit; ++step) {
        // Tested before stepping, so a condition that already holds costs no time and leaves the
        // application as it is.
        if (condition())
            return true;
        Step();
    }
    // One more look, since the last step may have made the condition true.
    return condition();
}

void AppDriver::Advance(double seconds)
{
    // Rounded up to whole frames and at least one: 0.02 seconds at 1/60 is 1.2 frames and takes
    // two steps. Zero still steps once.
    const int frames = std::max(1, int(std::ceil(seconds / options_.frameSeconds)));
    Steps(frames);
}

bool AppDriver::WaitForRootScreen()
{
    return WaitUntil([this] { return application_->RootScreenDrawn(); });
}

bool AppDriver::OpenPlaylist(std::string_view name)
{
    // The tile may appear only after some background loading, so it is awaited before the click.
    if (!WaitUntil([&] { return ViewShowing(name) != nullptr; }) || !ClickText(name))
        return false;
    return WaitUntil([this] {
        using LiveSections = shell::LiveSectionsViewController<viewmodels::KindZeroViewModelF>;
        // Looked up afresh at each poll, because the click has yet to bring this controller up.
        // Its table is read only once the view is loaded.
        auto* sections = Controller<LiveSections>();
        return sections && sections->isViewLoaded() &&
               sections->Table().numberOfRowsInSection(0) > 0;
    });
}

bool AppDriver::AddPlaylist(const std::string& address, const std::string& name)
{
    // Empty when the task threw or the step limit ran out, which gives false just like a playlist
    // that did not load.
    const auto outcome = Await(shell::DemoInstaller::AddPlaylistAsync(Provider(), address, name));
    return outcome && outcome->Loaded();
}

bool AppDriver::SwitchDownloads(bool on)
{
    auto records = Resolve<app::ISettingsRecords>();
    auto downloads = Resolve<viewmodels::IDownloadSettings>();
    const auto folder = (Home() / "data" / "Films").string();
    // The wait starts only after the switch is stored, as the service has nothing to follow before
    // that. Both halves must succeed.
    return Await(StoreDownloadsSwitchAsync(records, folder, on)).value_or(false) &&
           WaitUntil([&] { return downloads->IsEnabled() == on; });
}

bool AppDriver::OpenFromMenu(std::string_view title)
{
    auto* sidebar = Controller<shell::SidebarViewController>();
    if (!sidebar)
        return false;
    // While a screen is pushed the leading bar button goes back: it is pressed until the menu
    // opens.
    for (int press = 0; press < 4 && !sidebar->IsMenuOpen(); ++press) {
        // Searched again for every press, because going back can put another bar and button on
        // screen. Four presses allow for three pushed screens before the one that opens the menu.
        auto* button = LeadingBarButton();
        if (!button)
            return false;
        Click(*button);
        // 90 steps are 1.5 seconds at the default frame. The result is ignored on purpose: after a
        // press that only went back the menu stays closed, and the loop presses again.
        WaitUntil([&] { return sidebar->IsMenuOpen(); }, 90);
        // The entries unfold after the menu slid in.
        Advance(0.5);
    }
    // A fraction of 0 means fully closed, so the flow does not go on while the menu still slides
    // over the content.
    return sidebar->IsMenuOpen() && ClickText(title) &&
           WaitUntil([&] { return sidebar->OpenFraction() == 0; });
}

std::vector<ui::Label*> AppDriver::LabelsIn(const ui::View& view) const
{
    std::vector<ui::Label*> labels;
    for (auto* label : Views<ui::Label>())
        if (label->isDescendantOf(&view) && !label->text().empty() && IsOnScreen(*label))
            labels.push_back(label);
    return labels;
}

void AppDriver::ChangeFocus(Focus focus)
{
    // Only the event is sent; the desktop's real focus does not move. The window's id is what ties
    // the event to this window.
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = application_->Window().windowId();
    event.window.event =
        focus == Focus::Gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    Push(event);
    Steps(2);
}

void AppDriver::Push(SDL_Event event)
{
    // SDL copies the event into its queue, so the local may go. It answers 1 on success, 0 when a
    // filter dropped the event and a negative number on error; anything but 1 throws, so lost
    // input cannot pass unnoticed.
    if (SDL_PushEvent(&event) != 1)
        throw std::runtime_error(std::string("SDL_PushEvent: ") + SDL_GetError());
}

void AppDriver::Mouse(std::uint32_t type, ui::Point point)
{
    SDL_Event event{};
    event.type = type;
    const auto id = application_->Window().windowId();
    // SDL_Event is a union, so only the member that belongs to `type` may be filled.
    if (type == SDL_MOUSEMOTION) {
        event.motion.windowID = id;
        event.motion.x = int(std::lround(point.x));
        event.motion.y = int(std::lround(point.y));
    } else {
        event.button.windowID = id;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = int(std::lround(point.x));
        event.button.y = int(std::lround(point.y));
    }
    Push(event);
    // One turn per event, so that a press and its release are handled in separate frames.
    Step();
}

void AppDriver::MoveMouse(ui::Point point)
{
    Mouse(SDL_MOUSEMOTION, point);
}

void AppDriver::Click(ui::Point point)
{
    // The pointer arrives before the press, as with a real mouse. With the steps afterwards a
    // click takes six frames, 0.1 seconds by default.
    Mouse(SDL_MOUSEMOTION, point);
    Mouse(SDL_MOUSEBUTTONDOWN, point);
    Mouse(SDL_MOUSEBUTTONUP, point);
    Steps(kStepsAfterInput);
}

void AppDriver::Click(const ui::View& view)
{
    // The visible part is used because the middle of a half-scrolled row can lie outside its list.
    // The view must be on screen, as an empty frame has no useful middle.
    const auto frame = VisibleFrame(view);
    Click(ui::Point{frame.midX(), frame.midY()});
}

bool AppDriver::ClickText(std::string_view text)
{
    auto* view = ViewShowing(text);
    if (!view)
        return false;
    // On a tab bar or segmented control the middle of the whole view could hit another item, so
    // the item's own rectangle is clicked.
    if (auto part = TextFrameIn(*view, text)) {
        Click(ui::Point{part->midX(), part->midY()});
        return true;
    }
    Click(*view);
    return true;
}

void AppDriver::LongPress(ui::Point point, double seconds)
{
    Mouse(SDL_MOUSEMOTION, point);
    Mouse(SDL_MOUSEBUTTONDOWN, point);
    // The button stays down while the clock moves, 60 frames for the default second, so a hold is
    // measured in manual time.
    Advance(seconds);
    Mouse(SDL_MOUSEBUTTONUP, point);
    Steps(kStepsAfterInput);
}

void AppDriver::Drag(ui::Point from, ui::Point to, int steps)
{
    Mouse(SDL_MOUSEMOTION, from);
    Mouse(SDL_MOUSEBUTTONDOWN, from);
    // Keeps the division below from dividing by zero and guarantees at least one move.
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        // Counts from 1, so the last move lands exactly on `to`: from 0 to 100 in 10 steps the
        // pointer visits 10, 20 and so on to 100. More steps also make the drag slower, one frame
        // each.
        const double t = double(i) / steps;
        Mouse(SDL_MOUSEMOTION, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    Mouse(SDL_MOUSEBUTTONUP, to);
    Steps(kStepsAfterInput);
}

void AppDriver::Wheel(ui::Point point, double lines, double horizontalLines)
{
    // The wheel event below is given no position, so the pointer has to be at `point` first.
    Mouse(SDL_MOUSEMOTION, point);
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = application_->Window().windowId();
    // The whole-number fields drop fractions, which survive only in the precise ones: -0.5 lines
    // gives y 0 and preciseY -0.5.
    event.wheel.x = int(horizontalLines);
    event.wheel.y = int(lines);
    event.wheel.preciseX = float(horizontalLines);
    event.wheel.preciseY = float(lines);
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Push(event);
    Steps(kStepsAfterInput);
}

void AppDriver::PressKey(SDL_Keycode key, std::uint16_t modifiers)
{
    // Sends key events only, without SDL_TEXTINPUT; characters for a text field go through
    // TypeText.
    for (auto type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = application_->Window().windowId();
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        // The modifiers travel in the event alone; no Shift or Ctrl key is pressed itself.
        event.key.keysym.mod = modifiers;
        Push(event);
        Step();
    }
    Steps(kStepsAfterInput);
}

void AppDriver::TypeText(std::string_view text)
{
    // SDL carries text in pieces of at most 31 bytes; pieces end on whole UTF-8 characters.
    constexpr std::size_t kPiece = sizeof(SDL_TextInputEvent::text) - 1;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = std::min(text.size(), start + kPiece);
        // Bytes of the form 10xxxxxx continue a character, so the cut moves back to where that
        // character starts, at most three bytes in valid UTF-8. With 30 letters and then a
        // two-byte "é", the cut at 31 falls inside it: the pieces are 30 and 2 bytes.
        while (end < text.size() && end > start && (std::uint8_t(text[end]) & 0xC0) == 0x80)
            --end;
        // Zeroed for every piece, which supplies the terminating null that the copy below does not
        // write.
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = application_->Window().windowId();
        std::copy(text.begin() + std::ptrdiff_t(start), text.begin() + std::ptrdiff_t(end),
                  event.text.text);
        Push(event);
        Step();
        start = end;
    }
    Steps(kStepsAfterInput);
}

void AppDriver::ForEachView(const std::function<void(ui::View&)>& visit) const
{
    // Parents come before children and siblings in stored order, which is the drawing order.
    // Callers that take the last match as the topmost depend on this.
    std::function<void(ui::View&)> walk = [&](ui::View& view) {
        visit(view);
        // A copy: a visit may change the tree.
        const auto subviews = view.subviews();
        for (const auto& subview : subviews)
            walk(*subview);
    };
    walk(application_->Window().root());
}

ui::Rect AppDriver::VisibleFrame(const ui::View& view) const
{
    auto& window = application_->Window().root();
    // Starts from the full frame and cuts it down on the way up. A row 100 high at y 550 in a
    // window 600 high keeps 50, with its middle at 575.
    ui::Rect visible = view.frameInRoot();
    for (const ui::View* current = &view; current; current = current->superview()) {
        // Each view's alpha is tested alone, not multiplied along the chain. One hidden ancestor
        // is enough to hide the view.
        if (current->isHidden() || current->alpha() <= 0.01)
            return {};
        // The view's own clipping affects its children, not itself, so only ancestors cut the
        // frame.
        if (current != &view && current->clipsToBounds())
            visible = visible.intersection(current->frameInRoot());
        // The chain must end at this window's root. A view that was removed from the tree, or
        // belongs to another window, is not visible.
        if (!current->superview() && current != &window)
            return {};
    }
    visible = visible.intersection(window.bounds());
    if (visible.isEmpty() || visible.width() < 0 || visible.height() < 0)
        return {};
    return visible;
}

bool AppDriver::IsOnScreen(const ui::View& view) const
{
    return !VisibleFrame(view).isEmpty();
}

std::optional<ui::Rect> AppDriver::TextFrameIn(const ui::View& view, std::string_view text) const
{
    // An empty result means that the text has no rectangle of its own within the view, and callers
    // then use the whole view.
    if (auto* bar = dynamic_cast<const ui::TabBar*>(&view)) {
        for (int i = 0; i < int(bar->items().size()); ++i)
            if (bar->items()[std::size_t(i)].title == text)
                return view.rectToRoot(bar->frameForItem(i), false);
        return std::nullopt;
    }
    if (auto* segments = dynamic_cast<const ui::SegmentedControl*>(&view)) {
        const auto& titles = segments->titles();
        const auto found = std::find(titles.begin(), titles.end(), text);
        if (found == titles.end())
            return std::nullopt;
        // Segments are taken as equally wide: with three in a width of 300, the second spans 100
        // to 200.
        const double width = view.bounds().width() / double(titles.size());
        const ui::Rect part{view.bounds().minX() + width * double(found - titles.begin()),
                            view.bounds().minY(), width, view.bounds().height()};
        return view.rectToRoot(part, false);
    }
    return std::nullopt;
}

std::vector<ui::View*> AppDriver::ViewsShowing(std::string_view text) const
{
    std::vector<ui::View*> found;
    ForEachView([&](ui::View& view) {
        const auto texts = OwnTexts(view);
        // The whole text must match, not a part of it. The text is compared first because the
        // visibility test walks up all the ancestors.
        if (std::find(texts.begin(), texts.end(), text) != texts.end() && IsOnScreen(view))
            found.push_back(&view);
    });
    return found;
}

ui::View* AppDriver::ViewShowing(std::string_view text) const
{
    const auto found = ViewsShowing(text);
    if (found.empty())
        return nullptr;
    // Of several, the one a click at its middle reaches; else the one drawn last.
    auto& window = application_->Window().root();
    // From the topmost down, so a copy covered by a sheet or menu is passed over in favour of one
    // that can be clicked.
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        auto frame = VisibleFrame(**it);
        if (auto part = TextFrameIn(**it, text))
            frame = *part;
        auto* hit = window.hitTest({frame.midX(), frame.midY()});
        // A hit counts on the view itself, on something inside it or on an ancestor, as when the
        // label of a button lets the button take the click.
        if (hit && (hit == *it || hit->isDescendantOf(*it) || (*it)->isDescendantOf(hit)))
            return *it;
    }
    // No candidate takes the click, yet the text is visible, so the last drawn is answered rather
    // than null.
    return found.back();
}

std::vector<std::string> AppDriver::TextsOnScreen() const
{
    std::vector<std::string> texts;
    ForEachView([&](ui::View& view) {
        auto own = OwnTexts(view);
        if (own.empty() || !IsOnScreen(view))
            return;
        for (auto& text : own)
            if (!text.empty())
                texts.push_back(std::move(text));
    });
    return texts;
}

ui::View* AppDriver::ViewWithTag(int tag) const
{
    return application_->Window().root().viewWithTag(tag);
}

ui::Button* AppDriver::LeadingBarButton() const
{
    ui::Button* leading = nullptr;
    for (auto* bar : Views<ui::NavigationBar>()) {
        if (!IsOnScreen(*bar))
            continue;
        // Only the bar's direct subviews are examined. Over all visible bars the button with the
        // smallest x in window coordinates wins.
        for (const auto& subview : bar->subviews())
            if (auto* button = dynamic_cast<ui::Button*>(subview.get());
                button && IsOnScreen(*button) &&
                (!leading || button->frameInRoot().minX() < leading->frameInRoot().minX()))
                leading = button;
    }
    return leading;
}

std::vector<ui::ViewController*> AppDriver::Controllers() const
{
    std::vector<ui::ViewController*> found;
    std::function<void(ui::ViewController*)> walk = [&](ui::ViewController* controller) {
        // Null when there is no root controller or nothing is presented, which ends the walk.
        if (!controller)
            return;
        found.push_back(controller);
        for (const auto& child : controller->children())
            walk(child.get());
        // Presentations come after the children, so Controller<T>(), which keeps the last match,
        // prefers a presented controller over one beneath it.
        walk(controller->presentedViewController());
    };
    walk(application_->RootHost().rootViewController());
    return found;
}

std::string AppDriver::DescribeTree() const
{
    std::ostringstream out;
    std::function<void(const ui::View&, int)> walk = [&](const ui::View& view, int depth) {
        const auto frame = view.frameInRoot();
        int status = 0;
        // Gives a buffer from malloc that must be freed here, or null on failure, in which case
        // the raw type name is printed. typeid on the reference names the view's actual class, not
        // ui::View.
        char* demangled = abi::__cxa_demangle(typeid(view).name(), nullptr, nullptr, &status);
        out << std::string(std::size_t(depth) * 2, ' ')
            << (demangled ? demangled : typeid(view).name()) << " (";
        std::free(demangled);
        // The full frame, not the visible part, and hidden views are listed too, so the outline
        // can show why a view is missing from the screen queries.
        out << frame.minX() << "," << frame.minY() << " " << frame.width() << "x" << frame.height()
            << ")";
        if (view.isHidden())
            out << " hidden";
        for (const auto& text : OwnTexts(view))
            out << " \"" << text << "\"";
        out << "\n";
        for (const auto& subview : view.subviews())
            walk(*subview, depth + 1);
    };
    walk(application_->Window().root(), 0);
    return out.str();
}

std::shared_ptr<di::ServiceProvider> AppDriver::Provider() const
{
    return application_->Provider();
}

fs::path AppDriver::ScreenshotFolder() const
{
    // An empty value is treated like an unset one, as it would otherwise put the pictures in the
    // working directory.
    if (auto folder = Environment("TAVLO_FLOW_SCREENSHOTS"); folder && !folder->empty())
        return *folder;
    return homePath_ / "screenshots";
}

ScreenImage AppDriver::Screenshot(const std::string& name)
{
    return Screenshot(application_->Window(), name);
}

ScreenImage AppDriver::Screenshot(host::HostWindow& window, const std::string& name)
{
    // Everything drawn afresh, so the picture is the whole window as it is now.
    window.setNeedsFullRedraw();
    // The redraw happens in a turn of the loop, so the step must come before the file is written.
    // It also moves animations on by one frame.
    Step();
    const auto folder = ScreenshotFolder();
    fs::create_directories(folder);
    // The test's name keeps tests sharing a folder apart; the same `name` used twice in one test
    // gives the same path.
    const auto path = folder / (TestName() + "-" + name + ".png");
    window.writeScreenshot(path.string());
    // Reads the picture back from the file just written, so the pixel checks see exactly what the
    // PNG shows. The window's own scale lets them work in points.
    return ScreenImage(path, window.scale());
}

} // namespace tavlo::flow
