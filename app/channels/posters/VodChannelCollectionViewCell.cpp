#include "app/channels/posters/VodChannelCollectionViewCell.h"

#include "app/channels/images/CachedImageView.h"
#include "app/channels/posters/DrawnEmptyPosterView.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutGuide.h"

namespace tavlo::channels {

VodChannelCollectionViewCell::VodChannelCollectionViewCell()
{
    CreateViews();
    setNeedsUpdateConstraints();
}

void VodChannelCollectionViewCell::CreateViews()
{
    emptyPoster_ = DrawnEmptyPosterView::Make();
    emptyPoster_.View->setTranslatesAutoresizingMaskIntoConstraints(false);
    poster_ = std::make_shared<CachedImageView>();
    poster_->setTranslatesAutoresizingMaskIntoConstraints(false);
    poster_->setContentMode(ui::ContentMode::ScaleAspectFit);
    // The drawn empty poster stays until the artwork has arrived, so a slow or failing load
    // never leaves an empty cell.
    std::weak_ptr<ui::View> empty = emptyPoster_.View;
    poster_->SetImageArrivedHandler([empty] {
        if (auto view = empty.lock())
            view->setHidden(true);
    });
    // The poster lies on top of the empty poster.
    contentView().addSubview(emptyPoster_.View);
    contentView().addSubview(poster_);
}

void VodChannelCollectionViewCell::updateConstraints()
{
    kit::ResizableOnTouchCollectionViewCell::updateConstraints();
    if (constraintsInstalled_)
        return;
    auto& guide = contentView().layoutMarginsGuide();
    auto& empty = *emptyPoster_.View;
    ui::LayoutConstraint::activate({
        empty.topAnchor().constraintEqualTo(guide.topAnchor()),
        empty.bottomAnchor().constraintEqualTo(guide.bottomAnchor()),
        empty.leadingAnchor().constraintEqualTo(guide.leadingAnchor()),
        empty.trailingAnchor().constraintEqualTo(guide.trailingAnchor()),
        poster_->topAnchor().constraintEqualTo(guide.topAnchor()),
        poster_->bottomAnchor().constraintEqualTo(guide.bottomAnchor()),
        poster_->leadingAnchor().constraintEqualTo(guide.leadingAnchor()),
        poster_->trailingAnchor().constraintEqualTo(guide.trailingAnchor()),
    });
    constraintsInstalled_ = true;
}

void VodChannelCollectionViewCell::Show(const PosterContent& content)
{
    if (emptyPoster_.SetPosterText)
        emptyPoster_.SetPosterText(content.Title.value_or(std::string()));
    poster_->setHidden(!content.HasImage);
    poster_->SetImageAddress(content.HasImage ? content.ImageAddress : std::nullopt);
    emptyPoster_.View->setHidden(poster_->ShowsImage());
}

void VodChannelCollectionViewCell::prepareForReuse()
{
    kit::ResizableOnTouchCollectionViewCell::prepareForReuse();
    binding_.Clear();
    poster_->Cancel();
}

} // namespace tavlo::channels
