/*
 * Shows a list of names in a blurred panel, with a checkmark on the current one, and acts on a
 * tapped row. The base class owns the table and asks its derived classes for the row count, the
 * names, the current name and the action on selection. A tap passes from the table through the
 * source to SelectRow, which checks the row, calls the derived class and reloads so that the
 * checkmark moves. One derived panel lists audio or subtitle tracks of the engine, the other lists
 * this device and the renderers to cast to.
 */
#include "player/views/PickerPanelView.h"

#include "platform/mvvm/MainThreadDispatcher.h"
#include "platform/ui/Font.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "player/CastingService.h"
#include "player/PlayerEngine.h"

namespace tavlo::player {

namespace {
constexpr const char* kCellIdentifier = "PickerRow";
constexpr double kRowHeight = 44;

void PinEdges(ui::View& view, ui::View& container)
{
    ui::LayoutConstraint::activate({
        view.topAnchor().constraintEqualTo(container.topAnchor()),
        view.bottomAnchor().constraintEqualTo(container.bottomAnchor()),
        view.leadingAnchor().constraintEqualTo(container.leadingAnchor()),
        view.trailingAnchor().constraintEqualTo(container.trailingAnchor()),
    });
}
} // namespace

// The table's rows: white names, the checkmark on the current choice.
struct PickerPanelView::Source : ui::TableViewDataSource, ui::TableViewDelegate {
    PickerPanelView* owner = nullptr;

    int numberOfRowsInSection(ui::TableView&, int) override { return int(owner->RowCount()); }

    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  ui::IndexPath indexPath) override
    {
        auto cell = table.dequeueReusableCell(kCellIdentifier, indexPath);
        cell->setBackgroundColor(ui::Color::clear());
        cell->contentView().setBackgroundColor(ui::Color::clear());
        const auto name = owner->RowName(std::size_t(indexPath.row));
        cell->textLabel().setText(name);
        cell->textLabel().setTextColor(ui::Color::white());
        cell->textLabel().setFont(ui::Font::systemFont(16));
        cell->setTintColor(ui::Color::white());
        const auto current = owner->CurrentName();
        // Set on both branches because cells are reused: one that last showed the current choice
        // would otherwise keep its checkmark in another row.
        cell->setAccessoryType(current && *current == name
                                   ? ui::TableViewCellAccessoryType::Checkmark
                                   : ui::TableViewCellAccessoryType::None);
        return cell;
    }

    void didSelectRow(ui::TableView& table, ui::IndexPath indexPath) override
    {
        // Clears the table's highlight, since the checkmark alone marks the choice here.
        table.deselectRow(indexPath, true);
        owner->SelectRow(indexPath.row);
    }
};

// Builds the layers from the back: blur, then vibrancy made from the same blur effect, then the
// table. It doesn't load the rows, because a base constructor can't reach the derived classes'
// overrides; their own constructors do it at their end.
PickerPanelView::PickerPanelView()
{
    const auto blur = ui::BlurEffect::fromRawValue(int(ui::BlurStyle::Dark));
    blurView_ = std::make_shared<ui::VisualEffectView>(blur);
    blurView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    vibrancyView_ = ui::VisualEffectView::withVibrancy(ui::VibrancyEffect{blur});
    vibrancyView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    tableView_ = std::make_shared<ui::TableView>();
    tableView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The blurred panel shows through the table.
    tableView_->setBackgroundColor(ui::Color::clear());
    tableView_->rowHeight = kRowHeight;
    source_ = std::make_shared<Source>();
    // Set before the table gets the source, whose methods all go through the owner.
    source_->owner = this;
    tableView_->setDataSource(source_);
    tableView_->setDelegate(source_);
    vibrancyView_->contentView().addSubview(tableView_);
    blurView_->contentView().addSubview(vibrancyView_);
    addSubview(blurView_);
    PinEdges(*blurView_, *this);
    PinEdges(*vibrancyView_, blurView_->contentView());
    PinEdges(*tableView_, vibrancyView_->contentView());
    setNeedsLayout();
}

PickerPanelView::~PickerPanelView()
{
    source_->owner = nullptr;
}

void PickerPanelView::ReloadTable()
{
    tableView_->reloadData();
}

std::vector<std::string> PickerPanelView::RowNames() const
{
    std::vector<std::string> names;
    for (std::size_t row = 0; row < RowCount(); ++row)
        names.push_back(RowName(row));
    return names;
}

// Rows are matched by name, as in the cells, so duplicates are all checked: names A, B, A with
// current A give 0 and 2. Without a current name the result is empty.
std::vector<int> PickerPanelView::CheckedRows() const
{
    std::vector<int> rows;
    const auto current = CurrentName();
    for (std::size_t row = 0; row < RowCount(); ++row)
        if (current && RowName(row) == *current)
            rows.push_back(int(row));
    return rows;
}

void PickerPanelView::SelectRow(int row)
{
    // Rows outside the list are ignored here, so OnRowSelected can use its index without checking
    // it again.
    if (row < 0 || std::size_t(row) >= RowCount())
        return;
    OnRowSelected(std::size_t(row));
    ReloadTable();
}

TrackPanelView::TrackPanelView(std::shared_ptr<PlayerEngine> engine, Kind kind)
    : engine_(std::move(engine)), kind_(kind)
{
    ReloadTracks();
}

void TrackPanelView::ReloadTracks()
{
    // The tracks are a snapshot that stays as it is until the next call. Clearing first leaves the
    // list empty when there is no engine.
    tracks_.clear();
    if (engine_)
        tracks_ = kind_ == Kind::Audio ? engine_->AudioTracks() : engine_->SubtitleTracks();
    ReloadTable();
}

std::optional<std::string> TrackPanelView::CurrentName() const
{
    if (!engine_)
        return std::nullopt;
    // Asked from the engine each time, not from the snapshot, so the reload after a selection
    // already sees the new track.
    return (kind_ == Kind::Audio ? engine_->CurrentAudioTrack() : engine_->CurrentSubtitleTrack())
        .Name;
}

void TrackPanelView::OnRowSelected(std::size_t row)
{
    if (!engine_)
        return;
    if (kind_ == Kind::Audio)
        engine_->SelectAudioTrack(tracks_[row]);
    else
        engine_->SelectSubtitleTrack(tracks_[row]);
}

ChromecastDiscovererView::ChromecastDiscovererView(std::shared_ptr<CastingService> casting)
    : casting_(std::move(casting))
{
    // The weak pointer is taken inside the callback because in the constructor no shared_ptr owns
    // the view yet. The reload goes through the dispatcher since table work belongs on the main
    // thread, and a view that is gone by then is skipped.
    if (casting_)
        namesSubscription_ = casting_->RendererNamesChanged.Subscribe([this] {
            std::weak_ptr<View> weak = weak_from_this();
            mvvm::MainThreadDispatcher::RunOrPost([weak] {
                if (auto self = std::static_pointer_cast<ChromecastDiscovererView>(weak.lock()))
                    self->ReloadTable();
            });
        });
    ReloadTable();
}

std::size_t ChromecastDiscovererView::RowCount() const
{
    // One row more than there are renderers, for this device at the top. Two renderers give rows 0
    // to 2, and row 2 reads the renderer at index 1. Without a casting service there are no rows,
    // so neither RowName nor OnRowSelected is reached from the table.
    return casting_ ? casting_->RendererNames().size() + 1 : 0;
}

std::string ChromecastDiscovererView::RowName(std::size_t row) const
{
    return row == 0 ? kThisDeviceName : casting_->RendererNames()[row - 1];
}

std::optional<std::string> ChromecastDiscovererView::CurrentName() const
{
    if (!casting_)
        return std::nullopt;
    // When nothing is being cast, playback is local and the first row gets the checkmark.
    return casting_->IsCasting() ? casting_->SelectedRendererName()
                                 : std::optional<std::string>(kThisDeviceName);
}

void ChromecastDiscovererView::OnRowSelected(std::size_t row)
{
    if (row == 0) {
        casting_->Disconnect();
        return;
    }
    // Copied: disconnecting and connecting change the list the name came from.
    const std::string name = RowName(row);
    // Read before disconnecting, which may change it. Tapping the renderer in use therefore just
    // disconnects: with A casting, a tap on A ends it, while a tap on B disconnects A and then
    // connects B.
    const auto before = casting_->SelectedRendererName();
    if (casting_->IsCasting())
        casting_->Disconnect();
    if (!before || *before != name)
        casting_->Connect(name);
}

} // namespace tavlo::player
