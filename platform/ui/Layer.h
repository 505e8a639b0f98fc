#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Path.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavlo::ui {

enum class CornerMask : unsigned {
    MinXMinY = 1,
    MaxXMinY = 2,
    MinXMaxY = 4,
    MaxXMaxY = 8,
    All = 15,
};

// The drawing attributes of a view that are not its content: corners, border, shadow, a mask
// and sublayers (gradients and shapes). Changing one asks the owning view to redraw.
class Layer {
public:
    virtual ~Layer() = default;

    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double r) { set(cornerRadius_, r); }
    unsigned maskedCorners() const { return maskedCorners_; }
    void setMaskedCorners(unsigned corners) { set(maskedCorners_, corners); }
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool m) { set(masksToBounds_, m); }
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double w) { set(borderWidth_, w); }
    Color borderColor() const { return borderColor_; }
    void setBorderColor(Color c) { set(borderColor_, c); }
    Color shadowColor() const { return shadowColor_; }
    void setShadowColor(Color c) { set(shadowColor_, c); }
    double shadowOpacity() const { return shadowOpacity_; }
    void setShadowOpacity(double o) { set(shadowOpacity_, o); }
    double shadowRadius() const { return shadowRadius_; }
    void setShadowRadius(double r) { set(shadowRadius_, r); }
    Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(Size s) { set(shadowOffset_, s); }
    const std::optional<Path>& shadowPath() const { return shadowPath_; }
    void setShadowPath(std::optional<Path> p);

    // Frame in the owner's bounds; sublayers only (a view's own layer follows the view).
    Rect frame() const { return frame_; }
    void setFrame(Rect r) { set(frame_, r); }
    double opacity() const { return opacity_; }
    void setOpacity(double o) { set(opacity_, o); }
    Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(Color c) { set(backgroundColor_, c); }

    // Draws the owning view with its subviews once into an image of its bounds and reuses the
    // image while nothing in them changes (moving the view keeps it). What lies outside the
    // bounds is not drawn; a shadow or a backdrop blur turns it off.
    bool shouldRasterize() const { return shouldRasterize_; }
    void setShouldRasterize(bool rasterize) { set(shouldRasterize_, rasterize); }

    // Only the opaque parts of the mask (in the owner's bounds) stay visible.
    const std::shared_ptr<Layer>& mask() const { return mask_; }
    void setMask(std::shared_ptr<Layer> mask);
    const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
    void addSublayer(std::shared_ptr<Layer> layer);
    void insertSublayer(std::shared_ptr<Layer> layer, std::size_t index);
    void removeFromSuperlayer();
    Layer* superlayer() const { return superlayer_; }

    // The path of corners that are rounded: the shape used for background, border and clip.
    Path outline(const Rect& bounds) const;

    // Called by the owner to learn about changes; set by View.
    void setChangeHandler(std::function<void()> handler) { onChange_ = std::move(handler); }

protected:
    void changed();
    template <typename T> void set(T& field, const T& value)
    {
        if (!(field == value)) {
            field = value;
            changed();
        }
    }

private:
    double cornerRadius_ = 0;
    unsigned maskedCorners_ = unsigned(CornerMask::All);
    bool masksToBounds_ = false;
    bool shouldRasterize_ = false;
    double borderWidth_ = 0;
    Color borderColor_ = Color::black();
    Color shadowColor_ = Color::black();
    double shadowOpacity_ = 0;
    double shadowRadius_ = 3;
    Size shadowOffset_ = {0, -3};
    std::optional<Path> shadowPath_;
    Rect frame_;
    double opacity_ = 1;
    Color backgroundColor_ = Color::clear();
    std::shared_ptr<Layer> mask_;
    std::vector<std::shared_ptr<Layer>> sublayers_;
    Layer* superlayer_ = nullptr;
    std::function<void()> onChange_;
};

// A linear gradient filling its frame.
class GradientLayer : public Layer {
public:
    const std::vector<Color>& colors() const { return colors_; }
    void setColors(std::vector<Color> c) { set(colors_, c); }
    // Stops 0...1, one per colour; empty spreads them evenly.
    const std::vector<double>& locations() const { return locations_; }
    void setLocations(std::vector<double> l) { set(locations_, l); }
    // Unit coordinates of the frame.
    Point startPoint() const { return startPoint_; }
    void setStartPoint(Point p) { set(startPoint_, p); }
    Point endPoint() const { return endPoint_; }
    void setEndPoint(Point p) { set(endPoint_, p); }

private:
    std::vector<Color> colors_;
    std::vector<double> locations_;
    Point startPoint_{0.5, 0};
    Point endPoint_{0.5, 1};
};

// A path filled and stroked, in the layer's frame coordinates.
class ShapeLayer : public Layer {
public:
    const Path& path() const { return path_; }
    void setPath(Path p)
    {
        path_ = std::move(p);
        changed();
    }
    std::optional<Color> fillColor() const { return fillColor_; }
    void setFillColor(std::optional<Color> c) { set(fillColor_, c); }
    std::optional<Color> strokeColor() const { return strokeColor_; }
    void setStrokeColor(std::optional<Color> c) { set(strokeColor_, c); }
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double w) { set(lineWidth_, w); }
    // Portion of the path stroked, 0...1 (progress rings).
    double strokeEnd() const { return strokeEnd_; }
    void setStrokeEnd(double e) { set(strokeEnd_, e); }

private:
    Path path_;
    std::optional<Color> fillColor_ = Color::black();
    std::optional<Color> strokeColor_;
    double lineWidth_ = 1;
    double strokeEnd_ = 1;
};

} // namespace tavlo::ui
