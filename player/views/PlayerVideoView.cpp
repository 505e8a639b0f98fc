#include "player/views/PlayerVideoView.h"

#include "player/PlayerEngine.h"

#include <cairo.h>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace tavlo::player {

PlayerVideoView::PlayerVideoView()
{
    setTranslatesAutoresizingMaskIntoConstraints(false);
    setBackgroundColor(ui::Color::black());
    setOpaque(true);
}

PlayerVideoView::~PlayerVideoView()
{
    if (surface_)
        cairo_surface_destroy(surface_);
}

void PlayerVideoView::PresentFrame(const VideoFrame& frame)
{
    if (!frame.Data || frame.Width == 0 || frame.Height == 0)
        return;
    if (!surface_ || cairo_image_surface_get_width(surface_) != int(frame.Width) ||
        cairo_image_surface_get_height(surface_) != int(frame.Height)) {
        if (surface_)
            cairo_surface_destroy(surface_);
        // RV32 is B, G, R, X in memory: Cairo's RGB24 on a little-endian machine.
        surface_ =
            cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(frame.Width), int(frame.Height));
    }
    cairo_surface_flush(surface_);
    auto* target = cairo_image_surface_get_data(surface_);
    const auto stride = std::size_t(cairo_image_surface_get_stride(surface_));
    const auto rowBytes = std::size_t(frame.Width) * 4;
    if (stride == frame.Pitch) {
        std::memcpy(target, frame.Data, stride * frame.Height);
    } else {
        for (unsigned row = 0; row < frame.Height; ++row)
            std::memcpy(target + row * stride, frame.Data + std::size_t(row) * frame.Pitch,
                        std::min<std::size_t>(rowBytes, stride));
    }
    cairo_surface_mark_dirty(surface_);
    if (lastSequence_ != 0 && frame.Sequence > lastSequence_ + 1)
        framesSkipped_ += frame.Sequence - lastSequence_ - 1;
    lastSequence_ = frame.Sequence;
    ++framesPresented_;
    setNeedsDisplay();
}

void PlayerVideoView::ClearPicture()
{
    if (!surface_)
        return;
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    setNeedsDisplay();
}

ui::Size PlayerVideoView::PictureSize() const
{
    if (!surface_)
        return {};
    return {double(cairo_image_surface_get_width(surface_)),
            double(cairo_image_surface_get_height(surface_))};
}

std::optional<double> PlayerVideoView::ParseRatio(std::string_view text)
{
    const auto colon = text.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    double width = 0, height = 0;
    const auto* begin = text.data();
    const auto first = std::from_chars(begin, begin + colon, width);
    const auto second = std::from_chars(begin + colon + 1, begin + text.size(), height);
    if (first.ec != std::errc() || first.ptr != begin + colon || second.ec != std::errc() ||
        second.ptr != begin + text.size() || !(width > 0) || !(height > 0))
        return std::nullopt;
    return width / height;
}

PlayerVideoView::Placement PlayerVideoView::Place(ui::Size picture, ui::Rect bounds,
                                                  std::string_view aspectRatio,
                                                  std::string_view crop)
{
    if (picture.width <= 0 || picture.height <= 0 || bounds.isEmpty())
        return {};
    ui::Rect source{{0, 0}, picture};
    // The shape the whole picture is shown in: forced, or its pixels taken as square.
    const double shape = ParseRatio(aspectRatio).value_or(picture.width / picture.height);
    double shown = shape;
    if (const auto cropRatio = ParseRatio(crop)) {
        if (*cropRatio < shape) {
            const double keep = picture.width * (*cropRatio / shape);
            source = {(picture.width - keep) / 2, 0, keep, picture.height};
        } else if (*cropRatio > shape) {
            const double keep = picture.height * (shape / *cropRatio);
            source = {0, (picture.height - keep) / 2, picture.width, keep};
        }
        shown = *cropRatio;
    }
    double width = bounds.width(), height = width / shown;
    if (height > bounds.height()) {
        height = bounds.height();
        width = height * shown;
    }
    return {source,
            {bounds.minX() + (bounds.width() - width) / 2,
             bounds.minY() + (bounds.height() - height) / 2, width, height}};
}

PlayerVideoView::Placement PlayerVideoView::CurrentPlacement() const
{
    std::string aspect, crop;
    if (auto engine = engine_.lock()) {
        aspect = engine->AspectRatio();
        crop = engine->CropGeometry();
    }
    return Place(PictureSize(), bounds(), aspect, crop);
}

void PlayerVideoView::drawRect(cairo_t* cr, ui::Rect)
{
    if (!surface_)
        return;
    const Placement placement = CurrentPlacement();
    if (placement.destination.isEmpty() || placement.source.isEmpty())
        return;
    cairo_save(cr);
    cairo_rectangle(cr, placement.destination.minX(), placement.destination.minY(),
                    placement.destination.width(), placement.destination.height());
    cairo_clip(cr);
    cairo_translate(cr, placement.destination.minX(), placement.destination.minY());
    cairo_scale(cr, placement.destination.width() / placement.source.width(),
                placement.destination.height() / placement.source.height());
    cairo_set_source_surface(cr, surface_, -placement.source.minX(), -placement.source.minY());
    // Bilinear keeps a full-HD picture affordable every frame; finer filters cost several
    // times as much for a difference nobody sees in motion.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint(cr);
    cairo_restore(cr);
}

} // namespace tavlo::player
