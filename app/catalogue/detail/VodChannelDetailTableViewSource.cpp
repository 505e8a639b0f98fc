/*
 * Fills a six-section table from the first item of one collection, and a row of tiles from a
 * second. A change in either collection, the title or the facts line reloads the whole table, and
 * cellForRow then dresses the rows from the stored state. The download state, progress and
 * favourite flag take a shorter path: they are stored and pushed straight into the actions row
 * while one is alive. Taps go the other way, from a cell through a pointer to one of this object's
 * command members, so this object must outlive any tap on its cells.
 */
#include "app/catalogue/detail/VodChannelDetailTableViewSource.h"

#include "app/catalogue/detail/VodChannelCloseTableViewCell.h"
#include "app/catalogue/detail/VodChannelLabelTableViewCell.h"
#include "app/catalogue/detail/VodChannelPosterTableViewCell.h"
#include "app/catalogue/detail/VodChannelRelatedTableViewCell.h"
#include "app/catalogue/detail/VodChannelTitleTableViewCell.h"
#include "app/catalogue/library/LibraryIcons.h"
#include "core/models/ChannelModelFields.h"
#include "platform/mvvm/Command.h"
#include "platform/ui/Font.h"

#include "core/viewmodels/content/FilmTitleYear.h"

#include <algorithm>
#include <any>

namespace tavlo::catalogue {

namespace {

// A command that runs whatever command `slot` of the source holds when it is run.
std::shared_ptr<mvvm::ICommand> Forwarding(const std::shared_ptr<mvvm::ICommand>* slot)
{
    // The slot is read at each run, not here, so a cell configured before the screen assigned the
    // command still reaches it, and a replaced command takes effect without a reload. An empty
    // slot makes the tap do nothing. The pointer is not owned and must stay valid as long as the
    // command can run.
    return std::make_shared<mvvm::Command<>>([slot] {
        if (*slot && (*slot)->CanExecute())
            (*slot)->Execute();
    });
}

std::string TitleOf(const viewmodels::ProgressItemViewModel& item)
{
    // An empty display title counts as missing, so the model's name is tried next; with no model
    // or no name the result is an empty string, never an error.
    if (auto title = item.DisplayTitle(); title && !title->empty())
        return *title;
    return item.Model() ? models::Name(*item.Model()).value_or("") : std::string();
}

std::optional<std::string> DescriptionOf(const viewmodels::ProgressItemViewModel& item)
{
    const auto& details = item.Details();
    // Missing details, a missing description and an empty one all become nullopt, which lets the
    // caller hide the label with a single test.
    if (!details || !details->Description || details->Description->empty())
        return std::nullopt;
    return details->Description;
}

} // namespace

VodChannelDetailTableViewSource::VodChannelDetailTableViewSource(ui::TableView& table,
                                                                 LibraryStyle style)
    : table_(&table), style_(std::move(style))
{
    // The identifiers must be in the map before the registrations below: operator[] on a missing
    // section would silently add an empty identifier and register the cell under it.
    CellIdentifiers = {{VodChannelDetailSection::Close, "VodChannelDetailClose"},
                       {VodChannelDetailSection::Title, "VodChannelDetailTitle"},
                       {VodChannelDetailSection::Poster, "VodChannelDetailPoster"},
                       {VodChannelDetailSection::Actions, "VodChannelDetailActions"},
                       {VodChannelDetailSection::Description, "VodChannelDetailDescription"},
                       {VodChannelDetailSection::Related, "VodChannelDetailRelated"}};
    const auto tint = style_.TintColor;
    FilmActionNames names;
    // Each default caption is passed as the fallback for its own key and then overwritten with the
    // result.
    names.Play = style_.Text("SheetOption1", names.Play);
    names.Trailer = style_.Text("FilmTrailerAction", names.Trailer);
    names.Favourite = style_.Text("FilmFavouriteAction", names.Favourite);
    names.Download = style_.Text("SheetOption6", names.Download);
    names.Downloading = style_.Text("FilmDownloadingAction", names.Downloading);
    table.registerCell(CellIdentifiers[VodChannelDetailSection::Close],
                       [tint] { return std::make_shared<VodChannelCloseTableViewCell>(tint); });
    table.registerCell<VodChannelTitleTableViewCell>(
        CellIdentifiers[VodChannelDetailSection::Title]);
    table.registerCell<VodChannelRelatedTableViewCell>(
        CellIdentifiers[VodChannelDetailSection::Related]);
    table.registerCell<VodChannelPosterTableViewCell>(
        CellIdentifiers[VodChannelDetailSection::Poster]);
    // The factory runs later, whenever the table needs a new row, so it carries copies of the tint
    // and captions instead of references to these locals.
    table.registerCell(CellIdentifiers[VodChannelDetailSection::Actions], [tint, names] {
        return std::make_shared<VodChannelActionsTableViewCell>(tint, names);
    });
    table.registerCell<VodChannelLabelTableViewCell>(
        CellIdentifiers[VodChannelDetailSection::Description]);
}

void VodChannelDetailTableViewSource::SetItems(std::shared_ptr<Items> items)
{
    items_ = std::move(items);
    // The old subscription is dropped before the null test, so passing null also stops the former
    // collection from reloading the table.
    itemsChanged_.Reset();
    if (items_)
        itemsChanged_ = items_->CollectionChanged().Subscribe(
            [this](const mvvm::CollectionChangedEventArgs<Item>&) { table_->reloadData(); });
    table_->reloadData();
}

void VodChannelDetailTableViewSource::SetRelatedItems(std::shared_ptr<Items> items)
{
    relatedItems_ = std::move(items);
    relatedChanged_.Reset();
    if (relatedItems_)
        relatedChanged_ = relatedItems_->CollectionChanged().Subscribe(
            [this](const mvvm::CollectionChangedEventArgs<Item>&) { table_->reloadData(); });
    // Reloads the whole table, since the related section may gain or lose its only row when the
    // collection is swapped.
    table_->reloadData();
}

void VodChannelDetailTableViewSource::SetTitleText(std::string title)
{
    // The screen sets the title from more than one binding; an unchanged text stops here and costs
    // no reload.
    if (title == titleText_)
        return;
    titleText_ = std::move(title);
    table_->reloadData();
}

void VodChannelDetailTableViewSource::SetFactsText(std::string facts)
{
    if (facts == factsText_)
        return;
    factsText_ = std::move(facts);
    table_->reloadData();
}

VodChannelDetailTableViewSource::Item VodChannelDetailTableViewSource::Film() const
{
    // Null when no collection is set or it is empty, so callers have to test the result before
    // using it.
    return items_ && items_->Count() > 0 ? items_->At(0) : nullptr;
}

void VodChannelDetailTableViewSource::SetDownloadState(std::optional<std::int32_t> state)
{
    // Stored before the row is looked for: if no actions row is alive yet, the value waits here
    // and is applied when ConfigureActionsCell builds one.
    downloadState_ = state;
    if (auto cell = ActionsCell())
        UpdateActionsCell(*cell);
}

void VodChannelDetailTableViewSource::SetDownloadProgress(double progress)
{
    // Kept in every state, though the ring shows it only in state 2. A progress that arrives just
    // before that state is therefore not lost.
    downloadProgress_ = progress;
    if (auto cell = ActionsCell())
        UpdateActionsCell(*cell);
}

void VodChannelDetailTableViewSource::SetIsFavorite(bool favorite)
{
    isFavorite_ = favorite;
    if (auto cell = ActionsCell())
        UpdateActionsCell(*cell);
}

int VodChannelDetailTableViewSource::numberOfRowsInSection(ui::TableView&, int section)
{
    const int films = items_ ? int(items_->Count()) : 0;
    // The related films share one row, however many there are: five related films still give 1.
    // Without a main film the row is left out too, so an empty first collection leaves all
    // sections without rows.
    if (VodChannelDetailSection(section) == VodChannelDetailSection::Related)
        return films > 0 && relatedItems_ && relatedItems_->Count() > 0 ? 1 : 0;
    return films;
}

double VodChannelDetailTableViewSource::heightForRow(ui::TableView&, ui::IndexPath indexPath)
{
    switch (VodChannelDetailSection(indexPath.section)) {
    case VodChannelDetailSection::Close:
        return kCloseRowHeight;
    case VodChannelDetailSection::Poster:
        return kPosterRowHeight;
    case VodChannelDetailSection::Actions:
        return kActionsRowHeight;
    case VodChannelDetailSection::Related:
        return VodChannelRelatedTableViewCell::kRowHeight;
    // The title and description rows land here and take their height from their labels, which is
    // why those labels are given a wrapping width.
    default:
        return ui::TableView::kAutomaticDimension;
    }
}

std::shared_ptr<ui::TableViewCell>
VodChannelDetailTableViewSource::cellForRow(ui::TableView& table, ui::IndexPath indexPath)
{
    const auto section = VodChannelDetailSection(indexPath.section);
    // The static casts below are unchecked and rely on the constructor having registered the
    // matching cell class for each section's identifier. A new section needs an identifier, a
    // registration and a case here; at() throws for a section missing from the map.
    auto cell = table.dequeueReusableCell(CellIdentifiers.at(section), indexPath);
    const auto item = Film();
    switch (section) {
    case VodChannelDetailSection::Close:
        ConfigureCloseCell(static_cast<VodChannelCloseTableViewCell&>(*cell));
        break;
    case VodChannelDetailSection::Title:
        ConfigureTitleCell(static_cast<VodChannelTitleTableViewCell&>(*cell), item);
        break;
    case VodChannelDetailSection::Poster:
        ConfigurePosterCell(static_cast<VodChannelPosterTableViewCell&>(*cell), item);
        break;
    case VodChannelDetailSection::Actions:
        ConfigureActionsCell(std::static_pointer_cast<VodChannelActionsTableViewCell>(cell));
        break;
    case VodChannelDetailSection::Description:
        ConfigureDescriptionCell(static_cast<VodChannelLabelTableViewCell&>(*cell), item);
        break;
    case VodChannelDetailSection::Related:
        ConfigureRelatedCell(static_cast<VodChannelRelatedTableViewCell&>(*cell));
        break;
    }
    cell->setBackgroundColor(ui::Color::clear());
    cell->setShowsSeparator(false);
    // The rows are not chosen; their controls and tiles act.
    cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
    return cell;
}

void VodChannelDetailTableViewSource::willDisplayCell(ui::TableView&, ui::TableViewCell&,
                                                      ui::IndexPath indexPath)
{
    // Every row shows the same film: it loads once, with its poster row.
    if (VodChannelDetailSection(indexPath.section) == VodChannelDetailSection::Poster)
        if (auto item = Film())
            item->Load();
}

void VodChannelDetailTableViewSource::didEndDisplayingCell(ui::TableView&, ui::TableViewCell&,
                                                           ui::IndexPath indexPath)
{
    // The counterpart of willDisplayCell: only the poster row leaving the display stops the film's
    // item, so scrolling another row away has no effect on it.
    if (VodChannelDetailSection(indexPath.section) == VodChannelDetailSection::Poster)
        if (auto item = Film())
            item->Stop();
}

std::string VodChannelDetailTableViewSource::ShownTitle(const Item& item) const
{
    // A title set by the screen is used as it is. Only the fallback goes through Split, and a
    // missing film gives an empty title.
    if (!titleText_.empty())
        return titleText_;
    return item ? viewmodels::FilmTitleYear::Split(TitleOf(*item)).Title : std::string();
}

double VodChannelDetailTableViewSource::LabelWidth() const
{
    // The labels wrap at the row's width less the content margins and the kit's insets.
    return std::max(0.0, table_->bounds().size.width - kLabelInsets);
}

void VodChannelDetailTableViewSource::ConfigureCloseCell(VodChannelCloseTableViewCell& cell)
{
    // A reused cell already has its forwarder, and since that reads the slot at tap time there is
    // nothing to renew.
    if (!cell.CloseCommand)
        cell.CloseCommand = Forwarding(&CloseCommand);
}

void VodChannelDetailTableViewSource::ConfigureTitleCell(VodChannelTitleTableViewCell& cell,
                                                         const Item& item) const
{
    auto& label = *cell.TitleLabel;
    label.setFont(ui::Font::systemFont(26, ui::FontWeight::Bold));
    label.setTextColor(style_.TintColor.value_or(ui::Color::white()));
    label.setText(ShownTitle(item));
    label.setNumberOfLines(2);
    label.setPreferredMaxLayoutWidth(LabelWidth());
    auto& facts = *cell.FactsLabel;
    facts.setFont(ui::Font::systemFont(15, ui::FontWeight::Medium));
    facts.setTextColor(ui::Color::white().withAlphaComponent(0.7));
    facts.setText(factsText_);
    // The facts label is hidden or shown on each pass because a reused cell may still carry the
    // setting from earlier contents.
    facts.setHidden(factsText_.empty());
}

void VodChannelDetailTableViewSource::ConfigureRelatedCell(VodChannelRelatedTableViewCell& cell)
{
    cell.HeadingLabel->setText(style_.Text("RelatedFilmsTitle", "More Films"));
    // The tile count and the loop use the same number, so each tile index has a film entry. An
    // entry may itself be null; it then gets an empty title and no picture.
    const auto count = relatedItems_ ? relatedItems_->Count() : 0;
    const auto& tiles = cell.SetTileCount(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto& film = relatedItems_->At(i);
        const auto& tile = tiles[i];
        const auto title =
            film ? viewmodels::FilmTitleYear::Split(TitleOf(*film)).Title : std::string();
        tile.Title->setText(title);
        // The placeholder gets the title whether or not there is a picture, so hiding the picture
        // view below still leaves the tile named.
        tile.Placeholder->SetPosterText(title);
        const bool hasPicture = film && film->HasPicture();
        style_.ShowImage(tile.Picture, hasPicture ? film->Picture() : std::string(),
                         {VodChannelRelatedTableViewCell::kTileWidth,
                          VodChannelRelatedTableViewCell::kPosterHeight});
        tile.Picture->setHidden(!hasPicture);
    }
    // The tap handler shares ownership of the collection these tiles were built from, so a place
    // is looked up in that collection even if another one has been set since.
    auto related = relatedItems_;
    const auto* slot = &RelatedCommand;
    cell.TileTapped = [related, slot](std::size_t place) {
        // The place is tested again at tap time because the collection may have shrunk since the
        // tiles were made: place 3 is refused once only 3 films remain.
        if (!related || place >= related->Count() || !*slot)
            return;
        // The parameter travels as std::any holding an Item, the shared pointer itself, so the
        // command has to unwrap exactly that type.
        const std::any film = related->At(place);
        if ((*slot)->CanExecute(film))
            (*slot)->Execute(film);
    };
}

void VodChannelDetailTableViewSource::ConfigureDescriptionCell(VodChannelLabelTableViewCell& cell,
                                                               const Item& item) const
{
    auto& label = *cell.TitleLabel;
    const auto description = item ? DescriptionOf(*item) : std::nullopt;
    label.setFont(ui::Font::systemFont(16));
    label.setTextColor(ui::Color::white().withAlphaComponent(0.85));
    label.setText(description.value_or(""));
    // Zero lines means no limit, so the description is shown in full, unlike the title with its
    // two lines.
    label.setNumberOfLines(0);
    label.setPreferredMaxLayoutWidth(LabelWidth());
    label.setHidden(!description);
}

void VodChannelDetailTableViewSource::ConfigurePosterCell(VodChannelPosterTableViewCell& cell,
                                                          const Item& item)
{
    const bool hasImage = item && item->HasPicture();
    cell.EmptyPosterView->SetPosterText(ShownTitle(item));
    style_.ShowImage(cell.PosterImageView, hasImage ? item->Picture() : std::string(),
                     {200, kPosterRowHeight});
    cell.PosterImageView->setHidden(!hasImage);
    // A new command each time, so that its test refers to the film now shown.
    const auto* slot = &PosterCommand;
    cell.PosterCommand = std::make_shared<mvvm::Command<>>(
        [slot] {
            if (*slot && (*slot)->CanExecute())
                (*slot)->Execute();
        },
        [hasImage] { return hasImage; });
}

void VodChannelDetailTableViewSource::ConfigureActionsCell(
    const std::shared_ptr<VodChannelActionsTableViewCell>& cell)
{
    auto& row = *cell;
    if (!row.FirstActionCommand)
        row.FirstActionCommand = Forwarding(&FirstActionCommand);
    if (!row.SecondActionCommand)
        row.SecondActionCommand = Forwarding(&SecondActionCommand);
    if (!row.ThirdActionCommand)
        row.ThirdActionCommand = Forwarding(&ThirdActionCommand);
    if (!row.DownloadCommand)
        row.DownloadCommand = Forwarding(&DownloadCommand);
    if (!row.CancelDownloadCommand)
        row.CancelDownloadCommand = Forwarding(&CancelDownloadCommand);
    if (!row.FavoriteCommand)
        row.FavoriteCommand = Forwarding(&FavoriteCommand);
    // Remembered weakly before the update, so that later state changes find this row without
    // keeping a discarded cell alive.
    actionsCell_ = cell;
    UpdateActionsCell(row);
}

void VodChannelDetailTableViewSource::UpdateActionsCell(VodChannelActionsTableViewCell& cell) const
{
    const auto state = downloadState_;
    const auto& names = cell.Names();
    // States 0, 1 and 2 give the downloading caption; no state, a negative one or 3 and above give
    // the plain one.
    cell.DownloadCaption->setText(state && *state >= 0 && *state <= 2 ? names.Downloading
                                                                      : names.Download);
    // Each branch that shows the area sets the spinner, button and ring together, since the cell
    // may come from any earlier state. A state outside 0 to 5 matches no branch and leaves these
    // controls as they were.
    if (!state || *state == 4 || *state == 5) {
        cell.Spinner->stopAnimating();
        cell.DownloadButton->setHidden(false);
        cell.Ring->setHidden(true);
        cell.DownloadArea->setHidden(false);
    } else if (*state == 0 || *state == 1) {
        cell.Spinner->startAnimating();
        cell.Spinner->setHidden(false);
        cell.DownloadButton->setHidden(true);
        cell.Ring->setHidden(true);
        cell.DownloadArea->setHidden(false);
    } else if (*state == 2) {
        cell.Spinner->stopAnimating();
        cell.DownloadButton->setHidden(true);
        cell.Ring->setHidden(false);
        cell.Ring->SetProgress(downloadProgress_);
        cell.DownloadArea->setHidden(false);
    } else if (*state == 3) {
        // A finished download leaves nothing to do here; what the area held stays as it was.
        cell.Spinner->stopAnimating();
        cell.DownloadArea->setHidden(true);
    }
    cell.FavoriteButton->setImage(isFavorite_ ? LibraryIcons::Favourite()
                                              : LibraryIcons::NotFavourite());
}

} // namespace tavlo::catalogue
