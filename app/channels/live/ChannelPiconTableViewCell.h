#pragma once

#include "app/channels/CellItemBinding.h"
#include "app/channels/ChannelItemContent.h"
#include "platform/ui/lists/TableViewCell.h"

#include <memory>

namespace tavlo::channels {

class CachedImageView;

// A row that shows only a channel's logo, 6 points inside the row on every side: the channel
// column of the programme guide.
class ChannelPiconTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ChannelPiconTableViewCell";
    static constexpr double kInset = 6;

    ChannelPiconTableViewCell();

    // Shows the logo of `item` and follows its changes; ReadLiveRow(item) says what it shows.
    template <typename TItem> void SetItem(const std::shared_ptr<TItem>& item)
    {
        binding_.Bind<TItem>(item, [this](const TItem& shown) { Show(ReadLiveRow(shown)); });
    }
    void Show(const LiveRowContent& content);

    void prepareForReuse() override;
    void updateConstraints() override;

    CachedImageView& PiconView() const { return *picon_; }

private:
    std::shared_ptr<CachedImageView> picon_;
    CellItemBinding binding_;
    bool constraintsInstalled_ = false;
};

} // namespace tavlo::channels
