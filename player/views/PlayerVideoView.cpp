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
    // drawRect paints the bars and the picture, every pixel once: no background under them.
    setOpaque(true);
    shared_.reserve(kSharedPictures);
}

PlayerVideoView::~PlayerVideoView()
{
    ForgetSharedPictures();
    if (copy_)
        cairo_surface_destroy(copy_);
}

void PlayerVideoView::PresentFrame(const VideoFrame& frame)
{
    if (!frame.Data || frame.Width == 0 || frame.Height == 0)
        return;
    cairo_surface_t* shown = frame.Owner ? ShareFrame(frame) : nullptr;
    picture_ = shown ? shown : CopyFrame(frame);
    if (lastSequence_ != 0 && frame.Sequence > lastSequence_ + 1)
        framesSkipped_ += frame.Sequence - lastSequence_ - 1;
    lastSequence_ = frame.Sequence;
    ++framesPresented_;
    setNeedsDisplay();
}

cairo_surface_t* PlayerVideoView::ShareFrame(const VideoFrame& frame)
{
    const int width = int(frame.Width), height = int(frame.Height);
    if (int(frame.Pitch) < cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width) ||
        frame.Pitch % 4 != 0)
        return nullptr;
    auto same = [&](const SharedPicture& picture) {
        return cairo_image_surface_get_width(picture.surface) == width &&
               cairo_image_surface_get_height(picture.surface) == height &&
               cairo_image_surface_get_stride(picture.surface) == int(frame.Pitch);
    };
    // Buffers of another format are gone from the decoder's ring: let them go here too.
    std::erase_if(shared_, [&](SharedPicture& picture) {
        if (same(picture))
            return false;
        cairo_surface_destroy(picture.surface);
        return true;
    });
    for (auto& picture : shared_) {
        if (picture.data == frame.Data) {
            picture.owner = frame.Owner;
            // The decoder wrote new pixels behind Cairo's back.
            cairo_surface_mark_dirty(picture.surface);
            return picture.surface;
        }
    }
    if (shared_.size() == kSharedPictures) {
        cairo_surface_destroy(shared_.front().surface);
        shared_.erase(shared_.begin());
    }
    // RV32 is B, G, R, X in memory: Cairo's RGB24 on a little-endian machine. Cairo only reads
    // from a source surface.
    auto* surface = cairo_image_surface_create_for_data(
        const_cast<std::uint8_t*>(frame.Data), CAIRO_FORMAT_RGB24, width, height, int(frame.Pitch));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    shared_.push_back({frame.Owner, frame.Data, surface});
    return surface;
}

cairo_surface_t* PlayerVideoView::CopyFrame(const VideoFrame& frame)
{
    if (!copy_ || cairo_image_surface_get_width(copy_) != int(frame.Width) ||
        cairo_image_surface_get_height(copy_) != int(frame.Height)) {
        if (copy_)
            cairo_surface_destroy(copy_);
        copy_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(frame.Width), int(frame.Height));
    }
    cairo_surface_flush(copy_);
    auto* target = cairo_image_surface_get_data(copy_);
    const auto stride = std::size_t(cairo_image_surface_get_stride(copy_));
    const auto rowBytes = std::size_t(frame.Width) * 4;
    if (stride == frame.Pitch) {
        std::memcpy(target, frame.Data, stride * frame.Height);
    } else {
        for (unsigned row = 0; row < frame.Height; ++row)
            std::memcpy(target + row * stride, frame.Data + std::size_t(row) * frame.Pitch,
                        std::min<std::size_t>(rowBytes, stride));
    }
    cairo_surface_mark_dirty(copy_);
    return copy_;
}

void PlayerVideoView::ForgetSharedPictures()
{
    for (auto& picture : shared_)
        cairo_surface_destroy(picture.surface);
    shared_.clear();
}

void PlayerVideoView::ClearPicture()
{
    if (!picture_)
        return;
    picture_ = nullptr;
    // The decoder's buffers go back to it (or away with it).
    ForgetSharedPictures();
    setNeedsDisplay();
}

ui::Size PlayerVideoView::PictureSize() const
{
    if (!picture_)
        return {};
    return {double(cairo_image_surface_get_width(picture_)),
            double(cairo_image_surface_get_height(picture_))};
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
    const ui::Rect area = bounds();
    const Placement placement = picture_ ? CurrentPlacement() : Placement{};
    const bool drawsPicture = !placement.destination.isEmpty() && !placement.source.isEmpty();
    const ui::Rect& picture = placement.destination;
    // The bars are what the picture leaves of the bounds. Both edges are decided by pixel
    // centres (no antialiasing), so bars and picture meet without a seam and no pixel is
    // painted twice.
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_rectangle(cr, area.minX(), area.minY(), area.width(), area.height());
    if (drawsPicture) {
        cairo_rectangle(cr, picture.minX(), picture.minY(), picture.width(), picture.height());
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_fill(cr);
    if (drawsPicture) {
        cairo_rectangle(cr, picture.minX(), picture.minY(), picture.width(), picture.height());
        cairo_clip(cr);
        cairo_translate(cr, picture.minX(), picture.minY());
        cairo_scale(cr, picture.width() / placement.source.width(),
                    picture.height() / placement.source.height());
        cairo_set_source_surface(cr, picture_, -placement.source.minX(), -placement.source.minY());
        // Bilinear keeps a full-HD picture affordable every frame; finer filters cost several
        // times as much for a difference nobody sees in motion. Unscaled, it is a plain copy.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        // Edge pixels sample past the picture when scaled: repeating the edge keeps them opaque
        // (nothing is drawn under this view, so a see-through edge would show stale pixels).
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_paint(cr);
    }
    cairo_restore(cr);
}

} // namespace tavlo::player
