#pragma once

#include "platform/mvvm/ObservableCollection.h"
#include "platform/ui/lists/IndexPath.h"

#include <vector>

namespace tavlo::ui {

// The index paths of `count` items from `start` in `section`.
inline std::vector<IndexPath> IndexPathRange(std::ptrdiff_t start, std::size_t count, int section)
{
    std::vector<IndexPath> paths;
    paths.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        paths.push_back({section, int(start) + int(i)});
    return paths;
}

// Turns one change of an observable collection into a list's row or item updates of
// `section`: List has insert, remove, reload, move and reloadAll.
template <typename T, typename List>
void DispatchCollectionChange(const mvvm::CollectionChangedEventArgs<T>& args, int section,
                              List& list)
{
    using Action = mvvm::CollectionChangeAction;
    switch (args.Action) {
    case Action::Add:
        list.insert(IndexPathRange(args.NewStartingIndex, args.NewItems.size(), section));
        break;
    case Action::Remove:
        list.remove(IndexPathRange(args.OldStartingIndex, args.OldItems.size(), section));
        break;
    case Action::Replace:
        list.reload(IndexPathRange(args.NewStartingIndex, args.NewItems.size(), section));
        break;
    case Action::Move:
        list.move({section, int(args.OldStartingIndex)}, {section, int(args.NewStartingIndex)});
        break;
    case Action::Reset:
        list.reloadAll();
        break;
    }
}

} // namespace tavlo::ui
