#pragma once

#include "core/viewmodels/items/ProgrammeRowViewModel.h"
#include "platform/base/Event.h"
#include "platform/base/Subscription.h"
#include "platform/mvvm/ICommand.h"
#include "platform/mvvm/ObservableCollection.h"
#include "platform/ui/lists/CollectionView.h"

#include <memory>
#include <string>
#include <vector>

namespace tavlo::mvvm {
class TextProvider;
}

namespace tavlo::channels {

// The programme grid's source: section s is programme row s of the guide, its items are that
// row's programmes. Any change of the rows reloads the grid. Every scroll of the grid is
// reported through Scrolled, which the guide screen follows with its ruler and channel column.
// Main thread only.
class EPGGridViewSource : public ui::CollectionViewDataSource, public ui::CollectionViewDelegate {
public:
    using RowCollection =
        mvvm::ObservableCollection<std::shared_ptr<viewmodels::ProgrammeRowViewModel>>;

    EPGGridViewSource(ui::CollectionView& view, std::string cellIdentifier,
                      std::shared_ptr<const mvvm::TextProvider> texts = nullptr);

    // Binds the rows shown (null: none); the source keeps a reference, so the rows must outlive
    // it or be unbound first.
    void SetItems(RowCollection* rows);
    // The bound rows, or null when none are bound.
    const std::vector<std::shared_ptr<viewmodels::ProgrammeRowViewModel>>* Rows() const;
    // The programme at an index path; null outside the rows.
    std::shared_ptr<viewmodels::ProgrammeItemViewModel> ItemAt(ui::IndexPath indexPath) const;
    // Rebinds every visible cell to its programme (the per-second refresh of the guide).
    void ReloadData();

    // Executed with the chosen programme (a shared_ptr<ProgrammeItemViewModel>).
    std::shared_ptr<mvvm::ICommand> SelectionCommand;
    // The grid as sender, raised once per scroll callback.
    base::Event<ui::CollectionView*> Scrolled;

    int numberOfSections(ui::CollectionView&) override;
    int numberOfItemsInSection(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view,
                                                        ui::IndexPath indexPath) override;
    void didSelectItem(ui::CollectionView& view, ui::IndexPath indexPath) override;
    void scrollViewDidScroll(ui::ScrollView&) override;

private:
    ui::CollectionView* view_;
    std::string cellIdentifier_;
    std::shared_ptr<const mvvm::TextProvider> texts_;
    RowCollection* rows_ = nullptr;
    base::Subscription subscription_;
};

} // namespace tavlo::channels
