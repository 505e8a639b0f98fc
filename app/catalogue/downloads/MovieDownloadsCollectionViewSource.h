#pragma once

#include "app/catalogue/downloads/DownloadSections.h"
#include "app/catalogue/library/LibraryStyle.h"
#include "core/viewmodels/items/ProgressItemViewModel.h"
#include "platform/base/Subscription.h"
#include "platform/mvvm/ICommand.h"
#include "platform/mvvm/ObservableCollection.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/CollectionViewDataSource.h"
#include "platform/ui/lists/CollectionViewFlowLayout.h"

#include <memory>
#include <optional>
#include <vector>

namespace tavlo::catalogue {

// The film downloads grid: up to three sections by download state (under way, finished,
// ended), each with its title. In edit mode the user ticks films; a tick belongs to the film,
// not to its place, so it stays on the same film when a state change regroups the grid.
// Leaving edit mode clears the ticks. Main thread only.
class MovieDownloadsCollectionViewSource : public ui::CollectionViewDataSource,
                                           public ui::CollectionViewDelegateFlowLayout {
public:
    using Item = std::shared_ptr<viewmodels::ProgressItemViewModel>;
    using Items = mvvm::ObservableCollection<Item>;
    using Section = DownloadSections::Section<Item>;

    static constexpr const char* kCellIdentifier = "MovieDownload";
    static constexpr const char* kHeaderIdentifier = "MovieDownloadsHeader";
    static constexpr int kHeaderLabelTag = 666;
    static constexpr double kHeaderHeight = 44;

    MovieDownloadsCollectionViewSource(ui::CollectionView& view, LibraryStyle style);

    // The collection the grid shows; every change rebuilds the sections.
    void SetItems(Items* items);
    std::shared_ptr<mvvm::ICommand> SelectionCommand;

    bool IsEditing() const { return editing_; }
    // Leaving edit mode clears the ticks; the grid reloads.
    void SetEditing(bool editing);
    bool IsTicked(const Item& item) const;
    const std::vector<Item>& TickedItems() const { return ticked_; }

    const std::vector<Section>& Sections() const { return sections_; }
    Item ItemAt(ui::IndexPath indexPath) const;
    // Rebuilds the sections from the items, shows or hides the empty message, reloads.
    void Reload();

    int numberOfSections(ui::CollectionView&) override { return int(sections_.size()); }
    int numberOfItemsInSection(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view,
                                                        ui::IndexPath indexPath) override;
    std::shared_ptr<ui::CollectionReusableView>
    viewForSupplementaryElement(ui::CollectionView& view, const std::string& kind,
                                ui::IndexPath indexPath) override;
    void willDisplayCell(ui::CollectionView&, ui::CollectionViewCell& cell,
                         ui::IndexPath indexPath) override;
    void didEndDisplayingCell(ui::CollectionView&, ui::CollectionViewCell& cell,
                              ui::IndexPath indexPath) override;
    void didSelectItem(ui::CollectionView& view, ui::IndexPath indexPath) override;
    ui::Size referenceSizeForHeader(ui::CollectionView& view, ui::CollectionViewFlowLayout&,
                                    int section) override;

private:
    ui::CollectionView* view_;
    LibraryStyle style_;
    Items* items_ = nullptr;
    base::Subscription itemsChanged_;
    std::vector<Section> sections_;
    std::vector<Item> ticked_;
    bool editing_ = false;
};

} // namespace tavlo::catalogue
