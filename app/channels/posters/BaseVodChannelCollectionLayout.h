#pragma once

#include "platform/ui/lists/CollectionViewFlowLayout.h"

namespace tavlo::channels {

// The base of the poster layouts: fixes the default poster size.
class BaseVodChannelCollectionLayout : public ui::CollectionViewFlowLayout {
public:
    static constexpr ui::Size kDefaultItemSize{150, 200};

    void prepareLayout() override;

protected:
    // The subclass's settings, applied before the flow layout places the items.
    virtual void ApplySettings();
};

// Posters in one row that scrolls sideways, at the default size, with no spacing.
class VodChannelCollectionHorizontalLayout : public BaseVodChannelCollectionLayout {
protected:
    void ApplySettings() override;
};

} // namespace tavlo::channels
