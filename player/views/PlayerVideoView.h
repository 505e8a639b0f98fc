#pragma once

#include "platform/ui/View.h"
#include "player/VideoFrame.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

typedef struct _cairo_surface cairo_surface_t;

namespace tavlo::player {

class PlayerEngine;

// The one surface the application's video is drawn on. It is the frame sink of the engine's
// frame output: each picture the main thread takes is copied into the view's own buffer and
// only the view's rectangle is marked for redrawing, so a window whose controls are hidden
// redraws the video rectangle and nothing else. Several pictures arriving before the next
// redraw cost one copy each and one drawing. The picture is drawn at the engine's aspect ratio
// and crop, centred, with black bars. Whichever player view attached it last shows it.
// Main thread only.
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

    bool HasPicture() const { return surface_ != nullptr; }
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
    std::weak_ptr<PlayerEngine> engine_;
    cairo_surface_t* surface_ = nullptr;
    std::uint64_t framesPresented_ = 0;
    std::uint64_t framesSkipped_ = 0;
    std::uint64_t lastSequence_ = 0;
};

} // namespace tavlo::player
