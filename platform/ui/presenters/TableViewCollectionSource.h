#pragma once

#include "platform/base/Subscription.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/presenters/CollectionChangeDispatch.h"

#include <functional>
#include <memory>
#include <string>

namespace tavlo::ui {

// One section of a table bound to an observable collection: each change of the collection
// becomes the matching row update (a reset reloads), cells are configured by `configure`, and
// a selected row reports its item. Keep it alive as long as the table shows it.
template <typename T>
class TableViewCollectionSource : public TableViewDataSource, public TableViewDelegate {
public:
    using Configure = std::function<void(TableViewCell&, const T&, IndexPath)>;

    TableViewCollectionSource(mvvm::ObservableCollection<T>& items, std::string cellIdentifier,
                              Configure configure)
        : items_(items), identifier_(std::move(cellIdentifier)), configure_(std::move(configure))
    {}

    // Subscribes to the collection and becomes the table's data source and delegate.
    static std::shared_ptr<TableViewCollectionSource> bind(TableView& table,
                                                           mvvm::ObservableCollection<T>& items,
                                                           std::string cellIdentifier,
                                                           Configure configure)
    {
        auto source = std::make_shared<TableViewCollectionSource>(items, std::move(cellIdentifier),
                                                                  std::move(configure));
        source->table_ = &table;
        std::weak_ptr<TableViewCollectionSource> weak = source;
        source->subscription_ = items.CollectionChanged().Subscribe([weak](const auto& args) {
            if (auto self = weak.lock(); self && self->table_)
                self->apply(args);
        });
        table.setDataSource(source);
        table.setDelegate(source);
        return source;
    }

    std::function<void(const T&, IndexPath)> onSelect;

    int numberOfRowsInSection(TableView&, int) override { return int(items_.Count()); }
    std::shared_ptr<TableViewCell> cellForRow(TableView& table, IndexPath p) override
    {
        auto cell = table.dequeueReusableCell(identifier_, p);
        if (configure_)
            configure_(*cell, items_[std::size_t(p.row)], p);
        return cell;
    }
    void didSelectRow(TableView&, IndexPath p) override
    {
        if (onSelect && p.row < int(items_.Count()))
            onSelect(items_[std::size_t(p.row)], p);
    }

private:
    struct Updates {
        TableView& table;
        void insert(const std::vector<IndexPath>& p) { table.insertRows(p); }
        void remove(const std::vector<IndexPath>& p) { table.deleteRows(p); }
        void reload(const std::vector<IndexPath>& p) { table.reloadRows(p); }
        void move(IndexPath from, IndexPath to) { table.moveRow(from, to); }
        void reloadAll() { table.reloadData(); }
    };
    void apply(const mvvm::CollectionChangedEventArgs<T>& args)
    {
        Updates updates{*table_};
        DispatchCollectionChange(args, 0, updates);
    }

    mvvm::ObservableCollection<T>& items_;
    std::string identifier_;
    Configure configure_;
    TableView* table_ = nullptr;
    base::Subscription subscription_;
};

} // namespace tavlo::ui
