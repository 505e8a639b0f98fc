#pragma once

#include "platform/ui/View.h"
#include "player/VideoFrame.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace tavlo::player {

class PlayerEngine;

// The one surface the application's video is drawn on. It is the frame sink of the engine's
// frame output: it keeps the newest picture the main thread takes and marks only its own
// rectangle for redrawing, so a window whose controls are hidden redraws the video rectangle
// and nothing else. A picture whose owner keeps it alive (the decoder's buffer on show) is drawn
// straight from the decoder's memory: the renderer's drawing is its one copy on the way to the
// screen. Other pictures are copied once into the view's own buffer. Several pictures arriving
// before the next redraw cost one drawing. The picture is drawn at the engine's aspect ratio and
// crop, centred, with black bars; the view paints every pixel of its bounds, so nothing under it
// is drawn. Whichever player view attached it last shows it. Main thread only.
class PlayerVideoView : public ui::View, public IFrameSink {
public:
    PlayerVideoView();
    ~PlayerVideoView() override;

    // The engine whose aspect ratio and crop texts shape the picture; held weakly. Without
    // one the picture keeps its own shape.
    void SetEngine(const std::shared_ptr<PlayerEngine>& engine) { engine_ = engine; }

    void PresentFrame(const VideoFrame& frame) override;
    // Drops the picture (playback stopped); the surface shows black.
    void ClearPicture();

    bool HasPicture() const { return picture_ != nullptr; }
    ui::Size PictureSize() const;
    std::uint64_t FramesPresented() const { return framesPresented_; }
    // Pictures the decoder displayed that never reached this view.
    std::uint64_t FramesSkipped() const { return framesSkipped_; }

    // Where a picture of `picture` pixels goes: the part of it shown (pixels) and where that
    // part lands in `bounds`. `aspectRatio` ("16:9") forces the displayed shape of the whole
    // picture; `crop` ("16:9") cuts the displayed shape down to that ratio about the centre.
    // Empty or unreadable texts leave the shape alone.
    struct Placement {
        ui::Rect source;
        ui::Rect destination;
    };
    static Placement Place(ui::Size picture, ui::Rect bounds, std::string_view aspectRatio,
                           std::string_view crop);
    // "16:9" as 16/9; none for anything else.
    static std::optional<double> ParseRatio(std::string_view text);

    // The current placement in this view's bounds (empty without a picture).
    Placement CurrentPlacement() const;

    void drawRect(cairo_t* cr, ui::Rect dirty) override;
    bool drawsContent() const override { return true; }

private:
    // A decoder buffer wrapped once for drawing; the decoder cycles through a few of them.
    struct SharedPicture {
        std::shared_ptr<const void> owner;
        const std::uint8_t* data = nullptr;
        cairo_surface_t* surface = nullptr;
    };
    static constexpr std::size_t kSharedPictures = 4;

    cairo_surface_t* ShareFrame(const VideoFrame& frame);
    cairo_surface_t* CopyFrame(const VideoFrame& frame);
    void ForgetSharedPictures();

    std::weak_ptr<PlayerEngine> engine_;
    // The picture on show: one of `shared_` or `copy_`.
    cairo_surface_t* picture_ = nullptr;
    std::vector<SharedPicture> shared_;
    cairo_surface_t* copy_ = nullptr;
    std::uint64_t framesPresented_ = 0;
    std::uint64_t framesSkipped_ = 0;
    std::uint64_t lastSequence_ = 0;
};

} // namespace tavlo::player
