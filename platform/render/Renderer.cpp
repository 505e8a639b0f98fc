/*
 * Draws a view tree onto a cairo image surface, repainting only what changed. render lays out the
 * tree, turns its damage into pixel rectangles, widens them over blurs and passes them to draw,
 * which clips to them and skips what an opaque view hides. drawView then recurses from back to
 * front through drawContent or drawSubviews, using kept images for rasterized views and kept blurs
 * for backdrops. The surface is either owned or wraps lent pixels, and replacing it forces a full
 * redraw. cover_, coverPath_ and the raster flags hold state for the drawing in progress.
 */
#include "platform/render/Renderer.h"

#include "platform/render/Blur.h"
#include "platform/render/RasterCache.h"
#include "platform/ui/Layer.h"
#include "platform/ui/View.h"
#include "platform/ui/VisualEffectView.h"

#include <cairo.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace tavlo::render {

using ui::Color;
using ui::Rect;

namespace {

void SetColor(cairo_t* cr, const Color& c, double alpha = 1)
{
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha * alpha);
}

cairo_matrix_t ToCairo(const ui::AffineTransform& t)
{
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    return m;
}

void DrawGradient(cairo_t* cr, const ui::GradientLayer& g)
{
    const Rect f = g.frame();
    if (g.colors().empty() || f.isEmpty())
        return;
    // The layer's start and end points are fractions of its frame: with the frame at x = 10, 200
    // wide, a start of 0.5 lies at 110.
    cairo_pattern_t* p = cairo_pattern_create_linear(
        f.minX() + g.startPoint().x * f.width(), f.minY() + g.startPoint().y * f.height(),
        f.minX() + g.endPoint().x * f.width(), f.minY() + g.endPoint().y * f.height());
    const auto& colors = g.colors();
    for (std::size_t i = 0; i < colors.size(); ++i) {
        // Colours without a location are spread evenly, so three lie at 0, 0.5 and 1. A single
        // colour gets 0, which avoids dividing by zero.
        const double at = i < g.locations().size()
                              ? g.locations()[i]
                              : (colors.size() == 1 ? 0.0 : double(i) / double(colors.size() - 1));
        cairo_pattern_add_color_stop_rgba(p, at, colors[i].red, colors[i].green, colors[i].blue,
                                          colors[i].alpha * g.opacity());
    }
    cairo_save(cr);
    cairo_translate(cr, f.minX(), f.minY());
    g.outline({0, 0, f.width(), f.height()}).addTo(cr);
    // The outline is built from the layer's corner, but the gradient's points are in the outer
    // coordinates, so the shift is undone before the pattern is set. Cairo keeps the path where it
    // was built.
    cairo_translate(cr, -f.minX(), -f.minY());
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(p);
}

void DrawShape(cairo_t* cr, const ui::ShapeLayer& s)
{
    cairo_save(cr);
    cairo_translate(cr, s.frame().minX(), s.frame().minY());
    if (s.fillColor()) {
        s.path().addTo(cr);
        SetColor(cr, *s.fillColor(), s.opacity());
        cairo_fill(cr);
    }
    if (s.strokeColor() && s.lineWidth() > 0 && s.strokeEnd() > 0) {
        // Filling consumed the path, so the stroke needs it again.
        s.path().addTo(cr);
        if (s.strokeEnd() < 1) {
            // A partial stroke: dash the path so only the first part shows.
            cairo_path_t* flat = cairo_copy_path_flat(cr);
            // Sums the flattened path's length; lx and ly are the last point, sx and sy the start
            // of the current subpath, which closing returns to.
            double length = 0, lx = 0, ly = 0, sx = 0, sy = 0;
            // The header's length counts the header itself and its points, so it steps to the next
            // element.
            for (int i = 0; i < flat->num_data; i += flat->data[i].header.length) {
                const auto& h = flat->data[i].header;
                if (h.type == CAIRO_PATH_MOVE_TO) {
                    lx = sx = flat->data[i + 1].point.x;
                    ly = sy = flat->data[i + 1].point.y;
                } else if (h.type == CAIRO_PATH_LINE_TO) {
                    length +=
                        std::hypot(flat->data[i + 1].point.x - lx, flat->data[i + 1].point.y - ly);
                    lx = flat->data[i + 1].point.x;
                    ly = flat->data[i + 1].point.y;
                } else if (h.type == CAIRO_PATH_CLOSE_PATH) {
                    length += std::hypot(sx - lx, sy - ly);
                    lx = sx;
                    ly = sy;
                }
            }
            cairo_path_destroy(flat);
            // One dash covers the visible part, and the gap is longer than the whole path, so no
            // second dash begins: a length of 100 with strokeEnd 0.25 gives 25 on and 101 off. The
            // restore at the end removes the dash again.
            const double dashes[2] = {length * s.strokeEnd(), length + 1};
            cairo_set_dash(cr, dashes, 2, 0);
        }
        cairo_set_line_width(cr, s.lineWidth());
        SetColor(cr, *s.strokeColor(), s.opacity());
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void DrawLayer(cairo_t* cr, const ui::Layer& layer)
{
    // Gradients and shapes are told apart by type first, as they draw themselves; a plain layer
    // draws its outline if it has a visible background. Sublayers follow, over their parent.
    if (auto* g = dynamic_cast<const ui::GradientLayer*>(&layer)) {
        DrawGradient(cr, *g);
    } else if (auto* s = dynamic_cast<const ui::ShapeLayer*>(&layer)) {
        DrawShape(cr, *s);
    } else if (!layer.backgroundColor().isClear()) {
        const Rect f = layer.frame();
        cairo_save(cr);
        cairo_translate(cr, f.minX(), f.minY());
        layer.outline({0, 0, f.width(), f.height()}).addTo(cr);
        SetColor(cr, layer.backgroundColor(), layer.opacity());
        cairo_fill(cr);
        cairo_restore(cr);
    }
    for (const auto& sub : layer.sublayers())
        DrawLayer(cr, *sub);
}

// Draws the shape into an image of its own, blurs that, and paints it at the shadow's offset.
void DrawShadow(cairo_t* cr, const ui::Layer& layer, const Rect& bounds, double scale)
{
    const double radius = std::max(0.0, layer.shadowRadius());
    // Room around the shape for the blur to spread. Bounds 100 wide with radius 4 at scale 2 give
    // a pad of 9 and an image (100 + 18) * 2 = 236 pixels wide.
    const double pad = radius * 2 + 1;
    const int w = int(std::ceil((bounds.width() + 2 * pad) * scale));
    const int h = int(std::ceil((bounds.height() + 2 * pad) * scale));
    // Beyond this size the shadow is left out altogether rather than drawn smaller.
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384)
        return;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* c = cairo_create(s);
    cairo_scale(c, scale, scale);
    cairo_translate(c, pad, pad);
    if (layer.shadowPath())
        layer.shadowPath()->addTo(c);
    else
        layer.outline(bounds).addTo(c);
    SetColor(c, layer.shadowColor(), layer.shadowOpacity());
    cairo_fill(c);
    cairo_destroy(c);
    // Cairo needs a flush before its pixels are touched directly and mark_dirty afterwards;
    // without them it may work with outdated contents.
    cairo_surface_flush(s);
    BoxBlur(cairo_image_surface_get_data(s), w, h, cairo_image_surface_get_stride(s),
            radius * scale);
    cairo_surface_mark_dirty(s);
    cairo_save(cr);
    // Taking off the pad undoes the shift inside the image, so the shape lands under the layer,
    // moved by the offset alone.
    cairo_translate(cr, layer.shadowOffset().width - pad, layer.shadowOffset().height - pad);
    // The image is already in device pixels, so the context's scale is cancelled.
    cairo_scale(cr, 1 / scale, 1 / scale);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(s);
}

} // namespace

// A blurred backdrop together with the unblurred pixels it was made from, which decide whether it
// can be used again. Owns its surface.
struct Renderer::KeptBlur {
    int x = 0, y = 0, w = 0, h = 0;
    double radius = 0;
    std::vector<std::uint8_t> backdrop;
    cairo_surface_t* blurred = nullptr;
    std::uint64_t lastUse = 0;

    ~KeptBlur()
    {
        if (blurred)
            cairo_surface_destroy(blurred);
    }
};

Renderer::Renderer(ui::Size pointSize, double scale)
    : size_(pointSize), scale_(scale), rasters_(std::make_unique<RasterCache>(kRasterBudgetBytes))
{
    // Checks the scale and makes the surface that the other methods read without testing for null.
    resize(pointSize, scale);
}

Renderer::~Renderer()
{
    if (surface_)
        cairo_surface_destroy(surface_);
}

void Renderer::resize(ui::Size pointSize, double scale)
{
    // Written as a negation so that NaN is refused too.
    if (!(scale > 0))
        throw std::invalid_argument(fmt::format("Renderer: scale {} is not positive", scale));
    // A partly covered pixel counts as a whole one: 101 points at scale 1.5 are 152 pixels. An
    // empty size still gets one pixel, as the surface must have some.
    const int w = std::max(1, int(std::ceil(pointSize.width * scale)));
    const int h = std::max(1, int(std::ceil(pointSize.height * scale)));
    // With the same pixels and scale the picture stays valid, so only the point size is noted and
    // no redraw is forced.
    if (surface_ && w == pixelWidth() && h == pixelHeight() && scale == scale_) {
        size_ = pointSize;
        return;
    }
    size_ = pointSize;
    scale_ = scale;
    // The surface still fits, but everything on it was drawn at another scale.
    if (surface_ && w == pixelWidth() && h == pixelHeight()) {
        fullRedraw_ = true;
        return;
    }
    auto* own = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(own) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(own);
        throw std::runtime_error(fmt::format("Renderer: cannot make a {}x{} surface", w, h));
    }
    // This also ends the use of lent pixels, which no longer fit; the caller has to lend new ones
    // through drawInto.
    replaceSurface(own, nullptr);
}

// Draws into the caller's memory from now on, or, given null, back into a surface of its own.
// Cairo does not copy the pixels, so they must stay valid until they are replaced or the renderer
// is destroyed.
void Renderer::drawInto(std::uint8_t* pixels, int width, int height, int stride)
{
    if (!pixels) {
        if (lent_)
            replaceSurface(
                cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth(), pixelHeight()),
                nullptr);
        return;
    }
    if (width != pixelWidth() || height != pixelHeight() ||
        stride < cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width))
        throw std::invalid_argument(
            fmt::format("Renderer: lent pixels are {}x{} (stride {}), the renderer is {}x{}", width,
                        height, stride, pixelWidth(), pixelHeight()));
    // The same buffer lent again changes nothing, so the full redraw that replaceSurface forces is
    // avoided and partial redraws go on.
    if (pixels == lent_ && stride == this->stride())
        return;
    auto* lent =
        cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, stride);
    if (cairo_surface_status(lent) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(lent);
        throw std::invalid_argument("Renderer: cannot draw into the lent pixels");
    }
    replaceSurface(lent, pixels);
}

// Takes over the reference to `surface`. Nothing is known of what the new one holds, hence the
// full redraw.
void Renderer::replaceSurface(cairo_surface_t* surface, std::uint8_t* lent)
{
    if (surface_)
        cairo_surface_destroy(surface_);
    surface_ = surface;
    lent_ = lent;
    fullRedraw_ = true;
}

int Renderer::pixelWidth() const
{
    return cairo_image_surface_get_width(surface_);
}

int Renderer::pixelHeight() const
{
    return cairo_image_surface_get_height(surface_);
}

int Renderer::stride() const
{
    return cairo_image_surface_get_stride(surface_);
}

const std::uint8_t* Renderer::data() const
{
    // Drawing that cairo still holds back must reach memory before the pixels are read.
    cairo_surface_flush(surface_);
    return cairo_image_surface_get_data(surface_);
}

std::uint32_t Renderer::pixelAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight())
        throw std::out_of_range(fmt::format("Renderer: pixel {},{} is outside", x, y));
    std::uint32_t v;
    // Copied bytewise, which avoids reading the byte buffer through a pointer of another type.
    std::memcpy(&v, data() + std::size_t(y) * stride() + std::size_t(x) * 4, 4);
    return v;
}

std::shared_ptr<ui::Image> Renderer::snapshot() const
{
    const int w = pixelWidth(), h = pixelHeight();
    std::vector<std::uint32_t> pixels(std::size_t(w) * h);
    const std::uint8_t* d = data();
    // Copied row by row, because the surface's stride may be wider than the packed rows of the
    // image.
    for (int y = 0; y < h; ++y)
        std::memcpy(pixels.data() + std::size_t(y) * w, d + std::size_t(y) * stride(),
                    std::size_t(w) * 4);
    return std::make_shared<ui::Image>(w, h, std::move(pixels), scale_);
}

void Renderer::writePng(const std::string& path) const
{
    cairo_surface_flush(surface_);
    if (cairo_surface_write_to_png(surface_, path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(fmt::format("Renderer: cannot write \"{}\"", path));
}

// Brings the surface up to date with the tree and answers the rectangles redrawn, in points. They
// are held in rects_, so the reference shows the next frame's rectangles after another call.
const std::vector<Rect>& Renderer::render(ui::View& root)
{
    // Comes before the damage is taken, so that changes made by the layout are drawn in this
    // frame.
    root.layoutIfNeeded();
    auto damage = root.takeDamage();
    if (fullRedraw_) {
        damage = {Rect{{0, 0}, size_}};
        fullRedraw_ = false;
    }
    const Rect screen{{0, 0}, size_};
    rects_.clear();
    for (const auto& r : damage) {
        const Rect clipped = r.intersection(screen).integral(scale_);
        if (!clipped.isEmpty())
            rects_.push_back(clipped);
    }
    if (!rects_.empty()) {
        const ui::PresentationState& p = root.presentation();
        // Starting from the negated origin puts the root at the surface's corner: a root at (30,
        // 40) ends up at (0, 0), as it does in draw.
        widenDamageOverBlurs(root, {-p.frame.origin.x, -p.frame.origin.y});
    }
    // Many small rects cost more in clipping than one that holds them all.
    if (rects_.size() > 16) {
        Rect all;
        for (const auto& r : rects_)
            all = all.unionWith(r);
        rects_.assign(1, all);
    }
    if (!rects_.empty())
        draw(root, rects_);
    else
        drawn_ = 0;
    // Runs even when nothing was drawn, so that the images of destroyed views do not linger while
    // the screen is still.
    rasters_->endFrame();
    return rects_;
}

void Renderer::renderAll(ui::View& root)
{
    fullRedraw_ = true;
    render(root);
}

void Renderer::draw(ui::View& root, const std::vector<Rect>& rects)
{
    drawn_ = 0;
    cairo_t* cr = cairo_create(surface_);
    cairo_scale(cr, scale_, scale_);
    // Grows to the box around all the rectangles. A cover must hold this whole box, which is
    // stricter than holding each rectangle.
    Rect area = rects.front();
    for (const auto& r : rects) {
        cairo_rectangle(cr, r.minX(), r.minY(), r.width(), r.height());
        area = area.unionWith(r);
    }
    cairo_clip(cr);
    // The root's own frame origin is where the window is; draw it at the surface's origin.
    const ui::PresentationState& p = root.presentation();
    // findCover appends to this list, so the last frame's path must go first.
    coverPath_.clear();
    cover_ = findCover(root, {-p.frame.origin.x, -p.frame.origin.y}, area);
    if (!cover_) {
        // SOURCE replaces the old pixels. With OVER, a translucent clear colour would let the
        // previous frame show through. If a cover exists it paints the whole area and no clearing
        // is needed.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        SetColor(cr, clearColor_);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    cairo_translate(cr, -p.frame.origin.x, -p.frame.origin.y);
    drawView(cr, root);
    cover_ = nullptr;
    cairo_destroy(cr);
    cairo_surface_flush(surface_);
}

// Finds the frontmost view that is sure to paint all of `area`, or null. On success coverPath_
// holds the views that contain it, outermost first, without the cover itself.
const ui::View* Renderer::findCover(const ui::View& view, ui::Point origin, const Rect& area)
{
    const ui::PresentationState& p = view.presentation();
    const ui::Layer& layer = view.layer();
    // Whatever lies in a view drawn as a group, turned, or hidden is not known to cover.
    if (view.isHidden() || p.alpha < 1 || layer.mask() || !p.transform.isIdentity())
        return nullptr;
    const Rect frame{{origin.x + p.frame.origin.x, origin.y + p.frame.origin.y}, p.frame.size};
    const bool clipsSubviews = layer.masksToBounds();
    // Looks inside only where clipping cannot cut a covering subview short: either the view does
    // not clip, or its square-cornered frame holds the whole area.
    if (!clipsSubviews || (layer.cornerRadius() <= 0 && frame.contains(area))) {
        coverPath_.push_back(&view);
        // Where the subviews' coordinates begin on the surface: a frame at (10, 20) scrolled by
        // (0, 100) gives (10, -80), so a subview at y = 150 appears at 70.
        const ui::Point inner{frame.minX() - p.boundsOrigin.x, frame.minY() - p.boundsOrigin.y};
        const auto& subviews = view.subviews();
        // Subviews are drawn first to last, so the search from the back meets the topmost one
        // first.
        for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
            if (const ui::View* cover = findCover(**it, inner, area))
                return cover;
        // Popped only when no subview covers; on success the entry stays, which leaves the path
        // for drawView.
        coverPath_.pop_back();
    }
    // An opaque view promises to paint its bounds; round corners take that back.
    const bool paintsItsBounds =
        layer.cornerRadius() <= 0 &&
        (view.isOpaque() || (p.backgroundColor && p.backgroundColor->alpha >= 1));
    return paintsItsBounds && frame.contains(area) ? &view : nullptr;
}

// Meaningful only while cover_ is set. Until the cover is reached, a view met in drawing order
// either contains it, and is on the path, or is drawn beneath it.
bool Renderer::liesUnderCover(const ui::View& view) const
{
    return std::find(coverPath_.begin(), coverPath_.end(), &view) == coverPath_.end();
}

// Adds the whole frame of a blurring view to rects_ when the damage touches part of it. The walk
// follows the drawing order, so a rectangle added for one blur can reach a later one, which is
// then widened too.
void Renderer::widenDamageOverBlurs(const ui::View& view, ui::Point origin)
{
    const ui::PresentationState& p = view.presentation();
    if (view.isHidden() || p.alpha <= 0.001)
        return;
    const Rect frame{{origin.x + p.frame.origin.x, origin.y + p.frame.origin.y}, p.frame.size};
    // A blur reads every pixel under its view. Drawn again in part, it would read the rest from
    // its own earlier picture, so all of it is drawn over what lies under it now.
    if (auto* effect = dynamic_cast<const ui::VisualEffectView*>(&view);
        effect && effect->effect()) {
        const Rect whole = frame.intersection(Rect{{0, 0}, size_}).integral(scale_);
        const bool reached = std::any_of(rects_.begin(), rects_.end(),
                                         [&](const Rect& r) { return r.intersects(whole); });
        const bool held = std::any_of(rects_.begin(), rects_.end(),
                                      [&](const Rect& r) { return r.contains(whole); });
        // Nothing is added when a single rectangle already holds the blur.
        if (!whole.isEmpty() && reached && !held)
            rects_.push_back(whole);
    }
    const ui::Point inner{frame.minX() - p.boundsOrigin.x, frame.minY() - p.boundsOrigin.y};
    for (const auto& subview : view.subviews())
        widenDamageOverBlurs(*subview, inner);
}

// Answers the blurred pixels of a surface area given in device pixels, which must lie inside the
// surface. The result belongs to blurs_: the caller must not destroy it, and a later call may
// reuse its slot.
cairo_surface_t* Renderer::blurredBackdrop(int x, int y, int w, int h, double radius)
{
    // What lies under the view now, read from the surface.
    const std::size_t row = std::size_t(w) * 4;
    backdrop_.resize(row * std::size_t(h));
    cairo_surface_flush(surface_);
    const std::uint8_t* src = cairo_image_surface_get_data(surface_);
    for (int line = 0; line < h; ++line)
        std::memcpy(backdrop_.data() + std::size_t(line) * row,
                    src + std::size_t(y + line) * stride() + std::size_t(x) * 4, row);
    ++blurUses_;
    // The pixels themselves are compared, so any change under the view leads to a new blur. The
    // cheap fields come first and spare most of that work.
    for (auto& kept : blurs_)
        if (kept->x == x && kept->y == y && kept->w == w && kept->h == h &&
            kept->radius == radius && kept->backdrop == backdrop_) {
            kept->lastUse = blurUses_;
            return kept->blurred;
        }

    // Blurred anew, in place of the one used longest ago once enough are kept.
    KeptBlur* kept = nullptr;
    if (blurs_.size() < kKeptBlurs) {
        kept = blurs_.emplace_back(std::make_unique<KeptBlur>()).get();
    } else {
        kept = std::min_element(blurs_.begin(), blurs_.end(), [](const auto& a, const auto& b) {
                   return a->lastUse < b->lastUse;
               })->get();
    }
    // A reused slot keeps its surface when the size is the same; just the pixels are replaced.
    if (!kept->blurred || kept->w != w || kept->h != h) {
        if (kept->blurred)
            cairo_surface_destroy(kept->blurred);
        kept->blurred = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    }
    kept->x = x;
    kept->y = y;
    kept->w = w;
    kept->h = h;
    kept->radius = radius;
    // The unblurred copy is kept for the comparison above, as BoxBlur overwrites the pixels it
    // works on.
    kept->backdrop = backdrop_;
    kept->lastUse = blurUses_;
    cairo_surface_flush(kept->blurred);
    std::uint8_t* dst = cairo_image_surface_get_data(kept->blurred);
    const int ds = cairo_image_surface_get_stride(kept->blurred);
    // The backdrop's rows are packed while the surface has its own stride, so the rows are copied
    // one at a time.
    for (int line = 0; line < h; ++line)
        std::memcpy(dst + std::size_t(line) * ds, backdrop_.data() + std::size_t(line) * row, row);
    BoxBlur(dst, w, h, ds, radius);
    cairo_surface_mark_dirty(kept->blurred);
    ++blursComputed_;
    return kept->blurred;
}

void Renderer::drawBackdropBlur(cairo_t* cr, ui::View& view, double radius, Color tint)
{
    const Rect b{{0, 0}, view.presentation().frame.size};
    // The backdrop is what the surface holds under this view so far.
    double x[4] = {b.minX(), b.maxX(), b.minX(), b.maxX()};
    double y[4] = {b.minY(), b.minY(), b.maxY(), b.maxY()};
    double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
    // All four corners are taken to device pixels because the view may be turned; the box around
    // them covers it at any angle.
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr, &x[i], &y[i]);
        x0 = std::min(x0, x[i]);
        x1 = std::max(x1, x[i]);
        y0 = std::min(y0, y[i]);
        y1 = std::max(y1, y[i]);
    }
    // Kept within the surface, since blurredBackdrop reads memory at these positions: a left edge
    // at -3.2 becomes -4 and then 0.
    const int ix0 = std::max(0, int(std::floor(x0))), iy0 = std::max(0, int(std::floor(y0)));
    const int ix1 = std::min(pixelWidth(), int(std::ceil(x1)));
    const int iy1 = std::min(pixelHeight(), int(std::ceil(y1)));
    cairo_save(cr);
    // The clip is set while the view's coordinates still apply. Cairo keeps it in place when the
    // matrix is reset below.
    view.layer().outline(b).addTo(cr);
    cairo_clip(cr);
    if (ix1 > ix0 && iy1 > iy0) {
        cairo_surface_t* blurred = blurredBackdrop(ix0, iy0, ix1 - ix0, iy1 - iy0, radius * scale_);
        cairo_save(cr);
        // The blurred image is in device pixels already, so it is placed without any scale or
        // turn.
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, blurred, ix0, iy0);
        // Replaces the sharp pixels; blending would let them show through wherever the blurred
        // image is not opaque.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    SetColor(cr, tint);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Places a view, decides whether it can be skipped, and applies its alpha and mask. What it shows
// comes from drawRasterized, drawContent or, when its own drawing is not needed, drawSubviews.
void Renderer::drawView(cairo_t* cr, ui::View& view)
{
    const ui::PresentationState& p = view.presentation();
    if (view.isHidden() || p.alpha <= 0.001)
        return;
    // Under a view that covers the damage only the views it lies in matter, and of those only
    // what they draw over their subviews.
    bool drawsOwnContent = true;
    if (cover_) {
        // From the cover on everything is drawn normally, so the skipping ends here.
        if (&view == cover_)
            cover_ = nullptr;
        else if (liesUnderCover(view))
            return;
        else
            drawsOwnContent = false;
    }
    const ui::Layer& layer = view.layer();
    const double w = p.frame.size.width, h = p.frame.size.height;
    const Rect local{0, 0, w, h};

    cairo_save(cr);
    // Moves to the view's centre, so that the transform turns and scales around it, and then back
    // to the corner: at x = 10 with a width of 100 that is 60 and then -50.
    cairo_translate(cr, p.frame.origin.x + w / 2, p.frame.origin.y + h / 2);
    if (!p.transform.isIdentity()) {
        const cairo_matrix_t m = ToCairo(p.transform);
        cairo_transform(cr, &m);
    }
    cairo_translate(cr, -w / 2, -h / 2);

    // Skip what lies wholly outside the clip; children outside an unclipped parent still draw.
    double cx0, cy0, cx1, cy1;
    cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
    // Borders and shadows may reach into the clip although the bounds do not.
    double margin = layer.borderWidth();
    if (layer.shadowOpacity() > 0)
        margin += layer.shadowRadius() * 2 + std::abs(layer.shadowOffset().width) +
                  std::abs(layer.shadowOffset().height);
    const bool visible =
        local.insetBy(-margin, -margin).intersects({cx0, cy0, cx1 - cx0, cy1 - cy0});
    // A rasterized view draws nothing outside its bounds either.
    if (!visible && (layer.masksToBounds() || layer.shouldRasterize())) {
        cairo_restore(cr);
        return;
    }

    // Alpha and mask apply to the finished picture of the view and its subviews. Applied to the
    // parts one by one, overlapping subviews would show through each other.
    const bool group = p.alpha < 1 || layer.mask();
    if (group)
        cairo_push_group(cr);

    if (visible && drawsOwnContent) {
        ++drawn_;
        // When drawRasterized answers false it has painted nothing on this context, so drawing
        // directly afterwards cannot double the content.
        if (!layer.shouldRasterize() || !rasterize_ || !drawRasterized(cr, view))
            drawContent(cr, view);
    } else {
        // Used for a view outside the clip whose subviews may still reach in, and for one that
        // contains the cover.
        drawSubviews(cr, view, visible ? OverSubviews::Draw : OverSubviews::Skip);
    }

    if (group) {
        cairo_pattern_t* content = cairo_pop_group(cr);
        if (layer.mask()) {
            // Three groups are involved: the content just popped, one that collects the masked
            // result, and an inner one for the mask layer. Cairo uses the mask's alpha, so content
            // stays where the mask is opaque.
            cairo_push_group(cr);
            cairo_set_source(cr, content);
            cairo_push_group(cr);
            DrawLayer(cr, *layer.mask());
            cairo_pattern_t* mask = cairo_pop_group(cr);
            cairo_mask(cr, mask);
            cairo_pattern_destroy(mask);
            cairo_pattern_destroy(content);
            content = cairo_pop_group(cr);
        }
        cairo_set_source(cr, content);
        cairo_paint_with_alpha(cr, p.alpha);
        cairo_pattern_destroy(content);
    }
    cairo_restore(cr);
}

// The part of drawContent that remains when the view's own drawing is skipped; clipping and
// scrolling must be the same in both.
void Renderer::drawSubviews(cairo_t* cr, ui::View& view, OverSubviews over)
{
    const ui::PresentationState& p = view.presentation();
    cairo_save(cr);
    if (view.layer().masksToBounds()) {
        view.layer().outline({{0, 0}, p.frame.size}).addTo(cr);
        cairo_clip(cr);
    }
    // Shifted after the clip is set, so the content scrolls while the clip stays on the view's
    // bounds.
    cairo_translate(cr, -p.boundsOrigin.x, -p.boundsOrigin.y);
    for (const auto& sub : view.subviews())
        drawView(cr, *sub);
    if (over == OverSubviews::Draw)
        view.drawOverSubviews(cr);
    cairo_restore(cr);
}

// Paints from back to front: shadow, blurred backdrop, background, own content, sublayers,
// subviews, what the view draws over them, and the border. Expects the context at the view's
// corner, on the window or on an image being kept.
void Renderer::drawContent(cairo_t* cr, ui::View& view)
{
    const ui::PresentationState& p = view.presentation();
    const ui::Layer& layer = view.layer();
    const Rect local{{0, 0}, p.frame.size};
    // Comes before any clip to the bounds, which would cut the shadow away.
    if (layer.shadowOpacity() > 0)
        DrawShadow(cr, layer, local, scale_);
    if (auto* effect = dynamic_cast<ui::VisualEffectView*>(&view); effect && effect->effect()) {
        // The backdrop is on the window's surface, not in an image being kept.
        if (rasterizing_ > 0)
            backdropInRaster_ = true;
        else
            drawBackdropBlur(cr, view, effect->effect()->radius(), effect->effect()->tint());
    }
    if (p.backgroundColor && !p.backgroundColor->isClear()) {
        layer.outline(local).addTo(cr);
        SetColor(cr, *p.backgroundColor);
        cairo_fill(cr);
    }

    cairo_save(cr);
    if (layer.masksToBounds()) {
        layer.outline(local).addTo(cr);
        cairo_clip(cr);
    }
    cairo_translate(cr, -p.boundsOrigin.x, -p.boundsOrigin.y);
    if (view.drawsContent()) {
        cairo_save(cr);
        double x0, y0, x1, y1;
        // Read after the scroll shift, so drawRect is told the area to paint in the view's own
        // scrolled coordinates.
        cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
        view.drawRect(cr, Rect{x0, y0, x1 - x0, y1 - y0});
        cairo_restore(cr);
    }
    // Sublayers (gradients, shapes) lie over the view's own content and under its subviews.
    if (!layer.sublayers().empty()) {
        cairo_save(cr);
        // Undoes the scroll shift: sublayers stay fixed to the view's frame.
        cairo_translate(cr, p.boundsOrigin.x, p.boundsOrigin.y);
        for (const auto& sub : layer.sublayers())
            DrawLayer(cr, *sub);
        cairo_restore(cr);
    }
    for (const auto& sub : view.subviews())
        drawView(cr, *sub);
    view.drawOverSubviews(cr);
    cairo_restore(cr);

    // Drawn after the restore, so it lies over the subviews and is not clipped.
    if (layer.borderWidth() > 0) {
        const double bw = layer.borderWidth();
        ui::Layer inner;
        // A stroke lies half on either side of its line, so the outline is moved inwards by half
        // the width: a border of 4 on a radius of 10 follows a radius of 8 and stays inside the
        // bounds.
        inner.setCornerRadius(std::max(0.0, layer.cornerRadius() - bw / 2));
        inner.setMaskedCorners(layer.maskedCorners());
        inner.outline(local.insetBy(bw / 2, bw / 2)).addTo(cr);
        cairo_set_line_width(cr, bw);
        SetColor(cr, layer.borderColor());
        cairo_stroke(cr);
    }
}

// Draws the view from its kept image, making the image first if there is none that fits. Answers
// false, without having painted on `cr`, when the view has to be drawn directly.
bool Renderer::drawRasterized(cairo_t* cr, ui::View& view)
{
    const ui::Layer& layer = view.layer();
    // A shadow lies outside the bounds and a backdrop blur depends on what is under the view.
    if (layer.shadowOpacity() > 0 || dynamic_cast<ui::VisualEffectView*>(&view))
        return false;
    // Kept images are drawn unscaled and unrotated, on whole pixels.
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // Any turn, shear or additional scale sends the view to direct drawing; only a shift is
    // accepted.
    if (m.xy != 0 || m.yx != 0 || m.xx != scale_ || m.yy != scale_)
        return false;
    const ui::Size size = view.presentation().frame.size;
    const int w = int(std::ceil(size.width * scale_));
    const int h = int(std::ceil(size.height * scale_));
    if (w <= 0 || h <= 0 || w > kLargestRaster || h > kLargestRaster)
        return false;
    cairo_surface_t* image = rasters_->find(view, scale_);
    if (!image) {
        image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(image);
            return false;
        }
        // A fresh context starts at the image's corner, which is where drawContent expects the
        // view's bounds to begin.
        cairo_t* offscreen = cairo_create(image);
        cairo_scale(offscreen, scale_, scale_);
        const bool outermost = rasterizing_ == 0;
        // Reset for the outermost image alone. A nested rasterized view must not wipe out a
        // backdrop already noted, because the enclosing image would lack it too.
        if (outermost)
            backdropInRaster_ = false;
        ++rasterizing_;
        drawContent(offscreen, view);
        --rasterizing_;
        cairo_destroy(offscreen);
        // A blurred backdrop inside cannot be kept: the view is drawn directly instead.
        if (backdropInRaster_) {
            cairo_surface_destroy(image);
            return false;
        }
        cairo_surface_flush(image);
        // The cache takes over the reference, so the image is not destroyed here.
        image = rasters_->store(view, scale_, image);
    }
    // A view between pixels is drawn on the nearest one, as it would be filtered otherwise.
    cairo_save(cr);
    cairo_identity_matrix(cr);
    // x0 and y0 are the view's corner in device pixels: one at 10.4 is drawn at 10.
    cairo_set_source_surface(cr, image, std::round(m.x0), std::round(m.y0));
    cairo_paint(cr);
    cairo_restore(cr);
    return true;
}

std::shared_ptr<ui::Image> RenderToImage(ui::View& root, double scale)
{
    // Laid out here already, since the renderer's size is read from the bounds on the next line.
    root.layoutIfNeeded();
    Renderer renderer(root.bounds().size, scale);
    renderer.render(root);
    return renderer.snapshot();
}

void WritePng(const ui::Image& image, const std::string& path)
{
    // The surface wraps the image's packed pixels without a copy. Cairo asks for a writable
    // pointer, but writing a PNG only reads them.
    cairo_surface_t* s = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.pixels().data())),
        CAIRO_FORMAT_ARGB32, image.pixelWidth(), image.pixelHeight(), image.pixelWidth() * 4);
    const auto status = cairo_surface_write_to_png(s, path.c_str());
    // Released before the status is checked, so that the throw does not leak it.
    cairo_surface_destroy(s);
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(fmt::format("WritePng: cannot write \"{}\"", path));
}

} // namespace tavlo::render
