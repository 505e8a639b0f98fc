#pragma once

#include "platform/ui/lists/CollectionReusableView.h"

#include <memory>

namespace tavlo::ui {

// One item of a collection: a content view for the item's views, with backgrounds for the
// normal and the selected state.
class CollectionViewCell : public CollectionReusableView {
public:
    CollectionViewCell();

    View& contentView() { return *contentView_; }
    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(std::shared_ptr<View> view);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);

    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    void updateBackgrounds();
    std::shared_ptr<View> contentView_;
    std::shared_ptr<View> backgroundView_;
    std::shared_ptr<View> selectedBackgroundView_;
    bool selected_ = false;
    bool highlighted_ = false;
};

} // namespace tavlo::ui
