/*
 * Renders the player's screens to PNG files for a phone and a tablet, with a drawn picture in
 * place of a playing stream. One PlayerSetup holds the engine, the video view and the casting
 * service, and the screens share it, so a change such as a cast connection has to be undone before
 * the next screen. Each screen gets its own window, is settled on a manual clock and is then
 * written. That clock has to be on the main run loop before the views are made and is taken off at
 * the end.
 */
#include "PlayerScreens.h"

#include "platform/async/MainThread.h"
#include "platform/base/Clock.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Window.h"
#include "player/CastingService.h"
#include "player/PlayerEngine.h"
#include "player/RendererItem.h"
#include "player/views/CastingOverlayingView.h"
#include "player/views/FullscreenPlayerView.h"
#include "player/views/MiniPlayerControlView.h"
#include "player/views/MiniPlayerView.h"
#include "player/views/PickerPanelView.h"
#include "player/views/PlayerControlView.h"
#include "player/views/PlayerVideoView.h"

#include <cairo.h>

#include <cmath>
#include <iostream>
#include <thread>

namespace tavlo::gallery {
namespace {

using namespace tavlo::player;

// The dummy outputs send sound and picture nowhere, so the engine does not need a sound device or
// a display to be created.
class QuietOptions : public IEngineOptionsProvider {
public:
    std::vector<std::string> GetEngineOptions() override
    {
        return {"--aout=dummy", "--vout=dummy", "--no-xlib", "--quiet", "--no-lua"};
    }
};

class ModeA : public IDiscoveryModeProvider {
public:
    int GetDiscoveryMode() override { return 1; }
};

// Two receivers on the network, reported as libVLC's discovery would.
class SampleDiscovery : public IRendererDiscovery {
public:
    std::vector<RendererDiscovererDescription> ListDiscoverers(PlayerEngine&) override
    {
        return {{CastingService::kCastDiscovererNameA, "sample"}};
    }
    // Announces three receivers, each from a thread of its own, because real discovery reports
    // from outside the main thread. Joining at once keeps them in this order and keeps the
    // reference to handlers valid, as it is a parameter that ends with this call. Nothing is
    // announced later, so Stop has nothing to do.
    bool Start(PlayerEngine&, const std::string&, Handlers handlers) override
    {
        for (const char* name : {"Living Room TV", "Kitchen Speaker", "Bedroom"})
            std::thread([&handlers, name] {
                handlers.ItemAdded(std::make_shared<RendererItem>(name, "cast", true, true));
            }).join();
        return true;
    }
    void Stop() override {}
};

class NoLogger : public base::ILogger {
public:
    bool IsEnabled(base::LogLevel) const override { return false; }
    void Write(base::LogLevel, std::string_view) override {}
};

// Rows standing in for a stream's audio tracks (the gallery plays nothing).
class SampleTracks : public PickerPanelView {
public:
    // Filling the table here works because names_ is already set and virtual calls in this
    // constructor reach the overrides below. The same call made in the base constructor would not
    // reach them.
    SampleTracks() { ReloadTable(); }

protected:
    std::size_t RowCount() const override { return names_.size(); }
    std::string RowName(std::size_t row) const override { return names_[row]; }
    // Names the first row as the current one, so the panel has a choice to mark.
    std::optional<std::string> CurrentName() const override { return names_[0]; }
    void OnRowSelected(std::size_t) override {}

private:
    std::vector<std::string> names_ = {"English - Stereo", "Deutsch - Stereo",
                                       "Director's commentary", "Audio description"};
};

// A mountain evening, drawn as a decoded picture would arrive: BGRX rows.
std::vector<std::uint8_t> SamplePicture(int width, int height)
{
    // This format uses four bytes a pixel with the last one unused, and on a little-endian machine
    // they lie in memory as blue, green, red.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, height);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.10, 0.16, 0.38);
    cairo_pattern_add_color_stop_rgb(sky, 0.55, 0.93, 0.52, 0.33);
    cairo_pattern_add_color_stop_rgb(sky, 0.75, 0.99, 0.78, 0.52);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    cairo_arc(cr, width * 0.68, height * 0.58, height * 0.09, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1, 0.9, 0.7);
    cairo_fill(cr);
    // Colours of the three ridges from far to near, each darker than the one before; the nearest
    // is drawn last and covers the others.
    const double layers[3][3] = {{0.36, 0.20, 0.30}, {0.22, 0.13, 0.22}, {0.10, 0.07, 0.13}};
    for (int layer = 0; layer < 3; ++layer) {
        // The ridges sit at 0.62, 0.74 and 0.86 of the height, which is about 446, 533 and 619 for
        // a height of 720. The two waves add up to 1.5 at most, so a ridge strays from its line by
        // no more than 0.12 of the height.
        const double base = height * (0.62 + 0.12 * layer);
        cairo_move_to(cr, 0, height);
        for (int x = 0; x <= width; x += 8)
            cairo_line_to(cr, x,
                          base - height * 0.08 *
                                     (std::sin(x * (0.011 + 0.004 * layer) + layer * 1.7) +
                                      0.5 * std::sin(x * 0.031 + layer)));
        cairo_line_to(cr, width, height);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, layers[layer][0], layers[layer][1], layers[layer][2]);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    // Cairo asks for a flush before the pixels are read directly, so that pending drawing is in
    // them.
    cairo_surface_flush(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const auto* data = cairo_image_surface_get_data(surface);
    // The pixels belong to the surface, so they are copied before it is destroyed.
    std::vector<std::uint8_t> pixels(data, data + std::size_t(stride) * height);
    cairo_surface_destroy(surface);
    return pixels;
}

// Made once and used for both devices. The constructor lets the main thread run after the casting
// service is made, so the receivers found by SampleDiscovery are in place before a view asks for
// them.
struct PlayerSetup {
    std::shared_ptr<PlayerVideoView> video = std::make_shared<PlayerVideoView>();
    std::shared_ptr<PlayerEngine> engine;
    std::shared_ptr<CastingService> casting;

    PlayerSetup()
    {
        engine = std::make_shared<PlayerEngine>(std::make_shared<QuietOptions>(), nullptr, nullptr,
                                                nullptr);
        video->SetEngine(engine);
        // Naming the member in the lambda would capture this. The local copy gives the function
        // its own share of the engine, so it works however long the casting service keeps it.
        auto keep = engine;
        casting = std::make_shared<CastingService>(
            std::make_shared<NoLogger>(), std::make_shared<ModeA>(),
            std::make_shared<SampleDiscovery>(), [keep] { return keep; });
        // The renderers arrive through the main thread.
        async::MainThread::Instance().RunPending();
        // The row length passed below is 1280 * 4 = 5120 bytes, which is the stride SamplePicture
        // gets for this width at four bytes a pixel.
        const int width = 1280, height = 720;
        const auto pixels = SamplePicture(width, height);
        video->PresentFrame(
            VideoFrame{pixels.data(), unsigned(width), unsigned(height), unsigned(width * 4), 1});
    }

    PlayerViewServices Services() const
    {
        PlayerViewServices services;
        services.Engine = engine;
        services.VideoView = video;
        services.Casting = casting;
        return services;
    }
};

// The landscape flag picks the fullscreen layout, and the safe area is given to the window by
// hand, with its top also pushing down the channel list behind the mini player.
struct Device {
    const char* name;
    ui::Size size;
    ui::EdgeInsets safeArea;
    bool landscape;
};

const Device kDevices[] = {
    {"phone", {390, 844}, {47, 0, 34, 0}, false},
    {"tablet", {1180, 820}, {24, 0, 20, 0}, true},
};

std::shared_ptr<ui::Window> MakeWindow(const Device& device)
{
    auto window = std::make_shared<ui::Window>(ui::Rect{{0, 0}, device.size});
    window->setBackgroundColor(ui::Color::black());
    window->setSafeAreaInsetsForRoot(device.safeArea);
    return window;
}

void Write(ui::Window& window, double scale, const std::filesystem::path& path)
{
    // Needed even after Settle, because the pickers screen adds a view later than that.
    window.layoutIfNeeded();
    render::Renderer renderer(window.bounds().size, scale);
    renderer.render(window);
    renderer.writePng(path.string());
    std::cout << path.string() << "\n";
}

// Lets animations and layout settle on the gallery's clock.
void Settle(ui::Window& window, base::ManualClock& clock, double seconds = 1.2)
{
    // Moves the clock in steps of 0.05 seconds and runs the work that has come due after each one,
    // so work that schedules more work gets its turn too; a single jump could leave the later part
    // undone. No real time is waited for.
    for (double t = 0; t < seconds; t += 0.05) {
        clock.Advance(base::TimeSpan::FromSeconds(0.05));
        ui::RunLoop::main().runDueWork();
        async::MainThread::Instance().RunPending();
    }
    window.layoutIfNeeded();
}

// A stream an hour and a half long, a third of the way through.
void ShowProgress(PlayerSliderView& slider, const char* elapsed, const char* length)
{
    // The three values are set separately and have to agree: 31:30 is 31.5 of 90 minutes, which is
    // 0.35.
    slider.TimeSlider().setValue(0.35f);
    slider.CurrentTimeLabel().setText(elapsed);
    slider.DurationLabel().setText(length);
}

// The window keeps the view, so a caller that needs no further change can ignore the result. The
// control bar is told that it is playing and can seek, as no stream is there to report it.
std::shared_ptr<FullscreenPlayerView> MakeFullscreen(ui::Window& window, const Device& device,
                                                     const PlayerSetup& setup)
{
    auto view = BasePlayerView::Make<FullscreenPlayerView>(setup.Services());
    view->setFrame(window.bounds());
    window.addSubview(view);
    if (device.landscape)
        view->LayoutForLandscape();
    else
        view->LayoutForPortrait();
    view->ControlBar().SetIsPlaying(true);
    view->ControlBar().SetSeekingEnabled(true);
    ShowProgress(view->ControlBar().SliderView(), "31:30", "1:30:00");
    return view;
}

} // namespace

void WritePlayerScreens(const std::filesystem::path& folder, double scale)
{
    std::filesystem::create_directories(folder);
    auto clock = std::make_shared<base::ManualClock>();
    // Set before PlayerSetup and the views, so that animations they start run on the clock that
    // Settle moves.
    ui::RunLoop::main().setClock(clock);
    PlayerSetup setup;
    for (const auto& device : kDevices) {
        const std::string suffix = std::string("-") + device.name + ".png";
        {
            auto window = MakeWindow(device);
            MakeFullscreen(*window, device, setup);
            Settle(*window, *clock, 0.5);
            Write(*window, scale, folder / ("player-fullscreen" + suffix));
        }
        {
            auto window = MakeWindow(device);
            MakeFullscreen(*window, device, setup)->SetIsLive(true);
            Settle(*window, *clock, 0.5);
            Write(*window, scale, folder / ("player-live" + suffix));
        }
        {
            auto window = MakeWindow(device);
            auto view = MakeFullscreen(*window, device, setup);
            view->ToggleCastPanel();
            Settle(*window, *clock, 0.5);
            // The sample panel takes the place of the real audio panel by lying over it. The frame
            // is read after Settle, once the layout has put that panel where it belongs, and the
            // sample is added last so that it is drawn on top.
            auto tracks = std::make_shared<SampleTracks>();
            tracks->setFrame(view->AudioTracksPanel().frame());
            BasePlayerView::RoundCorners(*tracks, 15, BasePlayerView::CornerRadius);
            view->addSubview(tracks);
            Write(*window, scale, folder / ("player-pickers" + suffix));
        }
        {
            // The name is one of those announced by SampleDiscovery. Connecting before the view is
            // made shows a player opened during a cast, and the Disconnect after writing keeps the
            // cast out of the mini player and the next device's screens.
            setup.casting->Connect("Living Room TV");
            auto window = MakeWindow(device);
            MakeFullscreen(*window, device, setup);
            Settle(*window, *clock, 0.5);
            Write(*window, scale, folder / ("player-casting" + suffix));
            setup.casting->Disconnect();
        }
        {
            auto window = MakeWindow(device);
            window->setBackgroundColor(ui::Color::rgba8(242, 242, 247));
            auto title = std::make_shared<ui::Label>();
            title->setText("Channels");
            title->setFont(ui::Font::systemFont(34, ui::FontWeight::Bold));
            title->setFrame({20, device.safeArea.top + 8, 300, 44});
            window->addSubview(title);
            // Rows are 54 high and 62 apart, leaving gaps of 8. On the phone the first starts at
            // 47 + 70 = 117 and the ninth ends at 667, inside the height of 844.
            for (int row = 0; row < 9; ++row) {
                auto cell = std::make_shared<ui::View>(ui::Rect{
                    16, device.safeArea.top + 70 + row * 62.0, device.size.width - 32, 54});
                cell->setBackgroundColor(ui::Color::white());
                cell->layer().setCornerRadius(12);
                auto name = std::make_shared<ui::Label>();
                name->setText("Channel " + std::to_string(row + 1));
                name->setFont(ui::Font::systemFont(17));
                name->setFrame({16, 15, 240, 24});
                cell->addSubview(name);
                window->addSubview(cell);
            }
            const double shorter = std::min(device.size.width, device.size.height);
            // Two thirds of the shorter side, but at most 500. The phone gives 390 - 130 = 260,
            // while the tablet's 820 would give about 547 and is cut to 500. The height follows at
            // 16:9.
            const double width = std::min(shorter - shorter / 3, 500.0);
            auto mini = BasePlayerView::Make<MiniPlayerView>(setup.Services());
            mini->setFrame({0, 0, width, width * 9 / 16});
            window->addSubview(mini);
            // Called once the player has its size and its parent, the two things a place in a
            // corner is worked out from; the zero origin set above is only a start.
            mini->SnapToCorner(8, false);
            mini->ControlStrip().SetIsPlaying(true);
            mini->ControlStrip().SetShowsSlider(true);
            ShowProgress(mini->ControlStrip().SliderView(), "31:30", "1:30:00");
            Settle(*window, *clock, 0.5);
            Write(*window, scale, folder / ("player-mini" + suffix));
        }
    }
    // Takes the manual clock off the shared run loop, so code that runs after this is not left on
    // a clock that nobody moves.
    ui::RunLoop::main().setClock(nullptr);
}

} // namespace tavlo::gallery
