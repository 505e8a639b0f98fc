#include "platform/host/HostWindow.h"

#include "platform/async/MainThread.h"
#include "platform/render/Renderer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/text/Pasteboard.h"

#include <SDL.h>
#include <cairo.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <stdexcept>

namespace tavlo::host {

namespace {
constexpr std::int64_t kMouseTouch = -1;
constexpr std::int64_t kFingerBase = 1000;
constexpr double kWheelLine = 40;
constexpr int kFrameMilliseconds = 16;

std::string KeyName(SDL_Keycode key)
{
    const char* name = SDL_GetKeyName(key);
    return name ? name : "";
}

// Every open host window, so that one event loop serves them all (the external display is a
// second window).
std::vector<HostWindow*>& OpenWindows()
{
    static std::vector<HostWindow*> windows;
    return windows;
}

// The window an event belongs to; 0 for events of no window.
Uint32 EventWindowId(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_WINDOWEVENT:
        return e.window.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return e.button.windowID;
    case SDL_MOUSEMOTION:
        return e.motion.windowID;
    case SDL_MOUSEWHEEL:
        return e.wheel.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return e.key.windowID;
    case SDL_TEXTINPUT:
        return e.text.windowID;
    case SDL_TEXTEDITING:
        return e.edit.windowID;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        return e.tfinger.windowID;
    default:
        return 0;
    }
}

// SDL shows a window's pixels through an OpenGL texture when it can, and uploads the whole window
// on every update. Where the driver has a framebuffer of its own (X11's shared-memory image, the
// offscreen driver's memory) that costs a copy of every pixel per frame in this process (and a
// second pass on a software OpenGL), where the driver's own copies only the rectangles that
// changed. Use the driver's own there, unless the user's SDL_FRAMEBUFFER_ACCELERATION says
// otherwise (a hint from the environment wins over this default).
void PreferTheDriversFramebuffer()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "offscreen") == 0))
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
}

// Whether the renderer can draw straight into the window's pixels: 32 bits, the byte order of
// Cairo's ARGB32 (the fourth byte is ignored by the screen), the renderer's size, no locking.
bool CanDrawInto(const SDL_Surface& target, const render::Renderer& renderer)
{
    const Uint32 format = target.format->format;
    return (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) &&
           !SDL_MUSTLOCK(&target) && target.pixels && target.w == renderer.pixelWidth() &&
           target.h == renderer.pixelHeight();
}

// The one event type that wakes the loop, shared by every window.
Uint32 WakeEvent()
{
    static const Uint32 wake = SDL_RegisterEvents(1);
    return wake;
}

void ConnectClipboard()
{
    ui::Pasteboard::general().connect(
        []() -> std::optional<std::string> {
            if (!SDL_HasClipboardText())
                return std::nullopt;
            char* text = SDL_GetClipboardText();
            if (!text)
                return std::nullopt;
            std::string copy = text;
            SDL_free(text);
            return copy;
        },
        [](const std::string& text) { SDL_SetClipboardText(text.c_str()); });
}
} // namespace

struct HostWindow::Impl {
    SDL_Window* window = nullptr;
    Uint32 wakeEvent = 0;
    std::unique_ptr<render::Renderer> renderer;
    // Only while a frame from setVideoFrame lies under the views: they are composed over it
    // here and copied to the window. Otherwise the renderer draws into the window's pixels.
    cairo_surface_t* composed = nullptr;
    std::vector<SDL_Rect> updates;
    std::shared_ptr<ui::Image> video;
    ui::Rect videoRect;
    bool videoChanged = false;
    bool mouseDown = false;
    ui::Point mouse;
    bool fullRedraw = true;

    ~Impl()
    {
        if (composed)
            cairo_surface_destroy(composed);
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    ui::Size pointSize() const
    {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        return {double(w), double(h)};
    }

    double scale() const
    {
        int w = 0, h = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GetWindowSizeInPixels(window, &pw, &ph);
        return w > 0 && pw > 0 ? double(pw) / w : 1.0;
    }
};

HostWindow::HostWindow(HostOptions options) : impl_(std::make_unique<Impl>())
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(fmt::format("HostWindow: cannot start video: {}", SDL_GetError()));
    PreferTheDriversFramebuffer();
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (options.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (options.highDpi)
        flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    const int display = options.display < SDL_GetNumVideoDisplays() ? options.display : 0;
    impl_->window = SDL_CreateWindow(
        options.title.c_str(), int(SDL_WINDOWPOS_CENTERED_DISPLAY(display)),
        int(SDL_WINDOWPOS_CENTERED_DISPLAY(display)), options.width, options.height, flags);
    if (!impl_->window)
        throw std::runtime_error(
            fmt::format("HostWindow: cannot open \"{}\": {}", options.title, SDL_GetError()));
    impl_->wakeEvent = WakeEvent();
    const ui::Size size = impl_->pointSize();
    root_ = std::make_shared<ui::Window>(ui::Rect{{0, 0}, size});
    root_->setBackgroundColor(ui::Color::systemBackground());
    impl_->renderer = std::make_unique<render::Renderer>(size, impl_->scale());
    auto& open = OpenWindows();
    if (open.empty()) {
        SDL_StartTextInput();
        ConnectClipboard();
        // Posted work wakes the event wait of whichever window's loop runs; SDL_PushEvent is
        // safe from any thread. One hook serves every window, so it stays until the last goes.
        const Uint32 wake = impl_->wakeEvent;
        async::MainThread::Instance().SetWakeHook([wake] {
            SDL_Event e{};
            e.type = wake;
            SDL_PushEvent(&e);
        });
    }
    open.push_back(this);
    // The input method's candidate window goes beside the caret of the focused text view.
    root_->onTextInputChanged = [this](bool active) { textInputChanged(active); };
}

HostWindow::~HostWindow()
{
    auto& open = OpenWindows();
    std::erase(open, this);
    root_->onTextInputChanged = nullptr;
    if (open.empty()) {
        SDL_StopTextInput();
        ui::Pasteboard::general().connect(nullptr, nullptr);
        async::MainThread::Instance().SetWakeHook(nullptr);
    }
}

std::uint32_t HostWindow::windowId() const
{
    return SDL_GetWindowID(impl_->window);
}

void HostWindow::textInputChanged(bool active)
{
    if (!active)
        return;
    auto* focused = root_->firstResponder();
    if (!focused)
        return;
    const ui::Rect r = focused->frameInRoot();
    SDL_Rect rect{int(r.minX()), int(r.minY()), int(r.width()), int(r.height())};
    SDL_SetTextInputRect(&rect);
}

double HostWindow::scale() const
{
    return impl_->scale();
}

void HostWindow::quit()
{
    quitting_ = true;
    SDL_Event e{};
    e.type = impl_->wakeEvent;
    SDL_PushEvent(&e);
}

void HostWindow::run()
{
    quitting_ = false;
    while (!quitting_)
        runOnce(std::chrono::hours(1));
}

WakeReason HostWindow::runOnce(std::chrono::milliseconds maxWait)
{
    // Sleep in SDL's wait until input, a wake from posted work, or the next due timer; while
    // something animates, wake once a frame.
    auto& loop = ui::RunLoop::main();
    long long wait = maxWait.count();
    if (auto next = loop.secondsUntilNextWork())
        wait = std::min<long long>(wait, *next <= 0 ? kFrameMilliseconds
                                                    : (long long)std::ceil(*next * 1000));
    for (HostWindow* w : OpenWindows())
        if (w->impl_->fullRedraw || w->root_->hasDamage() || w->impl_->videoChanged)
            wait = 0;
    SDL_Event event;
    WakeReason reason = WakeReason::Timeout;
    const int timeout = int(std::clamp<long long>(wait, 0, 1 << 30));
    // Events go to the window they belong to; those of no window to this one.
    auto dispatch = [this](const SDL_Event& e) {
        const Uint32 id = EventWindowId(e);
        for (HostWindow* w : OpenWindows())
            if (id != 0 && w != this && w->windowId() == id)
                return w->handle(&e);
        handle(&e);
    };
    if (SDL_WaitEventTimeout(&event, timeout) != 0) {
        reason = WakeReason::Event;
        dispatch(event);
        while (SDL_PollEvent(&event))
            dispatch(event);
    }
    async::MainThread::Instance().RunPending();
    loop.runDueWork();
    for (HostWindow* w : OpenWindows())
        w->drawIfNeeded();
    return reason;
}

void HostWindow::handle(const void* raw)
{
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    const double now = ui::RunLoop::main().now();
    switch (e.type) {
    case SDL_QUIT:
        quitting_ = true;
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_RESIZED) {
            const ui::Size size = impl_->pointSize();
            root_->setFrame({{0, 0}, size});
            impl_->renderer->resize(size, impl_->scale());
            impl_->fullRedraw = true;
        } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
            impl_->fullRedraw = true;
        } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
            // With a second window open SDL sends no quit when the first one closes.
            if (onCloseRequested)
                onCloseRequested();
            else
                quitting_ = true;
        }
        break;
    case SDL_DISPLAYEVENT:
        if ((e.display.event == SDL_DISPLAYEVENT_CONNECTED ||
             e.display.event == SDL_DISPLAYEVENT_DISCONNECTED) &&
            onDisplaysChanged)
            onDisplaysChanged();
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_X1) {
            // The mouse's back button goes back, as the browser key does.
            ui::KeyEvent back;
            back.key = "BrowserBack";
            root_->sendKey(back);
            break;
        }
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
            impl_->mouseDown = true;
            impl_->mouse = {double(e.button.x), double(e.button.y)};
            root_->sendTouch(kMouseTouch, ui::TouchPhase::Began, impl_->mouse, now);
        }
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID)
            break;
        impl_->mouse = {double(e.motion.x), double(e.motion.y)};
        if (impl_->mouseDown)
            root_->sendTouch(kMouseTouch, ui::TouchPhase::Moved, impl_->mouse, now);
        else
            root_->sendPointerMoved(impl_->mouse);
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && impl_->mouseDown) {
            impl_->mouseDown = false;
            impl_->mouse = {double(e.button.x), double(e.button.y)};
            root_->sendTouch(kMouseTouch, ui::TouchPhase::Ended, impl_->mouse, now);
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const ui::Size size = impl_->pointSize();
        const ui::Point p{e.tfinger.x * size.width, e.tfinger.y * size.height};
        const auto phase = e.type == SDL_FINGERDOWN ? ui::TouchPhase::Began
                           : e.type == SDL_FINGERUP ? ui::TouchPhase::Ended
                                                    : ui::TouchPhase::Moved;
        root_->sendTouch(kFingerBase + std::int64_t(e.tfinger.fingerId), phase, p, now);
        break;
    }
    case SDL_MOUSEWHEEL: {
        double dx = e.wheel.preciseX, dy = e.wheel.preciseY;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
            dx = -dx;
            dy = -dy;
        }
        // Wheel up shows what is above: the offset goes down.
        root_->sendScroll(impl_->mouse, dx * kWheelLine, -dy * kWheelLine);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        ui::KeyEvent key;
        key.key = KeyName(e.key.keysym.sym);
        key.pressed = e.type == SDL_KEYDOWN;
        key.repeat = e.key.repeat != 0;
        key.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
        key.control = (e.key.keysym.mod & KMOD_CTRL) != 0;
        key.alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        root_->sendKey(key);
        break;
    }
    case SDL_TEXTINPUT:
        root_->sendText(e.text.text);
        break;
    case SDL_TEXTEDITING:
        // The composition in progress; SDL reports its cursor in characters.
        root_->sendMarkedText(e.edit.text, e.edit.start);
        break;
    default:
        break;
    }
}

void HostWindow::setVideoFrame(std::shared_ptr<ui::Image> frame, ui::Rect where)
{
    impl_->video = std::move(frame);
    impl_->videoRect = where;
    impl_->videoChanged = true;
}

void HostWindow::setNeedsFullRedraw()
{
    impl_->fullRedraw = true;
}

void HostWindow::drawIfNeeded()
{
    auto& renderer = *impl_->renderer;
    if (impl_->fullRedraw) {
        root_->setNeedsDisplay();
        renderer.resize(impl_->pointSize(), impl_->scale());
    }
    SDL_Surface* target = SDL_GetWindowSurface(impl_->window);
    if (!target)
        return;
    const bool direct = !impl_->video && CanDrawInto(*target, renderer);
    // The window's pixels hold what was drawn last time, so only the damage is drawn again, and
    // drawn once: there is no copy between the renderer and the window.
    if (direct)
        renderer.drawInto(static_cast<std::uint8_t*>(target->pixels), target->w, target->h,
                          target->pitch);
    else
        renderer.drawInto(nullptr, 0, 0, 0);
    const std::vector<ui::Rect>& drawn = renderer.render(*root_);
    const double s = renderer.scale();
    const ui::Rect everything{{0, 0}, renderer.pointSize()};
    const bool all = !direct && (impl_->fullRedraw || impl_->videoChanged);
    impl_->fullRedraw = false;
    impl_->videoChanged = false;
    const std::span<const ui::Rect> rects =
        all ? std::span<const ui::Rect>(&everything, 1) : std::span<const ui::Rect>(drawn);
    if (rects.empty())
        return;
    impl_->updates.clear();
    for (const auto& r : rects)
        impl_->updates.push_back({int(std::floor(r.minX() * s)), int(std::floor(r.minY() * s)),
                                  int(std::ceil(r.width() * s)), int(std::ceil(r.height() * s))});
    if (!direct && !compose(rects))
        return;
    SDL_UpdateWindowSurfaceRects(impl_->window, impl_->updates.data(), int(impl_->updates.size()));
    ++presented_;
}

bool HostWindow::compose(std::span<const ui::Rect> rects)
{
    // Compose video, then the views over it, in Cairo (premultiplied) before the copy.
    auto& renderer = *impl_->renderer;
    SDL_Surface* target = SDL_GetWindowSurface(impl_->window);
    const int w = renderer.pixelWidth(), h = renderer.pixelHeight();
    if (!impl_->composed || cairo_image_surface_get_width(impl_->composed) != w ||
        cairo_image_surface_get_height(impl_->composed) != h) {
        if (impl_->composed)
            cairo_surface_destroy(impl_->composed);
        impl_->composed = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    }
    cairo_t* cr = cairo_create(impl_->composed);
    const double s = renderer.scale();
    for (const auto& r : rects)
        cairo_rectangle(cr, r.minX() * s, r.minY() * s, r.width() * s, r.height() * s);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    if (impl_->video) {
        cairo_save(cr);
        cairo_scale(cr, s, s);
        ui::DrawImage(cr, *impl_->video, impl_->videoRect);
        cairo_restore(cr);
    }
    cairo_set_source_surface(cr, renderer.surface(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(impl_->composed);

    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        cairo_image_surface_get_data(impl_->composed), w, h, 32,
        cairo_image_surface_get_stride(impl_->composed), SDL_PIXELFORMAT_ARGB8888);
    if (!source)
        return false;
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    for (const auto& rect : impl_->updates) {
        SDL_Rect from = rect, to = rect;
        SDL_BlitSurface(source, &from, target, &to);
    }
    SDL_FreeSurface(source);
    return true;
}

void HostWindow::writeScreenshot(const std::string& path)
{
    SDL_Surface* target = SDL_GetWindowSurface(impl_->window);
    if (!target)
        throw std::runtime_error(
            fmt::format("HostWindow: no window surface for \"{}\": {}", path, SDL_GetError()));
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(target, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb)
        throw std::runtime_error(fmt::format("HostWindow: cannot read pixels for \"{}\"", path));
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, argb->w, argb->h);
    cairo_surface_flush(out);
    auto* dst = cairo_image_surface_get_data(out);
    const int ds = cairo_image_surface_get_stride(out);
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y)
        std::memcpy(dst + std::size_t(y) * ds,
                    static_cast<const Uint8*>(argb->pixels) + std::size_t(y) * argb->pitch,
                    std::size_t(argb->w) * 4);
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    cairo_surface_mark_dirty(out);
    const auto status = cairo_surface_write_to_png(out, path.c_str());
    cairo_surface_destroy(out);
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(fmt::format("HostWindow: cannot write \"{}\"", path));
}

} // namespace tavlo::host
