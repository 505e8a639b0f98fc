#pragma once

#include "app/catalogue/detail/VodChannelActionsTableViewCell.h"
#include "app/catalogue/library/LibraryStyle.h"
#include "core/viewmodels/items/ProgressItemViewModel.h"
#include "platform/base/Subscription.h"
#include "platform/mvvm/ICommand.h"
#include "platform/mvvm/ObservableCollection.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace tavlo::catalogue {

class VodChannelLabelTableViewCell;
class VodChannelPosterTableViewCell;
class VodChannelCloseTableViewCell;
class VodChannelRelatedTableViewCell;
class VodChannelTitleTableViewCell;

// The rows of the film detail, one section each, top to bottom.
enum class VodChannelDetailSection {
    Close = 0,
    Title = 1,
    Poster = 2,
    Actions = 3,
    Description = 4,
    Related = 5
};

// The film detail's table: every section shows the first item of the bound collection (the
// film) in its own kind of row; the last lists the related films (no row without any). The eight
// commands are bound by the screen; the download state, progress and favourite flag are shown on
// the actions row as soon as they are set, without a reload. Main thread only.
class VodChannelDetailTableViewSource : public ui::TableViewDataSource,
                                        public ui::TableViewDelegate {
public:
    using Item = std::shared_ptr<viewmodels::ProgressItemViewModel>;
    using Items = mvvm::ObservableCollection<Item>;

    static constexpr int kSectionCount = 6;
    static constexpr double kCloseRowHeight = 60;
    static constexpr double kPosterRowHeight = 300;
    // The controls and their names under them.
    static constexpr double kActionsRowHeight = 80;

    VodChannelDetailTableViewSource(ui::TableView& table, LibraryStyle style);

    // The collection whose first item the rows show; a change reloads the table.
    void SetItems(std::shared_ptr<Items> items);
    // The related films; a change reloads their row. A tap on one runs RelatedCommand with it.
    void SetRelatedItems(std::shared_ptr<Items> items);
    // The title shown, and the facts line under it (the year); set by the screen's bindings.
    void SetTitleText(std::string title);
    void SetFactsText(std::string facts);

    std::map<VodChannelDetailSection, std::string> CellIdentifiers;

    std::shared_ptr<mvvm::ICommand> PosterCommand;
    std::shared_ptr<mvvm::ICommand> CloseCommand;
    std::shared_ptr<mvvm::ICommand> FirstActionCommand;
    std::shared_ptr<mvvm::ICommand> SecondActionCommand;
    std::shared_ptr<mvvm::ICommand> ThirdActionCommand;
    std::shared_ptr<mvvm::ICommand> DownloadCommand;
    std::shared_ptr<mvvm::ICommand> CancelDownloadCommand;
    std::shared_ptr<mvvm::ICommand> FavoriteCommand;
    std::shared_ptr<mvvm::ICommand> RelatedCommand;

    std::optional<std::int32_t> DownloadState() const { return downloadState_; }
    void SetDownloadState(std::optional<std::int32_t> state);
    double DownloadProgress() const { return downloadProgress_; }
    void SetDownloadProgress(double progress);
    bool IsFavorite() const { return isFavorite_; }
    void SetIsFavorite(bool favorite);

    // The actions row configured last, if it is still alive.
    std::shared_ptr<VodChannelActionsTableViewCell> ActionsCell() const
    {
        return actionsCell_.lock();
    }

    int numberOfSections(ui::TableView&) override { return kSectionCount; }
    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  ui::IndexPath indexPath) override;
    double heightForRow(ui::TableView&, ui::IndexPath indexPath) override;
    void willDisplayCell(ui::TableView&, ui::TableViewCell&, ui::IndexPath indexPath) override;
    void didEndDisplayingCell(ui::TableView&, ui::TableViewCell&, ui::IndexPath indexPath) override;

    void UpdateActionsCell(VodChannelActionsTableViewCell& cell) const;

private:
    static constexpr double kLabelInsets = 48;

    Item Film() const;
    // The title the screen was given, else the film's without the year at its end.
    std::string ShownTitle(const Item& item) const;
    double LabelWidth() const;
    void ConfigureCloseCell(VodChannelCloseTableViewCell& cell);
    void ConfigureTitleCell(VodChannelTitleTableViewCell& cell, const Item& item) const;
    void ConfigureRelatedCell(VodChannelRelatedTableViewCell& cell);

    void ConfigurePosterCell(VodChannelPosterTableViewCell& cell, const Item& item);
    void ConfigureActionsCell(const std::shared_ptr<VodChannelActionsTableViewCell>& cell);
    void ConfigureDescriptionCell(VodChannelLabelTableViewCell& cell, const Item& item) const;

    ui::TableView* table_;
    LibraryStyle style_;
    std::shared_ptr<Items> items_;
    base::Subscription itemsChanged_;
    std::shared_ptr<Items> relatedItems_;
    base::Subscription relatedChanged_;
    std::string titleText_;
    std::string factsText_;
    std::weak_ptr<VodChannelActionsTableViewCell> actionsCell_;
    std::optional<std::int32_t> downloadState_;
    double downloadProgress_ = 0;
    bool isFavorite_ = false;
};

} // namespace tavlo::catalogue
