#pragma once

#include <memory>
#include <vector>

namespace tavlo::viewmodels {

class BaseEntityItemViewModel;
class ChannelItemViewModel;

// The items of one screen sorted by content kind: live channels, and the items of the two
// other kinds. A plain holder; the lists are filled by the screen that owns it.
class ContentKindLists {
public:
    using ChannelList = std::vector<std::shared_ptr<ChannelItemViewModel>>;
    using ItemList = std::vector<std::shared_ptr<BaseEntityItemViewModel>>;

    ContentKindLists() = default;

    ItemList& KindOneList() { return kindOneList_; }
    const ItemList& KindOneList() const { return kindOneList_; }
    ChannelList& KindZeroList() { return kindZeroList_; }
    const ChannelList& KindZeroList() const { return kindZeroList_; }
    ItemList& KindTwoList() { return kindTwoList_; }
    const ItemList& KindTwoList() const { return kindTwoList_; }

private:
    ItemList kindOneList_;
    ChannelList kindZeroList_;
    ItemList kindTwoList_;
};

} // namespace tavlo::viewmodels
