#pragma once

#include "app/channels/CellItemBinding.h"
#include "app/channels/ChannelItemContent.h"
#include "app/channels/ChannelScreenServices.h"
#include "ui/kit/views/ResizableOnTouchCollectionViewCell.h"

#include <memory>

namespace tavlo::channels {

class CachedImageView;

// The poster of a film or series: the artwork when the item has one, otherwise the drawn empty
// poster with the title across it. Loads the artwork only while shown; a reused cell cancels
// the load of its previous poster. Shrinks a little while touched.
class VodChannelCollectionViewCell : public kit::ResizableOnTouchCollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "VodChannelCollectionViewCell";

    VodChannelCollectionViewCell();

    // Shows `item` and follows its changes; ReadPoster(item) says what it shows.
    template <typename TItem> void SetItem(const std::shared_ptr<TItem>& item)
    {
        binding_.Bind<TItem>(item, [this](const TItem& shown) { Show(ReadPoster(shown)); });
    }
    void Show(const PosterContent& content);

    void prepareForReuse() override;
    void updateConstraints() override;

    CachedImageView& PosterView() const { return *poster_; }
    ui::View& EmptyPosterView() const { return *emptyPoster_.View; }

private:
    void CreateViews();

    EmptyPoster emptyPoster_;
    std::shared_ptr<CachedImageView> poster_;
    CellItemBinding binding_;
    bool constraintsInstalled_ = false;
};

} // namespace tavlo::channels
