/*
 * Shows film or series search results as a sectioned grid of posters whose size follows the
 * available width. The controller answers the collection view's questions straight from the
 * results collection through SearchResultSections, and a change in that collection triggers a
 * reload. The flow layout is shared state: loadView sets its spacing, while UpdateItemSize sets
 * the item size on the first section count and again when the view is about to change size.
 */
#include "app/catalogue/search/PosterSearchViewController.h"

#include "app/catalogue/search/SearchPosterCell.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/lists/CollectionReusableView.h"
#include "ui/kit/lists/ListStateHelpers.h"

#include <algorithm>
#include <functional>

namespace tavlo::catalogue {

namespace {

// A stable, pleasant tint per title, so posters without artwork are told apart.
ui::Color TintFor(const std::string& title)
{
    // The remainder picks one of the six entries: a hash of 15 gives 15 % 6 = 3, the fourth tint.
    // std::hash promises equal results only within one run of the program, so a title's tint may
    // differ after a restart.
    static const ui::Color tints[] = {
        ui::Color::rgba8(94, 92, 230),  ui::Color::rgba8(255, 45, 85),
        ui::Color::rgba8(48, 176, 199), ui::Color::rgba8(247, 148, 31),
        ui::Color::rgba8(52, 199, 89),  ui::Color::rgba8(175, 82, 222)};
    return tints[std::hash<std::string>{}(title) % std::size(tints)];
}

} // namespace

PosterSearchViewController::PosterSearchViewController(SearchResultsModel model,
                                                       shell::FormServices services)
    : model_(std::move(model)), services_(std::move(services))
{}

void PosterSearchViewController::loadView()
{
    auto root = std::make_shared<ui::View>();
    root->setBackgroundColor(services_.palette ? services_.palette->BackgroundColor
                                               : ui::Color::systemBackground());
    setView(root);
    // UpdateItemSize repeats two of these figures as literals: the gap of 12 between items, and 32
    // for the left and right insets of 16 each. Changing them here alone would make the computed
    // columns misfit.
    layout_ = std::make_shared<ui::CollectionViewFlowLayout>();
    layout_->headerReferenceSize = {200, kHeaderHeight};
    layout_->minimumInteritemSpacing = 12;
    layout_->minimumLineSpacing = 16;
    layout_->sectionInset = {8, 16, 16, 16};
    collection_ = std::make_shared<ui::CollectionView>(layout_);
    collection_->setTranslatesAutoresizingMaskIntoConstraints(false);
    collection_->setBackgroundColor(ui::Color::clear());
    collection_->registerCell<SearchPosterCell>(kPosterIdentifier);
    // Registered for section headers alone; viewForSupplementaryElement dequeues with this same
    // identifier.
    collection_->registerSupplementaryView<ui::CollectionReusableView>(
        ui::CollectionView::kElementKindSectionHeader, kHeaderIdentifier);
    root->addSubview(collection_);
}

void PosterSearchViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    auto& root = view();
    ui::LayoutConstraint::activate({
        collection_->topAnchor().constraintEqualTo(root.topAnchor()),
        collection_->bottomAnchor().constraintEqualTo(root.bottomAnchor()),
        collection_->trailingAnchor().constraintEqualTo(root.trailingAnchor()),
        collection_->leadingAnchor().constraintEqualTo(root.leadingAnchor()),
    });
    // Needs a controller held by a shared_ptr, since shared_from_this throws otherwise.
    auto self = std::dynamic_pointer_cast<PosterSearchViewController>(shared_from_this());
    collection_->setDataSource(self);
    collection_->setDelegate(self);
    // The handler uses this, so the subscription lives in a member of the controller. The model's
    // Results must not be null.
    resultsChanged_ = model_.Results->CollectionChanged().Subscribe(
        [this](const auto&) { collection_->reloadData(); });
}

// Fits whole columns and then stretches the posters to fill the row. At a width of 390, usable is
// 358 and 370 / 122 gives 3 columns of (358 - 24) / 3, about 111.3 points, and a height of about
// 203. At 1024, usable is 992 and 1004 / 162 gives 6 columns of about 155.3.
void PosterSearchViewController::UpdateItemSize(double width)
{
    // Posters of about 110 points on a phone and 150 on wider screens, as many as fit across.
    const double usable = std::max(0.0, width - 32);
    // The wider poster starts above 700; a width of exactly 700 still uses 110.
    const double poster = width > 700 ? 150 : 110;
    // A row of n posters has n - 1 gaps, so one gap is added to the width and each poster then
    // counts as itself plus 12. The cast rounds down, and at least two columns are kept: a width
    // of 200 would fit one, yet gets two of 78 points.
    const int columns = std::max(2, int((usable + 12) / (poster + 12)));
    const double itemWidth = (usable - 12 * (columns - 1)) / columns;
    layout_->itemSize = {itemWidth, itemWidth * 1.5 + 36};
    // Asks the layout to arrange the items again with the new size.
    layout_->invalidateLayout();
}

void PosterSearchViewController::viewWillTransitionToSize(ui::Size size)
{
    ui::ViewController::viewWillTransitionToSize(size);
    // Takes the coming width from the argument, as the view's bounds may still be the old ones at
    // this point.
    UpdateItemSize(size.width);
}

std::shared_ptr<SearchResultItem>
PosterSearchViewController::ResultAt(ui::IndexPath indexPath) const
{
    return SearchResultSections::At(model_.Results->Items(), indexPath.section, indexPath.row);
}

int PosterSearchViewController::numberOfSections(ui::CollectionView& view)
{
    // Sizes the posters from the view's bounds while the item width is exactly 50. Once sized, say
    // to 165.5 at a width of 375, later counts skip this and the size changes through
    // viewWillTransitionToSize.
    if (layout_->itemSize.width == 50)
        UpdateItemSize(view.bounds().width());
    // The empty state is switched along with the count, so it follows each reload.
    const int count = int(SearchResultSections::Build(model_.Results->Items()).size());
    if (count == 0)
        kit::ListStateHelpers::ShowEmptyState(view, services_.texts.get());
    else
        kit::ListStateHelpers::HideEmptyState(view);
    return count;
}

int PosterSearchViewController::numberOfItemsInSection(ui::CollectionView&, int section)
{
    return SearchResultSections::RowCount(model_.Results->Items(), section);
}

std::shared_ptr<ui::CollectionViewCell>
PosterSearchViewController::cellForItem(ui::CollectionView& view, ui::IndexPath indexPath)
{
    auto cell = view.dequeueReusableCell<SearchPosterCell>(kPosterIdentifier, indexPath);
    const auto result = ResultAt(indexPath);
    const std::string title = result ? result->Title : std::string();
    // Title, tint and text colour are passed on each time, so a reused cell takes on the new
    // result. A missing result is shown with an empty title.
    cell->Show(title, TintFor(title),
               services_.palette ? services_.palette->TextColor : ui::Color::label());
    return cell;
}

std::shared_ptr<ui::CollectionReusableView> PosterSearchViewController::viewForSupplementaryElement(
    ui::CollectionView& view, const std::string& kind, ui::IndexPath indexPath)
{
    auto header = view.dequeueReusableSupplementaryView(kind, kHeaderIdentifier, indexPath);
    if (services_.palette)
        header->setBackgroundColor(services_.palette->SecondaryColor);
    // Headers are reused, so the label is added just once, on first use; without this check labels
    // would pile up. Its colour is therefore fixed at that moment, while the text is set on each
    // request below.
    if (header->subviews().empty()) {
        auto label = std::make_shared<ui::Label>();
        label->setTranslatesAutoresizingMaskIntoConstraints(false);
        label->setTag(kHeaderLabelTag);
        label->setFont(ui::Font::systemFont(15, ui::FontWeight::Semibold));
        label->setTextColor(services_.palette ? services_.palette->TintColor
                                              : ui::Color::secondaryLabel());
        header->addSubview(label);
        ui::LayoutConstraint::activate({
            label->topAnchor().constraintEqualTo(header->topAnchor()),
            label->bottomAnchor().constraintEqualTo(header->bottomAnchor()),
            label->trailingAnchor().constraintEqualTo(header->trailingAnchor(), -16),
            label->leadingAnchor().constraintEqualTo(header->leadingAnchor(), 16),
        });
    }
    const auto sections = SearchResultSections::Build(model_.Results->Items());
    // Finds the label by the tag given on creation, in new and reused headers alike. A section
    // index past the end clears the text, so no title from earlier use remains.
    if (auto* label = dynamic_cast<ui::Label*>(header->viewWithTag(kHeaderLabelTag)))
        label->setText(indexPath.section < int(sections.size())
                           ? sections[std::size_t(indexPath.section)].Group.Title
                           : std::string());
    return header;
}

void PosterSearchViewController::didSelectItem(ui::CollectionView&, ui::IndexPath indexPath)
{
    // Nothing happens for a missing result, a missing command or an item the command refuses.
    if (const auto result = ResultAt(indexPath);
        result && model_.OpenCommand && model_.OpenCommand->CanExecute(result->Item))
        model_.OpenCommand->Execute(result->Item);
}

} // namespace tavlo::catalogue
