#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

typedef struct _cairo_surface cairo_surface_t;

namespace tavlo::ui {
class View;
}

namespace tavlo::render {

// The drawings of views whose layer asks to be rasterized, each kept as a pixel image of the
// view's bounds and reused while the view's content version, size, bounds origin, background
// colour and the scale stay the same. Moving the view, or changing its alpha or transform, keeps
// its image. The images of views that are gone are dropped; beyond the byte budget the images
// used longest ago go first. Main thread only.
class RasterCache {
public:
    explicit RasterCache(std::size_t budgetBytes);
    ~RasterCache();
    RasterCache(const RasterCache&) = delete;
    RasterCache& operator=(const RasterCache&) = delete;

    // The image of `view` if it is still what the view would draw, else null.
    cairo_surface_t* find(const ui::View& view, double scale);
    // Keeps `surface` (taking its reference) as the image of `view` and answers it.
    cairo_surface_t* store(const ui::View& view, double scale, cairo_surface_t* surface);
    // Ends a frame: drops the images of destroyed views and trims to the budget.
    void endFrame();
    void clear();

    std::size_t imageCount() const { return entries_.size(); }
    std::size_t byteCount() const { return bytes_; }
    // Images drawn (misses) and reused (hits) since the cache was made.
    std::uint64_t drawnCount() const { return drawn_; }
    std::uint64_t reusedCount() const { return reused_; }

private:
    struct Entry {
        std::weak_ptr<const ui::View> view;
        cairo_surface_t* surface = nullptr;
        std::uint64_t version = 0;
        ui::Size size;
        ui::Point boundsOrigin;
        std::optional<ui::Color> background;
        double scale = 0;
        std::size_t bytes = 0;
        std::uint64_t lastUsed = 0;
    };
    static bool Matches(const Entry& entry, const ui::View& view, double scale);
    void erase(std::unordered_map<const ui::View*, Entry>::iterator it);

    std::unordered_map<const ui::View*, Entry> entries_;
    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::uint64_t frame_ = 0;
    std::uint64_t drawn_ = 0;
    std::uint64_t reused_ = 0;
};

} // namespace tavlo::render
