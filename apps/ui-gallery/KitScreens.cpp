/*
 * Builds sample screens of the kit's views, cells, lists and springy layout, each as a window
 * ready to be drawn. Each public function makes a window with MakeKitScreen, sets a controller
 * inside a navigation controller as its root and calls SettleKit, which lays out and, if asked,
 * runs the run loop on a manual clock. The list screen then changes the rows or the loading state
 * and the springy screen sends touches, so both need the views laid out beforehand. They share the
 * main run loop, and whoever sets its clock sets it back to null when done.
 */
#include "KitScreens.h"

#include "platform/base/Clock.h"
#include "platform/mvvm/ObservableCollection.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutGuide.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/StackView.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/TableViewController.h"
#include "platform/ui/text/TextField.h"
#include "ui/kit/cells/BaseAvatarSubtitleTableViewCell.h"
#include "ui/kit/cells/BaseMultiSubtitleTableViewCell.h"
#include "ui/kit/cells/BaseSingleLabelTableViewCell.h"
#include "ui/kit/cells/LabelAndTextFieldTableViewCell.h"
#include "ui/kit/cells/LabelDescriptionTableViewCell.h"
#include "ui/kit/layouts/BounceCollectionViewFlowLayout.h"
#include "ui/kit/lists/ListStateHelpers.h"
#include "ui/kit/lists/LoadableEntity.h"
#include "ui/kit/lists/LoadableEntityTableViewSource.h"
#include "ui/kit/views/BorderedSearchBar.h"
#include "ui/kit/views/ButtonGradientView.h"
#include "ui/kit/views/GradientView.h"
#include "ui/kit/views/ProgressRingView.h"
#include "ui/kit/views/ResizableOnTouchCollectionViewCell.h"
#include "ui/kit/views/RoundedCachedImageView.h"
#include "ui/kit/views/Slider.h"

#include <cairo.h>

#include <cmath>

namespace tavlo::gallery {
namespace {

using namespace tavlo::ui;

// The host is built on the window, which lives on the heap behind a shared pointer, so the
// returned screen can be moved without the window changing its address.
ControllerScreen MakeKitScreen(const std::string& name, Size size)
{
    ControllerScreen screen;
    screen.name = name;
    screen.window = std::make_shared<Window>(Rect{{0, 0}, size});
    screen.window->setBackgroundColor(Color::black());
    screen.host = std::make_unique<WindowRootHost>(*screen.window, UserInterfaceIdiom::Phone);
    return screen;
}

// Lays out, lets the given time pass in steps of 0.05 seconds, then lays out again to take in what
// the run loop's work changed; 0.3 seconds makes about six steps. With zero seconds the run loop
// does not run and its clock is left alone. Each call with a time starts a new manual clock, so a
// clock set earlier by the caller would be lost.
void SettleKit(ControllerScreen& screen, double seconds = 0)
{
    screen.window->layoutIfNeeded();
    if (seconds > 0) {
        auto clock = std::make_shared<base::ManualClock>();
        RunLoop::main().setClock(clock);
        for (double t = 0; t < seconds; t += 0.05) {
            clock->Advance(base::TimeSpan::FromSeconds(0.05));
            RunLoop::main().runDueWork();
        }
        RunLoop::main().setClock(nullptr);
    }
    screen.window->layoutIfNeeded();
}

// Large titles are switched on before the controller reaches the window, so the first layout
// already has them.
std::shared_ptr<NavigationController> InKitNavigation(std::shared_ptr<ViewController> root)
{
    auto navigation = std::make_shared<NavigationController>(std::move(root));
    navigation->navigationBar().prefersLargeTitles = true;
    return navigation;
}

// A round coloured badge with initials, standing in for a channel logo.
std::shared_ptr<Image> Badge(int index)
{
    const int side = 80;
    auto* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
    cairo_t* cr = cairo_create(surface);
    // fmod keeps the value below 1. Index 4 gives 0.68, so red is 0.59, green 0.35 and blue about
    // 0.48; index 6 gives 1.02, which wraps to 0.02 and comes close to the colour of index 0.
    const double hue = std::fmod(index * 0.17, 1.0);
    cairo_set_source_rgb(cr, 0.25 + 0.5 * hue, 0.35, 0.75 - 0.4 * hue);
    // The circle touches all four edges. A new cairo image surface starts out transparent, so the
    // corners outside the circle stay clear.
    cairo_arc(cr, side / 2.0, side / 2.0, side / 2.0, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, 24, 28, 32, 22);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_destroy(cr);
    // Pending drawing must reach the surface's memory before that memory is read directly.
    cairo_surface_flush(surface);
    const auto* data =
        reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface));
    // A row of 80 pixels at 4 bytes takes 320 bytes with no padding, so the rows can be copied as
    // one block; another pixel format could need a copy row by row. The copy has to come before
    // the surface is destroyed, which frees the data.
    std::vector<std::uint32_t> pixels(data, data + side * side);
    cairo_surface_destroy(surface);
    return std::make_shared<Image>(side, side, std::move(pixels), 2);
}

// Progress rings at four values beside the loading panel.
class KitViewsController : public ViewController {
public:
    // Builds two blocks, the row of rings and a column with the other views below it. The
    // constraints come last, when all the views they name are in the tree under this view.
    void viewDidLoad() override
    {
        setTitle("Kit views");
        view().setBackgroundColor(Color::systemBackground());
        auto rings = std::make_shared<StackView>();
        rings->setTranslatesAutoresizingMaskIntoConstraints(false);
        rings->setAxis(LayoutAxis::Horizontal);
        rings->setSpacing(16);
        rings->setDistribution(StackViewDistribution::FillEqually);
        view().addSubview(rings);
        const double values[] = {0, 35, 70, 100};
        for (double value : values) {
            // The columns share the width equally, while each ring keeps a fixed 72 by 72 and is
            // centred over its caption, so a wider screen spreads the rings without stretching
            // them.
            auto column = std::make_shared<StackView>();
            column->setAxis(LayoutAxis::Vertical);
            column->setSpacing(6);
            column->setAlignment(StackViewAlignment::Center);
            auto ring = std::make_shared<kit::ProgressRingView>();
            ring->SetProgress(value);
            ring->setTranslatesAutoresizingMaskIntoConstraints(false);
            LayoutConstraint::activate({ring->widthAnchor().constraintEqualToConstant(72),
                                        ring->heightAnchor().constraintEqualToConstant(72)});
            auto caption = std::make_shared<Label>(std::to_string(int(value)) + " %");
            caption->setFont(Font::systemFont(13));
            caption->setTextColor(Color::secondaryLabel());
            column->addArrangedSubview(ring);
            column->addArrangedSubview(caption);
            rings->addArrangedSubview(column);
        }
        // A ring in a wide view: it stays centred in its own bounds.
        auto wide = std::make_shared<kit::ProgressRingView>();
        wide->SetProgress(60);
        wide->SetRingColor(Color::systemGreen());
        wide->setBackgroundColor(Color::rgba(0.95, 0.95, 0.97));
        wide->layer().setCornerRadius(12);

        auto search = std::make_shared<kit::BorderedSearchBar>();
        search->setPlaceholder("Search channels");

        auto gradient = std::make_shared<kit::GradientView>(
            std::vector<Color>{Color::rgba8(255, 94, 58), Color::rgba8(255, 42, 104)},
            Point{0, 0.5}, Point{1, 0.5}, std::vector<double>{});
        gradient->layer().setCornerRadius(10);
        gradient->setClipsToBounds(true);

        auto buttons = std::make_shared<StackView>();
        buttons->setAxis(LayoutAxis::Horizontal);
        buttons->setSpacing(12);
        buttons->setDistribution(StackViewDistribution::FillEqually);
        // Both buttons get the same colours. Setting the highlighted state directly shows the
        // pressed look without a touch.
        for (bool pressed : {false, true}) {
            auto button = std::make_shared<kit::ButtonGradientView>(
                std::vector<Color>{Color::rgba8(52, 120, 246), Color::rgba8(88, 86, 214)},
                std::nullopt, std::nullopt, std::vector<double>{});
            button->setTitle(pressed ? "Pressed" : "Play", ControlState::Normal);
            button->setTitleColor(Color::white(), ControlState::Normal);
            button->layer().setCornerRadius(10);
            button->setClipsToBounds(true);
            button->setHighlighted(pressed);
            buttons->addArrangedSubview(button);
        }

        auto slider = std::make_shared<kit::Slider>();
        slider->SetTrackHeight(4);
        slider->setValue(0.4f);

        auto row = std::make_shared<StackView>();
        row->setAxis(LayoutAxis::Horizontal);
        row->setSpacing(16);
        row->setAlignment(StackViewAlignment::Center);
        auto avatar = std::make_shared<kit::RoundedCachedImageView>();
        avatar->setImage(Badge(4));
        avatar->setTranslatesAutoresizingMaskIntoConstraints(false);
        auto poster = std::make_shared<kit::ResizableOnTouchCollectionViewCell>();
        poster->contentView().setBackgroundColor(Color::rgba8(88, 86, 214));
        poster->contentView().layer().setCornerRadius(8);
        // The pressed size is applied by hand, since no touch reaches the cell on this screen.
        // Using one factor for both axes keeps the poster's proportions.
        poster->setTransform(
            AffineTransform::scale(kit::ResizableOnTouchCollectionViewCell::kPressedScale,
                                   kit::ResizableOnTouchCollectionViewCell::kPressedScale));
        poster->setTranslatesAutoresizingMaskIntoConstraints(false);
        auto caption = std::make_shared<Label>("Round logo · pressed poster");
        caption->setFont(Font::systemFont(13));
        caption->setTextColor(Color::secondaryLabel());
        row->addArrangedSubview(avatar);
        row->addArrangedSubview(poster);
        row->addArrangedSubview(caption);

        auto column = std::make_shared<StackView>();
        column->setTranslatesAutoresizingMaskIntoConstraints(false);
        column->setAxis(LayoutAxis::Vertical);
        column->setSpacing(14);
        for (auto& item :
             std::vector<std::shared_ptr<View>>{search, gradient, buttons, slider, row, wide})
            column->addArrangedSubview(item);
        view().addSubview(column);

        auto& guide = view().safeAreaLayoutGuide();
        // The column hangs from the bottom of the rings, so a change in their height moves
        // everything below. Trailing constants are negative because they pull the edge inwards.
        // The slider and the row have no height here and are left to their own size.
        LayoutConstraint::activate({
            rings->topAnchor().constraintEqualTo(guide.topAnchor(), 20),
            rings->leadingAnchor().constraintEqualTo(guide.leadingAnchor(), 16),
            rings->trailingAnchor().constraintEqualTo(guide.trailingAnchor(), -16),
            column->topAnchor().constraintEqualTo(rings->bottomAnchor(), 16),
            column->leadingAnchor().constraintEqualTo(guide.leadingAnchor(), 16),
            column->trailingAnchor().constraintEqualTo(guide.trailingAnchor(), -16),
            search->heightAnchor().constraintEqualToConstant(56),
            gradient->heightAnchor().constraintEqualToConstant(36),
            buttons->heightAnchor().constraintEqualToConstant(44),
            avatar->widthAnchor().constraintEqualToConstant(48),
            avatar->heightAnchor().constraintEqualToConstant(48),
            poster->widthAnchor().constraintEqualToConstant(40),
            poster->heightAnchor().constraintEqualToConstant(56),
            wide->heightAnchor().constraintEqualToConstant(96),
        });
    }
};

// One row per cell layout of the kit.
class KitCellsSource : public TableViewDataSource, public TableViewDelegate {
public:
    // Must agree with the switch in cellForRow, whose default branch serves row 5. With a higher
    // count the extra rows would repeat the description cell.
    int numberOfRowsInSection(TableView&, int) override { return 6; }
    std::shared_ptr<TableViewCell> cellForRow(TableView& table, IndexPath p) override
    {
        // Each identifier must be registered in KitCellsController with the cell type asked for
        // here, so a new row layout needs a change in both places.
        switch (p.row) {
        case 0: {
            auto cell = table.dequeueReusableCell<kit::BaseSingleLabelTableViewCell>("single", p);
            cell->TitleLabel->setText("Single label: Favourites");
            return cell;
        }
        case 1: {
            auto cell = table.dequeueReusableCell<kit::BaseSubtitleTableViewCell>("subtitle", p);
            cell->TitleLabel->setText("Subtitle: Season 2");
            cell->SubtitleLabel->setText("10 episodes");
            return cell;
        }
        case 2: {
            auto cell = table.dequeueReusableCell<kit::BaseMultiSubtitleTableViewCell>("multi", p);
            cell->TitleLabel->setText("Multi subtitle: Episode 4");
            cell->SubtitleLabel->setText("The Long Way Home");
            cell->DetailLabel->setText("48 min · watched to 12:40");
            return cell;
        }
        case 3: {
            auto cell =
                table.dequeueReusableCell<kit::BaseAvatarSubtitleTableViewCell>("avatar", p);
            cell->AvatarImageView->setImage(Badge(2));
            cell->TitleLabel->setText("Avatar: City News 24");
            cell->SubtitleLabel->setText("Evening News · 19:30");
            return cell;
        }
        case 4: {
            auto cell = table.dequeueReusableCell<kit::LabelAndTextFieldTableViewCell>("field", p);
            cell->TitleLabel->setText("Name");
            cell->TextField->setText("Living room");
            return cell;
        }
        default: {
            auto cell =
                table.dequeueReusableCell<kit::LabelDescriptionTableViewCell>("description", p);
            cell->TitleLabel->setText("Version");
            cell->DescriptionLabel->setText("0.1.0");
            return cell;
        }
        }
    }
};

class KitCellsController : public TableViewController {
public:
    KitCellsController() : TableViewController(TableViewStyle::InsetGrouped) {}
    void viewDidLoad() override
    {
        TableViewController::viewDidLoad();
        setTitle("Kit cells");
        auto& table = tableView();
        table.registerCell<kit::BaseSingleLabelTableViewCell>("single");
        table.registerCell<kit::BaseSubtitleTableViewCell>("subtitle");
        table.registerCell<kit::BaseMultiSubtitleTableViewCell>("multi");
        table.registerCell<kit::BaseAvatarSubtitleTableViewCell>("avatar");
        table.registerCell<kit::LabelAndTextFieldTableViewCell>("field");
        table.registerCell<kit::LabelDescriptionTableViewCell>("description");
        // One object serves as data source and delegate, and the controller's member keeps it
        // alive.
        table.setDataSource(source);
        table.setDelegate(source);
    }
    std::shared_ptr<KitCellsSource> source = std::make_shared<KitCellsSource>();
};

// A channel row that loads its programme only while shown.
class ChannelRow : public kit::LoadableEntity {
public:
    ChannelRow(std::string name, std::string programme, int index)
        : name(std::move(name)), programme(std::move(programme)), index(index)
    {}
    // Finishes at once and changes only the flag. A cell that is already filled keeps its old text
    // until it is configured again.
    void Load() override { loaded = true; }
    // Leaves `loaded` as it is, so a row that was shown once keeps its programme after it leaves
    // the screen.
    void StopLoading() override {}
    std::string name, programme;
    int index;
    bool loaded = false;
};
using ChannelRowPtr = std::shared_ptr<ChannelRow>;

// A list that starts empty and shows what is put into `items`. The source made in viewDidLoad ties
// together the table, the collection and the \"channel\" cells, so rows can be added later without
// touching the table.
class KitListController : public TableViewController {
public:
    void viewDidLoad() override
    {
        TableViewController::viewDidLoad();
        setTitle("Channels");
        auto& table = tableView();
        table.registerCell<kit::BaseAvatarSubtitleTableViewCell>("channel");
        table.estimatedRowHeight = 64;
        source = kit::LoadableEntityTableViewSource<ChannelRowPtr>::Attach(
            table, std::make_shared<kit::LoadableEntityTableViewSource<ChannelRowPtr>>(
                       table, items, "channel",
                       [](TableViewCell& cell, const ChannelRowPtr& row, IndexPath) {
                           // The cast holds because \"channel\" is registered above with this cell
                           // type; change the two together.
                           auto& channel = static_cast<kit::BaseAvatarSubtitleTableViewCell&>(cell);
                           channel.AvatarImageView->setImage(Badge(row->index));
                           channel.TitleLabel->setText(row->name);
                           // Reads the flag at the moment the cell is configured, so a row that
                           // has not loaded by then shows the ellipsis. KitListScreen reloads the
                           // table for this reason.
                           channel.SubtitleLabel->setText(row->loaded ? row->programme : "…");
                       }));
    }
    mvvm::ObservableCollection<ChannelRowPtr> items;
    std::shared_ptr<kit::LoadableEntityTableViewSource<ChannelRowPtr>> source;
};

// Makes new rows on each call, none of them loaded. The index is the position in the table and
// picks the badge's colour.
std::vector<ChannelRowPtr> Channels()
{
    const char* names[][2] = {
        {"City News 24", "Evening News · 19:30"},    {"Nordic Sports", "Ski Jumping · Live"},
        {"Film Classics", "The Harbour · 20:15"},    {"Kids Planet", "Drawing Club · 18:00"},
        {"Science Now", "Deep Oceans · 21:00"},      {"Music Lounge", "Late Session · 22:30"},
        {"Weather Plus", "Forecast · 19:55"},        {"History One", "Old Bridges · 20:00"},
        {"Comedy Central Line", "Stand-up · 23:00"}, {"Travel Guide", "Lisbon · 19:00"},
    };
    std::vector<ChannelRowPtr> rows;
    int index = 0;
    for (const auto& name : names) {
        rows.push_back(std::make_shared<ChannelRow>(name[0], name[1], index));
        ++index;
    }
    return rows;
}

// Posters on the springy layout.
class SpringyPosters : public CollectionViewDataSource {
public:
    // At three posters to a line this makes 20 lines, 20 * 150 + 19 * 14 = 3266 points high, which
    // leaves room to scroll.
    int numberOfItemsInSection(CollectionView&, int) override { return 60; }
    std::shared_ptr<CollectionViewCell> cellForItem(CollectionView& view, IndexPath p) override
    {
        auto cell = view.dequeueReusableCell("poster", p);
        // Row 1 gives 0.13 and row 8 gives 1.04, which wraps to 0.04, so the colours start over
        // slightly shifted. The colour is set on each call because a reused cell still has that of
        // its last row.
        const double hue = std::fmod(p.row * 0.13, 1.0);
        cell->contentView().setBackgroundColor(
            Color::rgba(0.2 + 0.6 * hue, 0.3 + 0.3 * (1 - hue), 0.55, 1));
        cell->contentView().layer().setCornerRadius(10);
        return cell;
    }
};

class SpringyController : public ViewController {
public:
    // The collection view is itself the controller's view, so it is made here and passed to
    // setView instead of being added to a plain view later. The layout gets its sizes before the
    // collection view is built on it.
    void loadView() override
    {
        layout = std::make_shared<kit::BounceCollectionViewFlowLayout>(kit::SpringPreset::Loose);
        // Three posters with two gaps need 3 * 110 + 2 * 10 = 350 points across, and four need
        // 470.
        layout->itemSize = {110, 150};
        layout->minimumInteritemSpacing = 10;
        layout->minimumLineSpacing = 14;
        layout->sectionInset = {12, 16, 12, 16};
        collection = std::make_shared<CollectionView>(layout);
        collection->setBackgroundColor(Color::systemBackground());
        collection->registerCell<CollectionViewCell>("poster");
        collection->setDataSource(source);
        setView(collection);
        setTitle("Springy layout");
    }
    std::shared_ptr<SpringyPosters> source = std::make_shared<SpringyPosters>();
    std::shared_ptr<kit::BounceCollectionViewFlowLayout> layout;
    std::shared_ptr<CollectionView> collection;
};

} // namespace

ControllerScreen KitViewsScreen(Size size)
{
    auto screen = MakeKitScreen("kit-views", size);
    auto controller = std::make_shared<KitViewsController>();
    screen.host->setRootViewController(InKitNavigation(controller));
    SettleKit(screen, 0.3);
    return screen;
}

// Layout alone is enough here: no time is passed, so the run loop's clock stays untouched.
ControllerScreen KitCellsScreen(Size size)
{
    auto screen = MakeKitScreen("kit-cells", size);
    screen.host->setRootViewController(InKitNavigation(std::make_shared<KitCellsController>()));
    SettleKit(screen);
    return screen;
}

// All three states start from the same laid-out list without rows. Empty takes neither branch,
// Loading swaps the empty state for the loading sign, and Filled adds rows and reloads. The last
// settling applies to each of them.
ControllerScreen KitListScreen(Size size, KitListState state)
{
    // Indexed by the state's number, so the order must follow the values of KitListState.
    const char* names[] = {"kit-list-empty", "kit-list-loading", "kit-list-filled"};
    auto screen = MakeKitScreen(names[int(state)], size);
    auto controller = std::make_shared<KitListController>();
    screen.host->setRootViewController(InKitNavigation(controller));
    SettleKit(screen);
    if (state == KitListState::Loading) {
        // While the first page loads, the list says nothing about being empty.
        kit::ListStateHelpers::HideEmptyState(controller->tableView());
        kit::ListStateHelpers::ShowLoading(controller.get(), true);
    } else if (state == KitListState::Filled) {
        // Filled without the insertion animation, as a list arrives on its first display.
        View::performWithoutAnimation([&] { controller->items.AddRange(Channels()); });
        // This layout brings the new rows on screen, which is when they load. Without it the
        // reload below would find rows that are still not loaded.
        SettleKit(screen);
        // The rows that loaded while shown now show their programme.
        controller->tableView().reloadData();
    }
    SettleKit(screen, 0.3);
    return screen;
}

// Plays a drag by hand and returns in the middle of it. No Ended touch is sent and no settling
// follows, since more time would let the far rows catch up and the effect would be gone.
ControllerScreen KitSpringyScreen(Size size)
{
    auto screen = MakeKitScreen("kit-springy", size);
    auto controller = std::make_shared<SpringyController>();
    screen.host->setRootViewController(InKitNavigation(controller));
    SettleKit(screen);
    // A finger near the top drags the posters up; the far rows trail behind it.
    auto clock = std::make_shared<base::ManualClock>();
    // Set here and not through SettleKit, because the clock steps and the touches have to
    // alternate.
    RunLoop::main().setClock(clock);
    auto& window = *screen.window;
    // Read after the manual clock is set, so the touch times and the run loop count from the same
    // start.
    const double start = RunLoop::main().now();
    window.sendTouch(1, TouchPhase::Began, {200, 200}, start);
    // Six moves of 30 points take the finger from y 200 to y 20 in 0.096 seconds. Each round
    // advances the clock and runs the due work, then sends the move stamped with that same time,
    // then lays out, so the layout meets the moves one by one and not as a single jump of 180
    // points.
    for (int step = 1; step <= 6; ++step) {
        clock->Advance(base::TimeSpan::FromSeconds(0.016));
        RunLoop::main().runDueWork();
        window.sendTouch(1, TouchPhase::Moved, {200, 200.0 - 30 * step}, start + 0.016 * step);
        window.layoutIfNeeded();
    }
    RunLoop::main().setClock(nullptr);
    window.layoutIfNeeded();
    return screen;
}

} // namespace tavlo::gallery
