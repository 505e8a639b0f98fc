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

// The live channel row: the channel's logo, its name and, when the guide knows them, the
// programme on now and the next one with their start times. Without a programme on now the
// whole programme area is hidden. Used by every list of live channels; the zapping panel's cell
// extends it (its constructor runs after this one's, with views, colours and bindings made).
class LiveChannelTableViewCell : public kit::BaseMinimumHeightTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "LiveChannelTableViewCell";
    static constexpr double kMinimumHeight = 80;
    static constexpr double kPiconSide = 40;
    static constexpr double kTimeColumnWidth = 35;

    LiveChannelTableViewCell();

    // Shows `item` and follows its changes; ReadLiveRow(item) says what it shows.
    template <typename TItem> void SetItem(const std::shared_ptr<TItem>& item)
    {
        binding_.Bind<TItem>(item, [this](const TItem& shown) { Show(ReadLiveRow(shown)); });
    }
    void Show(const LiveRowContent& content);

    void prepareForReuse() override;

    CachedImageView& PiconView() const { return *picon_; }
    ui::Label& ChannelTitleLabel() const { return *channelTitle_; }
    ui::Label& NowTimeLabel() const { return *nowTime_; }
    ui::Label& NextTimeLabel() const { return *nextTime_; }
    ui::Label& NowTitleLabel() const { return *nowTitle_; }
    ui::Label& NextTitleLabel() const { return *nextTitle_; }
    ui::StackView& ProgrammeRow() const { return *programmeRow_; }
    ui::StackView& TimeColumn() const { return *timeColumn_; }

protected:
    void InstallConstraints() override;

private:
    void CreateViews();
    void ApplyPalette();

    std::shared_ptr<CachedImageView> picon_;
    std::shared_ptr<ui::StackView> infoStack_;
    std::shared_ptr<ui::StackView> programmeRow_;
    std::shared_ptr<ui::StackView> timeColumn_;
    std::shared_ptr<ui::StackView> titleColumn_;
    std::shared_ptr<ui::Label> channelTitle_;
    std::shared_ptr<ui::Label> nowTime_;
    std::shared_ptr<ui::Label> nextTime_;
    std::shared_ptr<ui::Label> nowTitle_;
    std::shared_ptr<ui::Label> nextTitle_;
    CellItemBinding binding_;
};

} // namespace tavlo::channels
