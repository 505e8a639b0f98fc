#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace tavlo::ui {

enum class ImageRenderingMode { Automatic, AlwaysOriginal, AlwaysTemplate };

// Shows an image placed by its content mode; template images take the tint colour.
class ImageView : public View {
public:
    ImageView() { setUserInteractionEnabled(false); }
    explicit ImageView(std::shared_ptr<Image> image);

    const std::shared_ptr<Image>& image() const { return image_; }
    void setImage(std::shared_ptr<Image> image);
    const std::shared_ptr<Image>& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(std::shared_ptr<Image> image);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    ImageRenderingMode renderingMode() const { return renderingMode_; }
    void setRenderingMode(ImageRenderingMode mode);

    // Where an image of `imageSize` lands inside `bounds` under `mode`.
    static Rect contentRect(ContentMode mode, Size imageSize, Rect bounds);

    Size intrinsicContentSize() const override;
    void drawRect(cairo_t* cr, Rect dirty) override;
    bool drawsContent() const override { return true; }
    void tintColorDidChange() override { setNeedsDisplay(); }

private:
    std::shared_ptr<Image> image_;
    std::shared_ptr<Image> highlightedImage_;
    bool highlighted_ = false;
    ImageRenderingMode renderingMode_ = ImageRenderingMode::Automatic;
};

// Draws `image` scaled into `rect`; with `tint`, only its alpha is used, filled with the tint.
void DrawImage(cairo_t* cr, const Image& image, const Rect& rect,
               const std::optional<Color>& tint = {});

} // namespace tavlo::ui
