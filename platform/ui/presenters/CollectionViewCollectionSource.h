/*
 * Feeds a collection view from a live collection without keeping a copy: counts, cells and
 * selections read items_ at the time of the call. A change travels from the subscription through
 * apply() and DispatchCollectionChange() to Updates, which calls the view. Only bind() sets the
 * view pointer and subscribes, so an object that was merely constructed answers data calls but
 * follows no changes. The collection is held by reference and must outlive the source's use of it.
 */
#pragma once

#include "platform/base/Subscription.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/presenters/CollectionChangeDispatch.h"

#include <functional>
#include <memory>
#include <string>

namespace tavlo::ui {

// One section of a collection view bound to an observable collection: changes become item
// updates (a reset reloads), cells are configured by `configure`, and a selected item reports
// itself. Keep it alive as long as the collection view shows it.
template <typename T>
class CollectionViewCollectionSource : public CollectionViewDataSource,
                                       public CollectionViewDelegate {
public:
    using Configure = std::function<void(CollectionViewCell&, const T&, IndexPath)>;

    CollectionViewCollectionSource(mvvm::ObservableCollection<T>& items, std::string cellIdentifier,
                                   Configure configure)
        : items_(items), identifier_(std::move(cellIdentifier)), configure_(std::move(configure))
    {}

    static std::shared_ptr<CollectionViewCollectionSource>
    bind(CollectionView& view, mvvm::ObservableCollection<T>& items, std::string cellIdentifier,
         Configure configure)
    {
        auto source = std::make_shared<CollectionViewCollectionSource>(
            items, std::move(cellIdentifier), std::move(configure));
        // Set before subscribing, because the handler ignores changes while view_ is null.
        source->view_ = &view;
        // A strong capture would let the handler keep the source alive; with a weak one, changes
        // after its release do nothing.
        std::weak_ptr<CollectionViewCollectionSource> weak = source;
        source->subscription_ = items.CollectionChanged().Subscribe([weak](const auto& args) {
            if (auto self = weak.lock(); self && self->view_)
                self->apply(args);
        });
        view.setDataSource(source);
        view.setDelegate(source);
        return source;
    }

    std::function<void(const T&, IndexPath)> onSelect;

    int numberOfItemsInSection(CollectionView&, int) override { return int(items_.Count()); }
    std::shared_ptr<CollectionViewCell> cellForItem(CollectionView& view, IndexPath p) override
    {
        auto cell = view.dequeueReusableCell(identifier_, p);
        if (configure_)
            configure_(*cell, items_[std::size_t(p.row)], p);
        return cell;
    }
    void didSelectItem(CollectionView&, IndexPath p) override
    {
        // Drops a selection past the end of a collection that has shrunk: with 3 items, row 3 is
        // ignored.
        if (onSelect && p.row < int(items_.Count()))
            onSelect(items_[std::size_t(p.row)], p);
    }

private:
    // Adapts the view to the method names that the DispatchCollectionChange template expects of
    // its list.
    struct Updates {
        CollectionView& view;
        void insert(const std::vector<IndexPath>& p) { view.insertItems(p); }
        void remove(const std::vector<IndexPath>& p) { view.deleteItems(p); }
        void reload(const std::vector<IndexPath>& p) { view.reloadItems(p); }
        void move(IndexPath from, IndexPath to) { view.moveItem(from, to); }
        void reloadAll() { view.reloadData(); }
    };
    void apply(const mvvm::CollectionChangedEventArgs<T>& args)
    {
        Updates updates{*view_};
        // Section is fixed at 0, so adding two items at index 3 inserts {0, 3} and {0, 4}.
        DispatchCollectionChange(args, 0, updates);
    }

    mvvm::ObservableCollection<T>& items_;
    std::string identifier_;
    Configure configure_;
    CollectionView* view_ = nullptr;
    base::Subscription subscription_;
};

} // namespace tavlo::ui
