/*
 * Builds the episode screen in two steps: loadView makes the table and, given a view model, the
 * source that feeds it; viewDidLoad then binds the commands and titles, pins the table and
 * installs the close button. After that the source follows changes of the item list on its own,
 * while the commands and the series title are read only once. Without a view model the table gets
 * no source and the bindings are skipped.
 */
#pragma once

#include "app/channels/ChannelScreenServices.h"
#include "app/channels/EdgeConstraints.h"
#include "app/channels/ViewModelAccess.h"
#include "app/channels/episodes/TvSerieChannelEpisodesViewSource.h"
#include "platform/ui/controllers/BarButtonItem.h"
#include "platform/ui/controllers/ViewController.h"

#include <memory>
#include <optional>
#include <string>

namespace tavlo::channels {

// The episodes of one series, a section per season, with a Close button. The view model offers
// `Items()` (shared episode items), `ItemSelectedCommand()` (open an episode), `SeriesTitle()`
// and `CloseCommand()`. Main thread only.
template <typename TViewModel>
class TvSerieChannelEpisodesViewController : public ui::ViewController {
public:
    using Item = ListItemOf<TViewModel>;
    using Source = TvSerieChannelEpisodesViewSource<typename Item::element_type>;

    explicit TvSerieChannelEpisodesViewController(std::shared_ptr<TViewModel> viewModel)
        : viewModel_(std::move(viewModel)),
          closeCommand_(std::make_shared<std::shared_ptr<mvvm::ICommand>>()),
          closeButton_(std::make_shared<ui::BarButtonItem>(
              ui::BarButtonSystemItem::Close, [command = closeCommand_](ui::BarButtonItem&) {
                  // The handler captures the shared holder and not `this`, so it stays valid if
                  // the button outlives the controller.
                  kit::ExecuteIfPossible(*command, {});
              }))
    {}

    const std::shared_ptr<TViewModel>& ViewModel() const { return viewModel_; }

    void loadView() override
    {
        ui::ViewController::loadView();
        table_ = std::make_shared<ui::TableView>(ui::TableViewStyle::Plain);
        table_->setTranslatesAutoresizingMaskIntoConstraints(false);
        table_->rowHeight = ui::TableView::kAutomaticDimension;
        table_->template registerCell<TvSerieChannelEpisodeTableViewCell>(
            TvSerieChannelEpisodeTableViewCell::kReuseIdentifier);
        if (const auto& palette = ChannelScreenServices::Current().Palette)
            table_->setBackgroundColor(palette->BackgroundColor);
        if (viewModel_) {
            source_ = std::make_shared<Source>(*table_, viewModel_->Items());
            table_->setDataSource(source_);
            table_->setDelegate(source_);
        }
        view().addSubview(table_);
    }

    void viewDidLoad() override
    {
        ui::ViewController::viewDidLoad();
        CreateBindings();
        CreateConstraints();
        navigationItem().setRightBarButtonItem(closeButton_);
    }

    ui::TableView& TableView() const { return *table_; }
    // Needs loadView to have run with a view model; otherwise there is no source to refer to.
    Source& TableSource() const { return *source_; }
    ui::BarButtonItem& CloseButton() const { return *closeButton_; }

private:
    void CreateBindings()
    {
        if (!viewModel_)
            return;
        const std::optional<std::string> title = viewModel_->SeriesTitle();
        if (source_) {
            source_->SelectionCommand = viewModel_->ItemSelectedCommand();
            // The source hands this title to each row as it fills it, and setting it reloads
            // nothing, so rows filled earlier would keep the subtitle they have.
            source_->SeriesTitle = title;
        }
        if (title)
            setTitle(*title);
        *closeCommand_ = viewModel_->CloseCommand();
    }

    void CreateConstraints() { PinEdges(*table_, view()); }

    std::shared_ptr<TViewModel> viewModel_;
    // The button is made before the bindings; it runs whatever command is bound by then.
    std::shared_ptr<std::shared_ptr<mvvm::ICommand>> closeCommand_;
    std::shared_ptr<ui::BarButtonItem> closeButton_;
    std::shared_ptr<ui::TableView> table_;
    // Declared last so that this reference is released first: the source keeps a plain pointer to
    // table_ and a reference to the items that viewModel_ offers.
    std::shared_ptr<Source> source_;
};

} // namespace tavlo::channels
