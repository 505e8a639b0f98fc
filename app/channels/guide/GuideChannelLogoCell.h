#pragma once

#include "core/viewmodels/items/ChannelItemViewModel.h"
#include "platform/ui/lists/TableViewCell.h"

#include <memory>
#include <string>

namespace tavlo::ui {
class ImageView;
class ImageLoader;
class Label;
} // namespace tavlo::ui

namespace tavlo::channels {

// One square row of the guide's channel column: the channel's logo inset 6 points on every
// side, over a tile with the channel's initials that shows while the logo loads and whenever
// there is none. Main thread only.
class GuideChannelLogoCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "GuideChannelLogoCell";
    static constexpr double kInset = 6;

    GuideChannelLogoCell();

    // Shows the channel; the loader (may be null) fetches its logo.
    void SetItem(const std::shared_ptr<viewmodels::ChannelItemViewModel>& item,
                 ui::ImageLoader* loader);
    const ui::Label& InitialsLabel() const { return *initials_; }
    const ui::ImageView& LogoView() const { return *logo_; }

    // The initials of a channel name: the first letters of its first two words ("BBC One"
    // gives "BO"), or its first two letters when it is one word; digits count as letters.
    static std::string Initials(const std::string& name);

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::View> tile_;
    std::shared_ptr<ui::Label> initials_;
    std::shared_ptr<ui::ImageView> logo_;
};

} // namespace tavlo::channels
