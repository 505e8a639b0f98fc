#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace tavlo::ui {
class View;
}

namespace tavlo::render {

class RasterCache;

// Draws a view tree with Cairo into a premultiplied ARGB32 surface at a scale factor (pixels per
// point): its own, or pixels a window lends it. Only the rectangles the tree reports as damaged
// are redrawn, so an unchanged frame costs nothing, and what lies under an opaque view that
// covers the damage is not drawn at all (a playing video redraws only its own pixels). Views
// whose layer should rasterize are drawn from the image kept of them while their content is
// unchanged. Main thread only.
class Renderer {
public:
    Renderer(ui::Size pointSize, double scale);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // A new size or scale redraws everything on the next render. A new pixel size goes back to
    // the renderer's own surface.
    void resize(ui::Size pointSize, double scale);
    // Draws into 32-bit pixels someone else owns (a window's framebuffer, whose fourth byte the
    // screen ignores) instead of the renderer's own surface, so that what is drawn is what is
    // shown, without a copy. They must be `pixelWidth()` x `pixelHeight()` and stay valid until
    // the next call, a resize or the renderer's end; null goes back to an own surface. Either
    // way the next render redraws everything. Throws std::invalid_argument on a wrong size.
    void drawInto(std::uint8_t* pixels, int width, int height, int stride);
    bool drawsIntoLentPixels() const { return lent_ != nullptr; }
    // Lays out the tree, then redraws what it damaged (everything the first time). Answers the
    // redrawn rectangles in points, empty when nothing changed; valid until the next render.
    const std::vector<ui::Rect>& render(ui::View& root);
    // Redraws everything now.
    void renderAll(ui::View& root);
    void setClearColor(ui::Color color) { clearColor_ = color; }
    // Off: every view is drawn directly, kept images or not (to compare the two, or to find a
    // view whose changes do not reach its kept image).
    void setRasterizationEnabled(bool enabled) { rasterize_ = enabled; }

    ui::Size pointSize() const { return size_; }
    double scale() const { return scale_; }
    int pixelWidth() const;
    int pixelHeight() const;
    int stride() const;
    const std::uint8_t* data() const;
    // Premultiplied ARGB of one pixel.
    std::uint32_t pixelAt(int x, int y) const;
    std::shared_ptr<ui::Image> snapshot() const;
    // Throws std::runtime_error naming the path when it cannot be written.
    void writePng(const std::string& path) const;
    std::size_t lastDrawnViewCount() const { return drawn_; }
    // How many times a backdrop was blurred; a blur over an unchanged backdrop is kept.
    std::size_t blursComputed() const { return blursComputed_; }
    const RasterCache& rasterCache() const { return *rasters_; }
    cairo_surface_t* surface() const { return surface_; }

private:
    void draw(ui::View& root, const std::vector<ui::Rect>& rects);
    void drawView(cairo_t* cr, ui::View& view);
    // The view's own drawing and its subviews', in its bounds coordinates before the bounds
    // origin applies.
    void drawContent(cairo_t* cr, ui::View& view);
    // Only the subviews (of a view outside the clip whose subviews may reach into it, or of a
    // view that the covering view lies in, which also draws what it draws over its subviews).
    enum class OverSubviews { Skip, Draw };
    void drawSubviews(cairo_t* cr, ui::View& view, OverSubviews over);
    // Paints the kept image of the view, drawing it first when it is out of date; false when
    // the view cannot be kept as an image here.
    bool drawRasterized(cairo_t* cr, ui::View& view);
    void replaceSurface(cairo_surface_t* surface, std::uint8_t* lent);
    // The last view in drawing order that paints every pixel of `area` (surface points)
    // opaquely, with the views it lies in; null when none does.
    const ui::View* findCover(const ui::View& view, ui::Point origin, const ui::Rect& area);
    bool liesUnderCover(const ui::View& view) const;
    void drawBackdropBlur(cairo_t* cr, ui::View& view, double radius, ui::Color tint);
    // The blurred picture of the backdrop at (x, y, w, h) in surface pixels, blurred again only
    // when the backdrop or the radius changed since it was kept.
    cairo_surface_t* blurredBackdrop(int x, int y, int w, int h, double radius);
    // Adds the whole frame of every backdrop blur that the damage reaches to the damage.
    void widenDamageOverBlurs(const ui::View& view, ui::Point origin);

    ui::Size size_;
    double scale_;
    cairo_surface_t* surface_ = nullptr;
    std::uint8_t* lent_ = nullptr;
    bool fullRedraw_ = true;
    std::vector<ui::Rect> rects_;
    // While drawing: the covering view not reached yet, and the views it lies in.
    const ui::View* cover_ = nullptr;
    std::vector<const ui::View*> coverPath_;
    ui::Color clearColor_ = ui::Color::clear();
    std::size_t drawn_ = 0;
    bool rasterize_ = true;
    // Nesting of images being drawn, and whether one of them holds a backdrop blur.
    int rasterizing_ = 0;
    bool backdropInRaster_ = false;
    static constexpr std::size_t kRasterBudgetBytes = std::size_t(64) << 20;
    static constexpr int kLargestRaster = 16384;
    std::unique_ptr<RasterCache> rasters_;
    // The last few backdrops blurred, each with what it was blurred from.
    struct KeptBlur;
    static constexpr std::size_t kKeptBlurs = 4;
    std::vector<std::unique_ptr<KeptBlur>> blurs_;
    std::vector<std::uint8_t> backdrop_;
    std::uint64_t blurUses_ = 0;
    std::size_t blursComputed_ = 0;
};

// Draws `root` once into a new image at `scale`.
std::shared_ptr<ui::Image> RenderToImage(ui::View& root, double scale = 1);
// Writes premultiplied ARGB32 as PNG; throws std::runtime_error naming the path on failure.
void WritePng(const ui::Image& image, const std::string& path);

} // namespace tavlo::render
