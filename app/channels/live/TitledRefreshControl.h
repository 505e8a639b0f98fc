#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/lists/RefreshControl.h"

#include <memory>
#include <string>

namespace tavlo::ui {
class Label;
}

namespace tavlo::channels {

// A refresh control with a line of text under its spinner ("Updating…", "Pull to refresh").
class TitledRefreshControl : public ui::RefreshControl {
public:
    TitledRefreshControl();

    // The text and its one attribute, the foreground colour.
    void SetAttributedTitle(std::string text, ui::Color color);
    const std::string& TitleText() const { return text_; }
    ui::Color TitleColor() const { return color_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> label_;
    std::string text_;
    ui::Color color_ = ui::Color::black();
};

} // namespace tavlo::channels
