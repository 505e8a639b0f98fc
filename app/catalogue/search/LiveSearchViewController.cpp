/*
 * Lists live search results in a table, grouped into sections, with the controller acting as the
 * table's data source and delegate. The results collection is the single state behind it: a change
 * there reloads the table, which then asks for counts, cells and headers, and each answer is
 * worked out from the collection through SearchResultSections. Nothing is cached between calls, so
 * the answers agree as long as the collection stays unchanged during a reload. A tap looks its
 * result up the same way and hands the item to OpenCommand.
 */
#include "app/catalogue/search/LiveSearchViewController.h"

#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/lists/TableViewCell.h"
#include "ui/kit/lists/ListStateHelpers.h"

namespace tavlo::catalogue {

namespace {

// Section headers of the search results: the group title on the palette's secondary colour.
std::shared_ptr<ui::View> SectionHeader(const std::string& title, const shell::FormPalette* palette)
{
    // A new view is built for each request, so nothing has to be reset. Without a palette the
    // header keeps its default background and the title takes the system's secondary label colour.
    auto header = std::make_shared<ui::View>();
    if (palette)
        header->setBackgroundColor(palette->SecondaryColor);
    auto label = std::make_shared<ui::Label>(title);
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    label->setFont(ui::Font::systemFont(15, ui::FontWeight::Semibold));
    label->setTextColor(palette ? palette->TintColor : ui::Color::secondaryLabel());
    header->addSubview(label);
    // The bottom and trailing constants are negative because those edges lie inside the header. In
    // a header of kHeaderHeight, 36 - 8 - 8 leaves 20 points for the title.
    ui::LayoutConstraint::activate({
        label->topAnchor().constraintEqualTo(header->topAnchor(), 8),
        label->bottomAnchor().constraintEqualTo(header->bottomAnchor(), -8),
        label->trailingAnchor().constraintEqualTo(header->trailingAnchor(), -16),
        label->leadingAnchor().constraintEqualTo(header->leadingAnchor(), 16),
    });
    return header;
}

} // namespace

LiveSearchViewController::LiveSearchViewController(SearchResultsModel model,
                                                   shell::FormServices services)
    : model_(std::move(model)), services_(std::move(services))
{}

// Installs its own root view instead of calling the base method. Table() may be used from here on.
void LiveSearchViewController::loadView()
{
    auto root = std::make_shared<ui::View>();
    root->setBackgroundColor(services_.palette ? services_.palette->BackgroundColor
                                               : ui::Color::systemBackground());
    setView(root);
    table_ = std::make_shared<ui::TableView>();
    table_->setTranslatesAutoresizingMaskIntoConstraints(false);
    // Clear here and in the cells, so the root's background shows behind the rows.
    table_->setBackgroundColor(ui::Color::clear());
    // A factory is registered because the Subtitle style has to be passed on construction;
    // cellForRow writes to the detail label that this style provides.
    table_->registerCell(kCellIdentifier, [] {
        return std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Subtitle);
    });
    root->addSubview(table_);
}

void LiveSearchViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    auto& root = view();
    ui::LayoutConstraint::activate({
        table_->topAnchor().constraintEqualTo(root.topAnchor()),
        table_->bottomAnchor().constraintEqualTo(root.bottomAnchor()),
        table_->leadingAnchor().constraintEqualTo(root.leadingAnchor()),
        table_->trailingAnchor().constraintEqualTo(root.trailingAnchor()),
    });
    // The controller must already be owned by a shared_ptr, or shared_from_this throws. The cast
    // turns the base pointer back into this class, which implements both table interfaces.
    auto self = std::dynamic_pointer_cast<LiveSearchViewController>(shared_from_this());
    table_->setDataSource(self);
    table_->setDelegate(self);
    // The closure captures this, so the subscription is kept in a member rather than left to
    // outlive the controller. Results is dereferenced unchecked and must be set in the model.
    resultsChanged_ = model_.Results->CollectionChanged().Subscribe(
        [this](const auto&) { table_->reloadData(); });
    // Shows results that were there before the subscription, for which no change would be
    // reported.
    table_->reloadData();
}

std::shared_ptr<SearchResultItem> LiveSearchViewController::ResultAt(ui::IndexPath indexPath) const
{
    // Computed afresh on every call: the results change only as a whole, and lists are short.
    return SearchResultSections::At(model_.Results->Items(), indexPath.section, indexPath.row);
}

// Counting also switches the empty state, so a reload is enough to show or hide it when the
// results run out or come back.
int LiveSearchViewController::numberOfSections(ui::TableView& table)
{
    const int count = int(SearchResultSections::Build(model_.Results->Items()).size());
    if (count == 0)
        kit::ListStateHelpers::ShowEmptyState(table, services_.texts.get());
    else
        kit::ListStateHelpers::HideEmptyState(table);
    return count;
}

int LiveSearchViewController::numberOfRowsInSection(ui::TableView&, int section)
{
    return SearchResultSections::RowCount(model_.Results->Items(), section);
}

std::shared_ptr<ui::TableViewCell> LiveSearchViewController::cellForRow(ui::TableView& table,
                                                                        ui::IndexPath indexPath)
{
    auto cell = table.dequeueReusableCell(kCellIdentifier, indexPath);
    // A null result gives empty texts instead of leaving those of the row the cell last served.
    const auto result = ResultAt(indexPath);
    cell->textLabel().setText(result ? result->Title : std::string());
    cell->detailTextLabel().setText(result ? result->Subtitle : std::string());
    cell->setBackgroundColor(ui::Color::clear());
    if (const auto& palette = services_.palette) {
        cell->textLabel().setTextColor(palette->TextColor);
        cell->detailTextLabel().setTextColor(palette->SubtitleColor);
    }
    return cell;
}

std::shared_ptr<ui::View> LiveSearchViewController::viewForHeaderInSection(ui::TableView&,
                                                                           int section)
{
    const auto sections = SearchResultSections::Build(model_.Results->Items());
    // A section past the end gets an empty title: with two sections, index 2 fails the test and
    // nothing is read out of range.
    const std::string title =
        section < int(sections.size()) ? sections[std::size_t(section)].Group.Title : "";
    return SectionHeader(title, services_.palette.get());
}

void LiveSearchViewController::didSelectRow(ui::TableView& table, ui::IndexPath indexPath)
{
    // Deselects first, so the highlight goes even when the result is missing or can't be opened.
    table.deselectRow(indexPath, true);
    // The command receives the item wrapped in the result, not the result itself, for the check as
    // well as the call.
    if (const auto result = ResultAt(indexPath);
        result && model_.OpenCommand && model_.OpenCommand->CanExecute(result->Item))
        model_.OpenCommand->Execute(result->Item);
}

} // namespace tavlo::catalogue
