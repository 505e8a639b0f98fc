/*
 * Keeps up to two images and draws one of them inside the view's bounds. The setters store a value
 * and request a redraw; replacing the main image can also invalidate the intrinsic size, which
 * comes from that image alone. At draw time drawRect() picks the image, contentRect() works out
 * where it lands, and DrawImage() maps its pixels there through a Cairo pattern, either in their
 * own colours or as a stencil for the tint.
 */
#include "platform/ui/ImageView.h"

#include <cairo.h>

#include <algorithm>

namespace tavlo::ui {

ImageView::ImageView(std::shared_ptr<Image> image) : ImageView()
{
    setImage(std::move(image));
    // The parameter was moved from above, so the member is tested instead. A null image leaves the
    // frame alone.
    if (image_)
        setFrame({{0, 0}, image_->size()});
}

void ImageView::setImage(std::shared_ptr<Image> image)
{
    if (image == image_)
        return;
    // Computed before the move below empties `image`. Sizes are compared after scaling, so
    // swapping a 200 pixel square at scale 2 for a 100 pixel one at scale 1 keeps the intrinsic
    // size.
    const bool resized = !image || !image_ || image->size() != image_->size();
    image_ = std::move(image);
    if (resized)
        invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void ImageView::setHighlightedImage(std::shared_ptr<Image> image)
{
    highlightedImage_ = std::move(image);
    setNeedsDisplay();
}

void ImageView::setHighlighted(bool highlighted)
{
    if (highlighted == highlighted_)
        return;
    highlighted_ = highlighted;
    setNeedsDisplay();
}

void ImageView::setRenderingMode(ImageRenderingMode mode)
{
    renderingMode_ = mode;
    setNeedsDisplay();
}

Size ImageView::intrinsicContentSize() const
{
    if (!image_)
        return {kNoIntrinsicMetric, kNoIntrinsicMetric};
    return image_->size();
}

Rect ImageView::contentRect(ContentMode mode, Size s, Rect b)
{
    // Guards the divisions below: an image without area has no aspect ratio.
    if (s.width <= 0 || s.height <= 0)
        return b;
    switch (mode) {
    case ContentMode::ScaleToFill:
        return b;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        const double sx = b.width() / s.width, sy = b.height() / s.height;
        // The smaller ratio keeps the whole image inside, the larger one covers the bounds. A
        // 200x100 image in 100x100 bounds at the origin has ratios 0.5 and 1: fit gives 100x50 at
        // y 25, fill gives 200x100 at x -50.
        const double k = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        const double w = s.width * k, h = s.height * k;
        return {b.midX() - w / 2, b.midY() - h / 2, w, h};
    }
    case ContentMode::Center:
        return {b.midX() - s.width / 2, b.midY() - s.height / 2, s.width, s.height};
    case ContentMode::Top:
        return {b.midX() - s.width / 2, b.minY(), s.width, s.height};
    case ContentMode::Bottom:
        return {b.midX() - s.width / 2, b.maxY() - s.height, s.width, s.height};
    case ContentMode::Left:
        return {b.minX(), b.midY() - s.height / 2, s.width, s.height};
    case ContentMode::Right:
        return {b.maxX() - s.width, b.midY() - s.height / 2, s.width, s.height};
    }
    return b;
}

void DrawImage(cairo_t* cr, const Image& image, const Rect& rect, const std::optional<Color>& tint)
{
    if (image.pixelWidth() == 0 || image.pixelHeight() == 0 || rect.isEmpty())
        return;
    // Cairo wraps the image's own pixels without copying them, so they must outlive the surface.
    // The const_cast satisfies the signature; the surface serves here as a source and is not drawn
    // into.
    cairo_surface_t* s = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.pixels().data())),
        CAIRO_FORMAT_ARGB32, image.pixelWidth(), image.pixelHeight(), image.pixelWidth() * 4);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(s);
    cairo_matrix_t m;
    // A pattern matrix maps user space to image pixels, the reverse of the drawing direction. The
    // translation added next applies before this scale: for a 200 pixel image in a rect 100 wide
    // at x 10, x = 60 becomes (60 - 10) * 2 = 100.
    cairo_matrix_init_scale(&m, image.pixelWidth() / rect.width(),
                            image.pixelHeight() / rect.height());
    cairo_matrix_translate(&m, -rect.minX(), -rect.minY());
    cairo_pattern_set_matrix(p, &m);
    cairo_pattern_set_filter(p, CAIRO_FILTER_GOOD);
    cairo_save(cr);
    // Painting and masking fill the whole clip region, so this confines them to the rect until
    // cairo_restore().
    cairo_rectangle(cr, rect.minX(), rect.minY(), rect.width(), rect.height());
    cairo_clip(cr);
    if (tint) {
        cairo_set_source_rgba(cr, tint->red, tint->green, tint->blue, tint->alpha);
        cairo_mask(cr, p);
    } else {
        cairo_set_source(cr, p);
        cairo_paint(cr);
    }
    cairo_restore(cr);
    cairo_pattern_destroy(p);
    cairo_surface_destroy(s);
}

void ImageView::drawRect(cairo_t* cr, Rect)
{
    const auto& image = highlighted_ && highlightedImage_ ? highlightedImage_ : image_;
    if (!image)
        return;
    const Rect target = contentRect(contentMode(), image->size(), bounds());
    std::optional<Color> tint;
    if (renderingMode_ == ImageRenderingMode::AlwaysTemplate)
        tint = tintColor();
    DrawImage(cr, *image, target, tint);
}

} // namespace tavlo::ui
