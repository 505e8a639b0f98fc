#pragma once

#include "core/viewmodels/items/ChannelItemViewModel.h"
#include "platform/base/Event.h"
#include "platform/base/Subscription.h"
#include "platform/mvvm/ICommand.h"
#include "platform/mvvm/ObservableCollection.h"
#include "platform/ui/lists/TableView.h"

#include <memory>

namespace tavlo::ui {
class ImageLoader;
}

namespace tavlo::channels {

// The guide's channel column: one logo row per channel, in the order of the grid's rows. The
// column never shows an empty-list message (the grid beside it does). A tapped row runs the
// selection command with its channel item and is deselected again. Main thread only.
class EPGGridTableViewSource : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    using ChannelCollection =
        mvvm::ObservableCollection<std::shared_ptr<viewmodels::ChannelItemViewModel>>;

    // `loader` (may be null) fetches the channel logos.
    EPGGridTableViewSource(ui::TableView& view, std::shared_ptr<ui::ImageLoader> loader = nullptr);

    // Binds the channels shown (null: none); they must outlive the binding.
    void SetItems(ChannelCollection* channels);
    std::size_t Count() const { return channels_ ? channels_->Count() : 0; }

    // Executed with the chosen channel (a shared_ptr<ChannelItemViewModel>).
    std::shared_ptr<mvvm::ICommand> SelectionCommand;
    // The column as sender, raised once per scroll callback.
    base::Event<ui::TableView*> Scrolled;

    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& view,
                                                  ui::IndexPath indexPath) override;
    void didSelectRow(ui::TableView& view, ui::IndexPath indexPath) override;
    void scrollViewDidScroll(ui::ScrollView&) override;

private:
    ui::TableView* view_;
    std::shared_ptr<ui::ImageLoader> loader_;
    ChannelCollection* channels_ = nullptr;
    base::Subscription subscription_;
};

} // namespace tavlo::channels
