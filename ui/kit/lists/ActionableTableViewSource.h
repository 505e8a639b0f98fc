#pragma once

#include "platform/base/Subscription.h"
#include "platform/mvvm/ICommand.h"
#include "platform/mvvm/TextProvider.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/presenters/TableViewCollectionSource.h"
#include "ui/kit/lists/DragCommands.h"
#include "ui/kit/lists/ListStateHelpers.h"
#include "ui/kit/lists/SourceItems.h"

#include <memory>
#include <string>

namespace tavlo::kit {

// A table source bound to a view model's items that adds what every list screen needs: a
// delete swipe and editing style and a second swipe action driven by commands, commands on
// dragging, and the empty-list message whenever the table has no rows. Items are looked up by
// row, so the swipe actions always reach the item shown in the row the user swiped, also after
// the list has changed.
template <typename T> class ActionableTableViewSource : public ui::TableViewCollectionSource<T> {
public:
    using Base = ui::TableViewCollectionSource<T>;
    using typename Base::Configure;
    static constexpr const char* kDeleteActionTextKey = "DeleteAction";
    static constexpr const char* kSecondaryActionTextKey = "SecondaryAction";

    ActionableTableViewSource(ui::TableView& table, mvvm::ObservableCollection<T>& items,
                              std::string cellIdentifier, Configure configure,
                              std::shared_ptr<const mvvm::TextProvider> texts = nullptr)
        : Base(items, std::move(cellIdentifier), std::move(configure)), table_(&table),
          items_(items), texts_(std::move(texts))
    {
        // The source owns the subscription, so `this` outlives every call.
        subscription_ = items.CollectionChanged().Subscribe(
            [this](const mvvm::CollectionChangedEventArgs<T>& change) { Apply(change); });
        ListStateHelpers::ShowEmptyState(table, texts_.get());
    }

    // Makes `source` the table's data source and delegate and returns it.
    template <typename Source>
    static std::shared_ptr<Source> Attach(ui::TableView& table, std::shared_ptr<Source> source)
    {
        table.setDataSource(source);
        table.setDelegate(source);
        return source;
    }

    std::shared_ptr<mvvm::ICommand> DeleteCommand;
    std::shared_ptr<mvvm::ICommand> SecondaryActionCommand;
    DragCommands Dragging;

    mvvm::ObservableCollection<T>& Items() const { return items_; }
    ui::TableView& Table() const { return *table_; }

    int numberOfRowsInSection(ui::TableView& table, int section) override
    {
        const int count = Base::numberOfRowsInSection(table, section);
        // The kept table, not the argument: the message belongs to the table this source fills.
        if (count == 0)
            ListStateHelpers::ShowEmptyState(*table_, texts_.get());
        else
            ListStateHelpers::HideEmptyState(*table_);
        return count;
    }

    bool canEditRow(ui::TableView& table, ui::IndexPath indexPath) override
    {
        return editingStyleForRow(table, indexPath) != ui::TableViewCellEditingStyle::None;
    }
    ui::TableViewCellEditingStyle editingStyleForRow(ui::TableView&,
                                                     ui::IndexPath indexPath) override
    {
        if (!DeleteCommand)
            return ui::TableViewCellEditingStyle::None;
        const auto item = ItemAtRow(items_, indexPath);
        return item && DeleteCommand->CanExecute(std::any(*item))
                   ? ui::TableViewCellEditingStyle::Delete
                   : ui::TableViewCellEditingStyle::None;
    }
    void commitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle style,
                            ui::IndexPath indexPath) override
    {
        if (style != ui::TableViewCellEditingStyle::Delete || !DeleteCommand)
            return;
        if (const auto item = ItemAtRow(items_, indexPath))
            DeleteCommand->Execute(std::any(*item));
    }
    std::optional<ui::SwipeActionsConfiguration>
    trailingSwipeActionsConfiguration(ui::TableView&, ui::IndexPath indexPath) override
    {
        return ui::SwipeActionsConfiguration{SwipeActions(indexPath), false};
    }

    // The row's swipe actions, delete first; empty when no command can run for the item. The
    // item is taken when the actions are built, so a list change while they show does not
    // redirect them to another item.
    std::vector<std::shared_ptr<ui::ContextualAction>> SwipeActions(ui::IndexPath indexPath) const
    {
        std::vector<std::shared_ptr<ui::ContextualAction>> actions;
        const auto item = ItemAtRow(items_, indexPath);
        if (!item)
            return actions;
        const std::any parameter(*item);
        if (DeleteCommand && DeleteCommand->CanExecute(parameter))
            actions.push_back(MakeAction(ui::ContextualActionStyle::Destructive,
                                         kDeleteActionTextKey, "Delete", DeleteCommand, parameter));
        if (SecondaryActionCommand && SecondaryActionCommand->CanExecute(parameter))
            actions.push_back(MakeAction(ui::ContextualActionStyle::Normal, kSecondaryActionTextKey,
                                         "More", SecondaryActionCommand, parameter));
        return actions;
    }

    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override
    {
        Dragging.WillBeginDragging(scrollView);
    }
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) override
    {
        Dragging.DidEndDragging(scrollView);
    }

private:
    std::shared_ptr<ui::ContextualAction> MakeAction(ui::ContextualActionStyle style,
                                                     const char* key, const char* fallback,
                                                     std::shared_ptr<mvvm::ICommand> command,
                                                     std::any parameter) const
    {
        std::string title = fallback;
        if (texts_) {
            if (auto text = texts_->TryGetText(std::nullopt, std::nullopt, key))
                title = *text;
        }
        return std::make_shared<ui::ContextualAction>(
            style, std::move(title),
            [command = std::move(command), parameter = std::move(parameter)](
                ui::ContextualAction&, ui::View&, ui::ContextualAction::CompletionHandler done) {
                command->Execute(parameter);
                done(true);
            });
    }

    struct Updates {
        ui::TableView& table;
        void insert(const std::vector<ui::IndexPath>& p) { table.insertRows(p); }
        void remove(const std::vector<ui::IndexPath>& p) { table.deleteRows(p); }
        void reload(const std::vector<ui::IndexPath>& p) { table.reloadRows(p); }
        void move(ui::IndexPath from, ui::IndexPath to) { table.moveRow(from, to); }
        void reloadAll() { table.reloadData(); }
    };
    void Apply(const mvvm::CollectionChangedEventArgs<T>& change)
    {
        Updates updates{*table_};
        ui::DispatchCollectionChange(change, 0, updates);
    }

    ui::TableView* table_;
    mvvm::ObservableCollection<T>& items_;
    std::shared_ptr<const mvvm::TextProvider> texts_;
    base::Subscription subscription_;
};

} // namespace tavlo::kit
