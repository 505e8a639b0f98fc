#pragma once

#include "app/channels/player/FrostedBackground.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"
#include "platform/ui/View.h"

#include <memory>

namespace tavlo::channels {

// The information band of the full-screen player: a dark frosted band across the bottom of the
// video with two rows of a value and a title (values on the leading side), a thin separator and
// a description of any length below it. The four row labels start hidden; the player screen
// shows each when it has something to show. The description is always visible.
class TavloPlayerInfoView : public ui::View {
public:
    static constexpr double kRowHeight = 46;
    static constexpr double kRowTop = 10;
    static constexpr double kSeparatorGap = 8;
    static constexpr double kSeparatorHeight = 2;
    static constexpr double kDescriptionGap = 16;
    static constexpr double kSideMargin = 16;
    static constexpr double kRowSpacing = 12;

    TavloPlayerInfoView();

    ui::Label& TitleLabel() const { return *title_; }
    ui::Label& SubtitleLabel() const { return *subtitle_; }
    ui::Label& FirstValueLabel() const { return *firstValue_; }
    ui::Label& SecondValueLabel() const { return *secondValue_; }
    ui::Label& DescriptionLabel() const { return *description_; }
    ui::StackView& Row() const { return *row_; }
    ui::View& Separator() const { return *separator_; }

private:
    void CreateViews();

    FrostedBackground background_;
    std::shared_ptr<ui::StackView> row_;
    std::shared_ptr<ui::StackView> titleColumn_;
    std::shared_ptr<ui::StackView> valueColumn_;
    std::shared_ptr<ui::View> separator_;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::Label> subtitle_;
    std::shared_ptr<ui::Label> firstValue_;
    std::shared_ptr<ui::Label> secondValue_;
    std::shared_ptr<ui::Label> description_;
};

} // namespace tavlo::channels
