#pragma once

#include "app/channels/CellItemBinding.h"
#include "app/channels/ChannelItemContent.h"
#include "ui/kit/cells/BaseMinimumHeightTableViewCell.h"

#include <memory>

namespace tavlo::ui {
class Label;
class StackView;
} // namespace tavlo::ui

namespace tavlo::channels {

class CachedImageView;

// A guide channel as a wide text row: the logo, a short top line in the tint colour (when the
// programme on now started), the channel's name, and two captions (the programme on now, and
// the next one with its start time). A missing line is hidden. For lists of guide channels
// wider than the guide's own logo column. Main thread only.
class EPGChannelTableViewCell : public kit::BaseMinimumHeightTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "EPGChannelTableViewCell";
    static constexpr double kMinimumHeight = 80;
    static constexpr double kPiconSide = 40;
    static constexpr double kPiconToText = 12;
    // The top line's least height.
    static constexpr double kTopLineHeight = 10;
    static constexpr double kTopLineToStack = 6;
    static constexpr double kStackSpacing = 4;

    EPGChannelTableViewCell();

    // Shows `item` and follows its changes; ReadLiveRow(item) says what it shows.
    template <typename TItem> void SetItem(const std::shared_ptr<TItem>& item)
    {
        binding_.Bind<TItem>(item, [this](const TItem& shown) { Show(ReadLiveRow(shown)); });
    }
    void Show(const LiveRowContent& content);

    void prepareForReuse() override;

    CachedImageView& PiconView() const { return *picon_; }
    ui::Label& TopLineLabel() const { return *topLine_; }
    ui::Label& ChannelTitleLabel() const { return *title_; }
    ui::Label& FirstCaptionLabel() const { return *firstCaption_; }
    ui::Label& SecondCaptionLabel() const { return *secondCaption_; }
    ui::StackView& OuterStack() const { return *outerStack_; }

protected:
    void InstallConstraints() override;

private:
    void CreateViews();
    void ApplyPalette();

    std::shared_ptr<CachedImageView> picon_;
    std::shared_ptr<ui::StackView> outerStack_;
    std::shared_ptr<ui::StackView> innerStack_;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::Label> firstCaption_;
    std::shared_ptr<ui::Label> secondCaption_;
    std::shared_ptr<ui::Label> topLine_;
    CellItemBinding binding_;
};

} // namespace tavlo::channels
