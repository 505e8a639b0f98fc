#pragma once

#include "app/channels/ChannelScreenServices.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace tavlo::ui {
class Label;
}

namespace tavlo::channels {

// A plain grey poster with the title written across it, for films and series without artwork
// when the application brings no drawing of its own (ChannelScreenServices::MakeEmptyPoster).
class DrawnEmptyPosterView : public ui::View {
public:
    DrawnEmptyPosterView();

    void SetPosterText(const std::string& text);
    const std::string& PosterText() const;

    void layoutSubviews() override;

    // The installed drawing, or this one.
    static EmptyPoster Make();

private:
    std::shared_ptr<ui::Label> label_;
};

} // namespace tavlo::channels
