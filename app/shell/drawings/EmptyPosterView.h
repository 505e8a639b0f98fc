#pragma once

#include "platform/ui/View.h"

#include <optional>
#include <string>

namespace tavlo::shell {

// Shows the placeholder poster with a text across it, fitted into the view's bounds. Without a
// text it shows the bare grey sheet. Main thread only.
class EmptyPosterView : public ui::View {
public:
    const std::optional<std::string>& PosterText() const { return posterText_; }
    // Always repaints, also when the text is the one shown already.
    void SetPosterText(std::optional<std::string> text);

    void drawRect(cairo_t* cr, ui::Rect dirty) override;
    bool drawsContent() const override { return true; }

private:
    std::optional<std::string> posterText_;
};

} // namespace tavlo::shell
