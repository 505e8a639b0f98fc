/*
 * Stacks a cell's views and keeps them at the cell's full size: the normal background lowest, the
 * selected background above it and the content on top. Selection and highlight are separate flags,
 * and both lead to updateBackgrounds, which shows or hides the selected background.
 */
#include "platform/ui/lists/CollectionViewCell.h"

namespace tavlo::ui {

CollectionViewCell::CollectionViewCell()
{
    // A scrolling list moves its cells without changing them: each cell is drawn once and its
    // image reused until something inside it changes.
    layer().setShouldRasterize(true);
    contentView_ = std::make_shared<View>();
    contentView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    contentView_->setLaidOutBySuperview(true);
    addSubview(contentView_);
}

void CollectionViewCell::setBackgroundView(std::shared_ptr<View> view)
{
    if (backgroundView_)
        backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_)
        insertSubview(backgroundView_, 0);
    setNeedsLayout();
}

void CollectionViewCell::setSelectedBackgroundView(std::shared_ptr<View> view)
{
    if (selectedBackgroundView_)
        selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    // Index 1 is just above the normal background, 0 the bottom when there is none. A normal
    // background set later goes in at 0 and pushes this one up, so either order of calls works.
    if (selectedBackgroundView_)
        insertSubview(selectedBackgroundView_, backgroundView_ ? 1 : 0);
    // A new view must match the current state at once.
    updateBackgrounds();
    setNeedsLayout();
}

void CollectionViewCell::updateBackgrounds()
{
    if (selectedBackgroundView_)
        selectedBackgroundView_->setHidden(!(selected_ || highlighted_));
}

void CollectionViewCell::setSelected(bool selected)
{
    selected_ = selected;
    updateBackgrounds();
}

void CollectionViewCell::setHighlighted(bool highlighted)
{
    highlighted_ = highlighted;
    updateBackgrounds();
}

void CollectionViewCell::prepareForReuse()
{
    // Clears the last item's state through the virtual setters, so overrides in subclasses take
    // part.
    setSelected(false);
    setHighlighted(false);
}

void CollectionViewCell::layoutSubviews()
{
    View::layoutSubviews();
    const Rect b = bounds();
    contentView_->setFrame(b);
    if (backgroundView_)
        backgroundView_->setFrame(b);
    if (selectedBackgroundView_)
        selectedBackgroundView_->setFrame(b);
}

} // namespace tavlo::ui
