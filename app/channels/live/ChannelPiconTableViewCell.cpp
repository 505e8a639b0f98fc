/*
 * Lays out a guide row that is nothing but one logo view: the constructor builds it, a later
 * constraint pass pins it, Show hands it an address, and reuse drops both the item binding and the
 * image request.
 */
#include "app/channels/live/ChannelPiconTableViewCell.h"

#include "app/channels/images/CachedImageView.h"
#include "app/channels/images/PlaceholderImages.h"
#include "platform/ui/LayoutConstraint.h"

namespace tavlo::channels {

ChannelPiconTableViewCell::ChannelPiconTableViewCell()
{
    picon_ = std::make_shared<CachedImageView>();
    picon_->setTranslatesAutoresizingMaskIntoConstraints(false);
    picon_->setContentMode(ui::ContentMode::ScaleAspectFit);
    picon_->setUserInteractionEnabled(true);
    picon_->SetPlaceholder(PlaceholderImages::Picon());
    contentView().addSubview(picon_);
    setNeedsUpdateConstraints();
}

void ChannelPiconTableViewCell::updateConstraints()
{
    ui::TableViewCell::updateConstraints();
    // A constraint pass can run many times in a cell's life; without the flag each one would pin
    // the logo again.
    if (constraintsInstalled_)
        return;
    auto& content = contentView();
    // Trailing and bottom insets are negative because they count from the content's far edges: a
    // content view 60 points wide puts the logo from 6 to 54.
    ui::LayoutConstraint::activate({
        picon_->topAnchor().constraintEqualTo(content.topAnchor(), kInset),
        picon_->bottomAnchor().constraintEqualTo(content.bottomAnchor(), -kInset),
        picon_->leadingAnchor().constraintEqualTo(content.leadingAnchor(), kInset),
        picon_->trailingAnchor().constraintEqualTo(content.trailingAnchor(), -kInset),
    });
    constraintsInstalled_ = true;
}

void ChannelPiconTableViewCell::Show(const LiveRowContent& content)
{
    picon_->SetImageAddress(content.PiconAddress);
}

void ChannelPiconTableViewCell::prepareForReuse()
{
    ui::TableViewCell::prepareForReuse();
    binding_.Clear();
    picon_->Cancel();
}

} // namespace tavlo::channels
