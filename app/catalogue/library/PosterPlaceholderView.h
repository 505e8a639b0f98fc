#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace tavlo::catalogue {

// The grey poster shown under a film's picture: the title, centred, on a soft gradient, so a
// film without a picture (or one still loading) still reads as a poster.
class PosterPlaceholderView : public ui::View {
public:
    PosterPlaceholderView();

    std::string PosterText() const;
    void SetPosterText(std::string text);

    void layoutSubviews() override;
    void drawRect(cairo_t* cr, ui::Rect dirty) override;
    bool drawsContent() const override { return true; }

private:
    std::shared_ptr<ui::Label> label_;
};

} // namespace tavlo::catalogue
