/*
 * Feeds a collection view from an observable collection and turns presses and drags into command
 * calls. Once Attach has made the source the view's data source and delegate, the view's own calls
 * drive it: counting items also switches the empty-list message, and building a cell also equips
 * it for long presses. Changes to the items arrive through the subscription and are passed to the
 * view as updates. The view and the items are held without ownership, so both must outlive their
 * use here.
 */
#pragma once

#include "platform/base/Subscription.h"
#include "platform/mvvm/ICommand.h"
#include "platform/mvvm/TextProvider.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/presenters/CollectionViewCollectionSource.h"
#include "ui/kit/lists/DragCommands.h"
#include "ui/kit/lists/FocusHandOver.h"
#include "ui/kit/lists/ItemLongPressRecognizer.h"
#include "ui/kit/lists/ListStateHelpers.h"
#include "ui/kit/lists/SourceItems.h"

#include <algorithm>
#include <memory>
#include <string>

namespace tavlo::kit {

// A collection source bound to a view model's items that adds commands on dragging, a
// long-press command with the pressed item, focus handling and the empty-list message.
template <typename T>
class ActionableEntityCollectionViewSource
    : public ui::CollectionViewCollectionSource<T>,
      public std::enable_shared_from_this<ActionableEntityCollectionViewSource<T>> {
public:
    using Base = ui::CollectionViewCollectionSource<T>;
    using typename Base::Configure;

    ActionableEntityCollectionViewSource(ui::CollectionView& view,
                                         mvvm::ObservableCollection<T>& items,
                                         std::string cellIdentifier, Configure configure,
                                         std::shared_ptr<const mvvm::TextProvider> texts = nullptr)
        : Base(items, std::move(cellIdentifier), std::move(configure)), view_(&view), items_(items),
          texts_(std::move(texts))
    {
        // The callback captures a bare `this`, so it must not run once the source is gone; keeping
        // the subscription as a member ties the two together.
        subscription_ = items.CollectionChanged().Subscribe(
            [this](const mvvm::CollectionChangedEventArgs<T>& change) { Apply(change); });
        // The message goes up before any count is known; the first non-zero count in
        // numberOfItemsInSection takes it down.
        ListStateHelpers::ShowEmptyState(view, texts_.get());
    }

    // Keeps the concrete type, so a subclass comes back without a cast. The shared ownership
    // matters too: AddLongPress relies on weak_from_this, which is empty for a source that no
    // shared_ptr owns, and presses would then do nothing.
    template <typename Source>
    static std::shared_ptr<Source> Attach(ui::CollectionView& view, std::shared_ptr<Source> source)
    {
        view.setDataSource(source);
        view.setDelegate(source);
        return source;
    }

    DragCommands Dragging;
    // Checked when a cell is built, so a cell built while this is null gets no recogniser until
    // the view asks for a cell again. Swapping one command for another works at once, because
    // LongPressed reads the field at press time.
    std::shared_ptr<mvvm::ICommand> LongPressCommand;
    bool AnimatesFocusChanges = true;

    mvvm::ObservableCollection<T>& Items() const { return items_; }
    ui::CollectionView& Collection() const { return *view_; }

    int numberOfItemsInSection(ui::CollectionView& view, int section) override
    {
        const int count = Base::numberOfItemsInSection(view, section);
        // The count query doubles as the switch for the message: going from 3 items to 0 shows it
        // at the next query, and going back to 1 hides it.
        if (count == 0)
            ListStateHelpers::ShowEmptyState(*view_, texts_.get());
        else
            ListStateHelpers::HideEmptyState(*view_);
        return count;
    }

    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view,
                                                        ui::IndexPath indexPath) override
    {
        auto cell = Base::cellForItem(view, indexPath);
        // Reused cells come back with the recogniser they were given earlier. Without the
        // HasLongPress check each reuse would add another, and one press would run the command
        // several times.
        if (cell && LongPressCommand && !HasLongPress(*cell))
            AddLongPress(*cell);
        return cell;
    }

    // Runs the long-press command for the item the cell shows now.
    void LongPressed(ui::CollectionViewCell& cell)
    {
        if (!LongPressCommand || !LongPressCommand->CanExecute())
            return;
        // The index path is looked up now rather than stored with the recogniser, since inserts,
        // removals and reuse may have changed it. A cell that has no index path is ignored.
        const auto indexPath = view_->indexPathForCell(cell);
        if (!indexPath)
            return;
        if (const auto item = ItemAtRow(items_, *indexPath))
            LongPressCommand->Execute(std::any(*item));
    }

    void DidUpdateFocus(std::optional<ui::IndexPath> previous, std::optional<ui::IndexPath> next)
    {
        // A missing index path or a cell that is not on screen becomes null, and that side is
        // skipped. If the old cell has scrolled away, only the new one changes.
        FocusHandOver::Apply(previous ? view_->cellForItem(*previous) : nullptr,
                             next ? view_->cellForItem(*next) : nullptr,
                             AnimatesFocusChanges ? FocusHandOver::Animation::Scale
                                                  : FocusHandOver::Animation::None);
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
    static bool HasLongPress(const ui::CollectionViewCell& cell)
    {
        const auto& recognizers = cell.gestureRecognizers();
        return std::any_of(recognizers.begin(), recognizers.end(), [](const auto& recognizer) {
            return dynamic_cast<const ItemLongPressRecognizer*>(recognizer.get()) != nullptr;
        });
    }
    void AddLongPress(ui::CollectionViewCell& cell)
    {
        // The recogniser lives on the cell and may outlive this source.
        std::weak_ptr<ActionableEntityCollectionViewSource> weakSelf = this->weak_from_this();
        auto recognizer = std::make_shared<ItemLongPressRecognizer>(
            [weakSelf](ui::GestureRecognizer& recognizer) {
                // Locking keeps the source alive for the whole call. Only the Began state counts,
                // so holding and then lifting the finger runs the command once.
                auto self = weakSelf.lock();
                auto* cell = dynamic_cast<ui::CollectionViewCell*>(recognizer.view());
                if (self && cell && recognizer.state() == ui::GestureRecognizerState::Began)
                    self->LongPressed(*cell);
            });
        cell.addGestureRecognizer(std::move(recognizer));
    }

    // Adapts the view to the operation names DispatchCollectionChange works with. There is no base
    // class, so these names are the contract.
    struct Updates {
        ui::CollectionView& view;
        void insert(const std::vector<ui::IndexPath>& p) { view.insertItems(p); }
        void remove(const std::vector<ui::IndexPath>& p) { view.deleteItems(p); }
        void reload(const std::vector<ui::IndexPath>& p) { view.reloadItems(p); }
        void move(ui::IndexPath from, ui::IndexPath to) { view.moveItem(from, to); }
        void reloadAll() { view.reloadData(); }
    };
    void Apply(const mvvm::CollectionChangedEventArgs<T>& change)
    {
        Updates updates{*view_};
        ui::DispatchCollectionChange(change, 0, updates);
    }

    ui::CollectionView* view_;
    mvvm::ObservableCollection<T>& items_;
    std::shared_ptr<const mvvm::TextProvider> texts_;
    // Declared last and therefore destroyed first, while the members its callback uses still
    // exist.
    base::Subscription subscription_;
};

} // namespace tavlo::kit
