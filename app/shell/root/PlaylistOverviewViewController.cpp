/*
 * Shows the view model's rows in a two-line table and hands a tapped row back to it to open. The
 * screen keeps no rows of its own: the count and each cell are read from Rows() when the table
 * asks, so a "Rows" notification only has to trigger a reload.
 */
#include "app/shell/root/PlaylistOverviewViewController.h"

#include "platform/async/FireAndForget.h"

#include "platform/mvvm/WeakSubscription.h"
#include "platform/ui/Label.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewCell.h"

namespace tavlo::shell {

namespace {
constexpr const char* kCellIdentifier = "overview-row";
constexpr double kRowHeight = 60;
} // namespace

PlaylistOverviewViewController::PlaylistOverviewViewController(
    std::shared_ptr<PlaylistOverviewViewModel> viewModel,
    std::shared_ptr<const PaletteService> palette)
    : viewModel_(std::move(viewModel)), palette_(std::move(palette))
{
    // Read through the member, because the parameter was moved from and is now null.
    setTitle(viewModel_->Title());
}

void PlaylistOverviewViewController::viewDidLoad()
{
    ui::TableViewController::viewDidLoad();
    auto& table = tableView();
    table.rowHeight = kRowHeight;
    table.registerCell(kCellIdentifier, [] {
        return std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Subtitle);
    });
    if (palette_) {
        view().setBackgroundColor(palette_->BackgroundColor().ToColor());
        table.setBackgroundColor(palette_->BackgroundColor().ToColor());
    }
    // shared_from_this needs a shared_ptr owner, so this wiring happens here and can't move into
    // the constructor.
    auto self = std::static_pointer_cast<PlaylistOverviewViewController>(shared_from_this());
    table.setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    table.setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    rowsChanged_ = mvvm::WeakSubscribeToProperty(
        *viewModel_, "Rows", self,
        [](PlaylistOverviewViewController& screen) { screen.tableView().reloadData(); });
    // Covers rows that arrived before the subscription existed, whose notification this screen
    // missed.
    table.reloadData();
}

int PlaylistOverviewViewController::numberOfRowsInSection(ui::TableView&, int)
{
    return int(viewModel_->Rows().size());
}

std::shared_ptr<ui::TableViewCell>
PlaylistOverviewViewController::cellForRow(ui::TableView& table, ui::IndexPath indexPath)
{
    auto cell = table.dequeueReusableCell(kCellIdentifier, indexPath);
    // at() throws for an index past the current rows. The reference points into the view model's
    // vector, which a new load replaces, so it must not be kept beyond this call.
    const auto& row = viewModel_->Rows().at(std::size_t(indexPath.row));
    cell->textLabel().setText(row.title);
    cell->detailTextLabel().setText(row.subtitle);
    if (palette_) {
        cell->setBackgroundColor(palette_->BackgroundColor().ToColor());
        cell->textLabel().setTextColor(palette_->TextColor().ToColor());
        cell->detailTextLabel().setTextColor(palette_->SubtitleColor().ToColor());
    }
    return cell;
}

void PlaylistOverviewViewController::didSelectRow(ui::TableView& table, ui::IndexPath indexPath)
{
    table.deselectRow(indexPath, true);
    // A failure to open is logged; the list stays.
    async::FireAndForget(viewModel_->OpenAsync(std::size_t(indexPath.row)), viewModel_->Logger());
}

} // namespace tavlo::shell
