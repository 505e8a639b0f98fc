/*
 * Builds windows of view controllers filled with fixed sample content. A screen function gets a
 * window and host from MakeScreen, puts tables or a poster grid into navigation, split or tab
 * controllers, hands the outermost one to the host and calls Settle. Source objects supply the
 * rows and posters, and their controllers keep them alive. Where a selected row, sheet or popover
 * is wanted, the base screen is settled first, then changed and settled again.
 */
#include "ControllerScreens.h"

#include "GalleryScreens.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/PresentationController.h"
#include "platform/ui/controllers/SplitViewController.h"
#include "platform/ui/controllers/TabBarController.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/CollectionViewFlowLayout.h"
#include "platform/ui/lists/TableViewController.h"

#include <cairo.h>
#include <cmath>
#include <cstring>
#include <functional>

namespace tavlo::gallery {

using namespace ui;

namespace {

// A table of fixed sections of rows, each row a cell style, texts and an accessory.
struct Row {
    // The tables below fill rows by position, so the order of these fields matters.
    std::string text;
    std::string detail;
    TableViewCellAccessoryType accessory = TableViewCellAccessoryType::None;
    TableViewCellStyle style = TableViewCellStyle::Value1;
    // Clear stands for no icon: a row that leaves this out gets no swatch.
    Color icon = Color::clear();
};
// An empty header or footer means the section has none; StaticSource turns it into nullopt.
struct Section {
    std::string header;
    std::vector<Row> rows;
    std::string footer;
};

// An image of `side` pixels drawn by `draw` at twice the point size.
std::shared_ptr<Image> DrawnImage(int side, const std::function<void(cairo_t*)>& draw)
{
    // The side counts pixels, but the scale of 2 lets `draw` work in points: a side of 58 gives an
    // area of 29 by 29. The 2 passed to Image at the end must match this scale.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, 2, 2);
    draw(cr);
    // Finishes pending drawing before the surface's memory is read directly.
    cairo_surface_flush(surface);
    std::vector<std::uint32_t> pixels(std::size_t(side) * side);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Copies row by row because cairo may pad its rows: the stride can exceed side * 4 bytes,
    // while the image's pixels are packed without gaps.
    for (int y = 0; y < side; ++y)
        std::memcpy(&pixels[std::size_t(y) * side], data + y * stride, std::size_t(side) * 4);
    // The surface owns the memory behind `data`, so it is released after the copy.
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return std::make_shared<Image>(side, side, std::move(pixels), 2);
}

// A rounded square of one colour, as settings rows show beside their titles.
std::shared_ptr<Image> Swatch(Color color)
{
    // The 58 pixels match the 29 points of `side`. The colour's alpha is ignored and the square is
    // opaque, with a nearly opaque white disc over its centre.
    return DrawnImage(58, [color](cairo_t* cr) {
        const double side = 29, r = 6.5;
        // Starts without a current point, so no line leads into the first arc. The arcs then run
        // clockwise from the top right, and cairo joins them with the straight edges.
        cairo_new_sub_path(cr);
        cairo_arc(cr, side - r, r, r, -M_PI / 2, 0);
        cairo_arc(cr, side - r, side - r, r, 0, M_PI / 2);
        cairo_arc(cr, r, side - r, r, M_PI / 2, M_PI);
        cairo_arc(cr, r, r, r, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, color.red, color.green, color.blue, 1);
        cairo_fill(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        cairo_arc(cr, side / 2, side / 2, 5.5, 0, 2 * M_PI);
        cairo_fill(cr);
    });
}

// A tab icon drawn as a template: only its alpha counts, the tab bar tints it.
std::shared_ptr<Image> Icon(const std::function<void(cairo_t*)>& draw)
{
    // The area is 26 by 26 points, and the pen is set before `draw` runs so that the icons share
    // one line style. Capturing `draw` by reference works because DrawnImage calls it before
    // returning.
    return DrawnImage(52, [&draw](cairo_t* cr) {
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        cairo_set_line_width(cr, 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        draw(cr);
    });
}

// Serves fixed sections to a table as both its data source and its delegate. Indexes are used
// unchecked, so they must stay within the counts reported here.
class StaticSource : public TableViewDataSource, public TableViewDelegate {
public:
    explicit StaticSource(std::vector<Section> sections) : sections_(std::move(sections)) {}
    int numberOfSections(TableView&) override { return int(sections_.size()); }
    int numberOfRowsInSection(TableView&, int s) override { return int(sections_[s].rows.size()); }
    std::shared_ptr<TableViewCell> cellForRow(TableView&, IndexPath p) override
    {
        const Row& row = sections_[p.section].rows[p.row];
        // Makes a new cell for each call, with the style of its row, so the table needs no
        // registered cell.
        auto cell = std::make_shared<TableViewCell>(row.style);
        cell->textLabel().setText(row.text);
        if (!row.detail.empty())
            cell->detailTextLabel().setText(row.detail);
        cell->setAccessoryType(row.accessory);
        // A swatch moves the separator's left end to 60, the inset ChannelSource uses too. Other
        // rows keep the cell's own inset.
        if (!row.icon.isClear()) {
            cell->imageView().setImage(Swatch(row.icon));
            cell->separatorInset.left = 60;
        }
        return cell;
    }
    std::optional<std::string> titleForHeaderInSection(TableView&, int s) override
    {
        return sections_[s].header.empty() ? std::nullopt : std::optional(sections_[s].header);
    }
    std::optional<std::string> titleForFooterInSection(TableView&, int s) override
    {
        return sections_[s].footer.empty() ? std::nullopt : std::optional(sections_[s].footer);
    }

private:
    std::vector<Section> sections_;
};

// Makes a titled table controller around one StaticSource, which takes over the sections.
std::shared_ptr<TableViewController> StaticTable(const std::string& title, TableViewStyle style,
                                                 std::vector<Section> sections)
{
    auto controller = std::make_shared<TableViewController>(style);
    controller->setTitle(title);
    auto source = std::make_shared<StaticSource>(std::move(sections));
    controller->tableView().setDataSource(source);
    controller->tableView().setDelegate(source);
    // The local pointer ends with this function, so the controller gets a share in the source and
    // keeps it for as long as the table may ask for rows.
    controller->keepAlive(source);
    return controller;
}

// The first section has neither header nor footer, the second has both, and the third has rows
// without swatches. The checkmark is plain data: nothing in StaticSource moves it when a row is
// chosen.
std::vector<Section> SettingsSections()
{
    using A = TableViewCellAccessoryType;
    return {
        {"",
         {{"Playlists", "3", A::DisclosureIndicator, TableViewCellStyle::Value1,
           Color::systemBlue()},
          {"EPG sources", "2", A::DisclosureIndicator, TableViewCellStyle::Value1,
           Color::rgba8(255, 149, 0)},
          {"Parental control", "Off", A::DisclosureIndicator, TableViewCellStyle::Value1,
           Color::systemRed()}},
         ""},
        {"Playback",
         {{"Stream quality", "Automatic", A::DisclosureIndicator, TableViewCellStyle::Value1,
           Color::systemGreen()},
          {"Subtitles", "English", A::DisclosureIndicator, TableViewCellStyle::Value1,
           Color::rgba8(88, 86, 214)},
          {"Audio language", "Original", A::DisclosureIndicator, TableViewCellStyle::Value1,
           Color::rgba8(255, 45, 85)},
          {"Buffer", "4 seconds", A::DisclosureIndicator, TableViewCellStyle::Value1,
           Color::rgba8(90, 200, 250)}},
         "A longer buffer plays smoothly over slow connections but starts a little later."},
        {"Appearance",
         {{"System", "", A::Checkmark, TableViewCellStyle::Default},
          {"Light", "", A::None, TableViewCellStyle::Default},
          {"Dark", "", A::None, TableViewCellStyle::Default}},
         ""},
    };
}

// Serves both the pushed screen of NavigationScreen, which selects the second row, and the Guide
// tab of TabScreen, so a change here reaches both.
std::vector<Section> PlaylistSections()
{
    using A = TableViewCellAccessoryType;
    return {{"Playlists",
             {{"Home", "1,248 channels · updated today", A::DetailDisclosureButton,
               TableViewCellStyle::Subtitle},
              {"Sports pack", "86 channels · updated yesterday", A::DetailDisclosureButton,
               TableViewCellStyle::Subtitle},
              {"Films", "4,020 titles · updated 3 days ago", A::DetailDisclosureButton,
               TableViewCellStyle::Subtitle}},
             "Playlists refresh every night while the device is charging."}};
}

// ChannelSource takes its row count and its names from this list, so adding a name adds a row. The
// order matters as well: SplitScreen selects the second row to match the details of City News 24.
std::vector<std::string> ChannelNames()
{
    return {"Channel One HD",  "City News 24",        "Nature World",   "Kids Planet",
            "Sports Arena",    "Cinema Classic",      "Music Hits",     "Travel & Food",
            "Science Now",     "Comedy Central Plus", "Documentary+",   "Weather Live",
            "History Channel", "Jazz Lounge",         "Auto Motors TV", "Fashion One"};
}

// Channels as a plain table: number, name and what is on now.
class ChannelSource : public TableViewDataSource, public TableViewDelegate {
public:
    int numberOfRowsInSection(TableView&, int) override { return int(ChannelNames().size()); }
    std::shared_ptr<TableViewCell> cellForRow(TableView& table, IndexPath p) override
    {
        // Needs a cell registered as "channel", which ChannelList does. A reused cell may still
        // hold another row's content, so the texts, picture and inset are all set again.
        auto cell = table.dequeueReusableCell("channel", p);
        // Numbers start at 101, so row 1 reads 102 and City News 24.
        cell->textLabel().setText(std::to_string(p.row + 101) + "  " + ChannelNames()[p.row]);
        // The three texts take turns: rows 0 and 3 show the news, rows 1 and 4 the match, rows 2
        // and 5 the series.
        cell->detailTextLabel().setText(p.row % 3 == 0   ? "Evening News · until 20:30"
                                        : p.row % 3 == 1 ? "Live: Match of the Day"
                                                         : "The Great Outdoors · S2 E4");
        // The hue depends on the row alone, 0.5 for the first and 1.9 for the third, so a row
        // keeps its colours when its cell is made again.
        cell->imageView().setImage(Poster(58, 58, 0.5 + p.row * 0.7));
        cell->separatorInset.left = 60;
        return cell;
    }
};

// This table reuses cells, unlike those of StaticTable, so the way to make one is registered
// before the source that asks for it is set.
std::shared_ptr<TableViewController> ChannelList()
{
    auto controller = std::make_shared<TableViewController>(TableViewStyle::Plain);
    controller->setTitle("Channels");
    auto source = std::make_shared<ChannelSource>();
    auto& table = controller->tableView();
    table.registerCell(
        "channel", [] { return std::make_shared<TableViewCell>(TableViewCellStyle::Subtitle); });
    table.setDataSource(source);
    table.setDelegate(source);
    controller->keepAlive(source);
    return controller;
}

// A poster: the picture with a rounded corner, then its title and year.
class PosterCell : public CollectionViewCell {
public:
    // Creates the subviews once. PosterSource fills them in, and layoutSubviews places them when
    // the size is known.
    PosterCell()
    {
        image = std::make_shared<ImageView>();
        image->setContentMode(ContentMode::ScaleAspectFill);
        // Aspect fill can make the picture larger than its view; clipping cuts off the excess and
        // lets the rounded corners apply to it.
        image->setClipsToBounds(true);
        image->layer().setCornerRadius(8);
        contentView().addSubview(image);
        title = std::make_shared<Label>();
        title->setFont(Font::systemFont(13, FontWeight::Semibold));
        contentView().addSubview(title);
        year = std::make_shared<Label>();
        year->setFont(Font::systemFont(12));
        year->setTextColor(Color::secondaryLabel());
        contentView().addSubview(year);
    }
    void layoutSubviews() override
    {
        CollectionViewCell::layoutSubviews();
        // The bottom 38 points belong to the texts. In a cell of 112 by 206 the picture is 112 by
        // 168, the title spans 172 to 189 and the year 189 to 205.
        const Rect b = bounds();
        image->setFrame({0, 0, b.size.width, b.size.height - 38});
        title->setFrame({2, b.size.height - 34, b.size.width - 4, 17});
        year->setFrame({2, b.size.height - 17, b.size.width - 4, 16});
    }
    std::shared_ptr<ImageView> image;
    std::shared_ptr<Label> title, year;
};

class HeaderView : public CollectionReusableView {
public:
    HeaderView()
    {
        label = std::make_shared<Label>();
        label->setFont(Font::systemFont(22, FontWeight::Bold));
        addSubview(label);
    }
    // The side inset of 16 lines the text up with the section inset of the posters. The label
    // keeps its full height and moves down by 6, still within the 8 points above the first row.
    void layoutSubviews() override { label->setFrame(bounds().insetBy(16, 0).offsetBy(0, 6)); }
    std::shared_ptr<Label> label;
};

// Works out each poster from its position alone, so it looks the same whenever its cell is reused.
class PosterSource : public CollectionViewDataSource, public CollectionViewDelegateFlowLayout {
public:
    int numberOfSections(CollectionView&) override { return 2; }
    int numberOfItemsInSection(CollectionView&, int s) override { return s == 0 ? 6 : 12; }
    std::shared_ptr<CollectionViewCell> cellForItem(CollectionView& cv, IndexPath p) override
    {
        static const char* titles[] = {"The Long Night", "Harbour Lights", "Northbound",
                                       "Paper Moons",    "Glass Garden",   "Quiet Storm",
                                       "Silver Coast",   "Midnight Run",   "Open Water",
                                       "The Archivist",  "Red Canyon",     "Last Orbit"};
        auto cell = cv.dequeueReusableCell<PosterCell>("poster", p);
        // Numbers the items across both sections, 0 to 5 and then 6 to 17. The factor is the size
        // of the first section and must change with it.
        const int n = p.section * 6 + p.row;
        cell->image->setImage(Poster(80, 120, 0.4 + n * 0.9));
        // With 12 titles for 18 items, names repeat: n = 12 shows The Long Night again, in another
        // hue and year.
        cell->title->setText(titles[n % 12]);
        // Years run from 2009 to 2023: n = 6 gives 42 % 15 = 12, so 2021, and Thriller because it
        // is even.
        cell->year->setText(std::to_string(2009 + (n * 7) % 15) + " · " +
                            (n % 2 ? "Drama" : "Thriller"));
        return cell;
    }
    std::shared_ptr<CollectionReusableView>
    viewForSupplementaryElement(CollectionView& cv, const std::string& kind, IndexPath p) override
    {
        // The cast is not checked at run time, so the view registered as "header" must be a
        // HeaderView, as loadView arranges.
        auto view = std::static_pointer_cast<HeaderView>(
            cv.dequeueReusableSupplementaryView(kind, "header", p));
        view->label->setText(p.section == 0 ? "Continue watching" : "New this week");
        return view;
    }
};

// Uses the collection view itself as its view and owns the source as a member, which does for it
// what keepAlive does for the table controllers.
class PosterController : public ViewController {
public:
    void loadView() override
    {
        auto flow = std::make_shared<CollectionViewFlowLayout>();
        // Three posters side by side need 3 * 112 + 2 * 12 + 2 * 16 = 392 points of width.
        // PosterCell divides the height of 206 into picture and texts.
        flow->itemSize = {112, 206};
        flow->minimumInteritemSpacing = 12;
        flow->minimumLineSpacing = 18;
        flow->sectionInset = {8, 16, 20, 16};
        flow->headerReferenceSize = {0, 40};
        collection = std::make_shared<CollectionView>(flow);
        // The names must be those PosterSource asks for, and they are registered before it is set
        // as the data source.
        collection->registerCell<PosterCell>("poster");
        collection->registerSupplementaryView<HeaderView>(CollectionView::kElementKindSectionHeader,
                                                          "header");
        collection->setDataSource(source);
        collection->setDelegate(source);
        setView(collection);
    }
    std::shared_ptr<PosterSource> source = std::make_shared<PosterSource>();
    // Null until loadView has run.
    std::shared_ptr<CollectionView> collection;
};

// The details of one channel: a large picture, the programme and a description.
class ChannelDetail : public ViewController {
public:
    void viewDidLoad() override
    {
        // The title and texts are fixed and describe the row that SplitScreen selects; no code
        // links the two, so they must be changed together.
        setTitle("City News 24");
        view().setBackgroundColor(Color::systemBackground());
        artwork = std::make_shared<ImageView>(Poster(160, 90, 1.7));
        artwork->setContentMode(ContentMode::ScaleAspectFill);
        artwork->setClipsToBounds(true);
        artwork->layer().setCornerRadius(12);
        view().addSubview(artwork);
        heading = std::make_shared<Label>("Evening News");
        heading->setFont(Font::systemFont(28, FontWeight::Bold));
        view().addSubview(heading);
        time = std::make_shared<Label>("19:30 – 20:30 · News · Live");
        time->setFont(Font::systemFont(15, FontWeight::Medium));
        time->setTextColor(Color::systemRed());
        view().addSubview(time);
        body = std::make_shared<Label>(
            "The day's stories from the city and around the world, with the weather for the week "
            "ahead and the "
            "evening's sports results. Presented from the riverside studio.");
        body->setFont(Font::systemFont(16));
        body->setTextColor(Color::secondaryLabel());
        // Zero allows as many lines as the text needs, which the height measured during layout
        // relies on.
        body->setNumberOfLines(0);
        view().addSubview(body);
    }
    void viewDidLayoutSubviews() override
    {
        const Rect b = view().bounds();
        // Keeps a centred column at most 620 wide, with 24 points or more at the sides: a view 700
        // wide gives w = 620 and x = 40, one 400 wide gives w = 352 and x = 24.
        const double w = std::min(b.size.width - 48, 620.0);
        const double x = (b.size.width - w) / 2;
        // Frames are set from top to bottom because the later ones start from the end of the one
        // above. With w = 352 the picture is 198 high, so the heading starts at 242, the time at
        // 280 and the body at 312.
        artwork->setFrame({x, 24, w, w * 9 / 16});
        heading->setFrame({x, artwork->frame().maxY() + 20, w, 34});
        time->setFrame({x, heading->frame().maxY() + 4, w, 20});
        // The height of 1e6 stands for no limit, so the result is the height of the whole text
        // wrapped to w.
        body->setFrame({x, time->frame().maxY() + 12, w, body->sizeThatFits({w, 1e6}).height});
    }
    std::shared_ptr<ImageView> artwork;
    std::shared_ptr<Label> heading, time, body;
};

// Lays the window out twice, so that layout requested during the first pass is also done before
// the screen is used or changed further.
void Settle(ControllerScreen& screen)
{
    screen.window->layoutIfNeeded();
    screen.window->layoutIfNeeded();
}

} // namespace

// The window is made first because the host is built on it. ControllerScreen declares them in the
// same order, so the host is destroyed before the window is released. The caller still has to set
// a root controller and settle the screen.
ControllerScreen MakeScreen(const std::string& name, Size size, UserInterfaceIdiom idiom)
{
    ControllerScreen screen;
    screen.name = name;
    screen.window = std::make_shared<Window>(Rect{{0, 0}, size});
    screen.window->setBackgroundColor(Color::black());
    screen.host = std::make_unique<WindowRootHost>(*screen.window, idiom);
    return screen;
}

ControllerScreen NavigationScreen(Size size, bool pushed)
{
    auto screen = MakeScreen(pushed ? "navigation-pushed" : "navigation-grouped", size,
                             UserInterfaceIdiom::Phone);
    auto settings = StaticTable("Settings", TableViewStyle::InsetGrouped, SettingsSections());
    auto navigation = std::make_shared<NavigationController>(settings);
    navigation->navigationBar().prefersLargeTitles = true;
    screen.host->setRootViewController(navigation);
    if (pushed) {
        auto playlists = StaticTable("Playlists", TableViewStyle::InsetGrouped, PlaylistSections());
        // Overrides the bar's preference for large titles for this one screen.
        playlists->navigationItem().setLargeTitleDisplayMode(LargeTitleDisplayMode::Never);
        playlists->navigationItem().setRightBarButtonItem(
            std::make_shared<BarButtonItem>(BarButtonSystemItem::Add, nullptr));
        // The push is not animated, so one Settle completes it. The row is selected after that,
        // when the table has been laid out; {0, 1} is Sports pack.
        navigation->pushViewController(playlists, false);
        Settle(screen);
        playlists->tableView().selectRow({0, 1}, false, TableViewScrollPosition::None);
    }
    Settle(screen);
    return screen;
}

ControllerScreen PosterScreen(Size size)
{
    auto screen = MakeScreen("poster-collection", size, UserInterfaceIdiom::Phone);
    auto posters = std::make_shared<PosterController>();
    posters->setTitle("Films");
    // The button belongs to the poster controller's own item, as the bar shows the item of the
    // controller on top of the stack.
    posters->navigationItem().setRightBarButtonItem(
        std::make_shared<BarButtonItem>(BarButtonSystemItem::Search, nullptr));
    auto navigation = std::make_shared<NavigationController>(posters);
    navigation->navigationBar().prefersLargeTitles = true;
    screen.host->setRootViewController(navigation);
    Settle(screen);
    return screen;
}

// Passes no idiom and so gets Pad from MakeScreen, where the navigation, poster and tab screens
// ask for Phone.
ControllerScreen SplitScreen(Size size)
{
    auto screen = MakeScreen("split-view", size);
    auto channels = ChannelList();
    auto primary = std::make_shared<NavigationController>(channels);
    auto detail = std::make_shared<ChannelDetail>();
    detail->navigationItem().setRightBarButtonItems(
        {std::make_shared<BarButtonItem>(BarButtonSystemItem::Play, nullptr),
         std::make_shared<BarButtonItem>(BarButtonSystemItem::Bookmarks, nullptr)});
    auto secondary = std::make_shared<NavigationController>(detail);
    auto split = std::make_shared<SplitViewController>();
    // The order decides the roles: the channel list comes first as the primary side.
    split->setViewControllers({primary, secondary});
    screen.host->setRootViewController(split);
    Settle(screen);
    // Selects City News 24, the channel shown in the details, once the table has been laid out.
    channels->tableView().selectRow({0, 1}, false, TableViewScrollPosition::None);
    Settle(screen);
    return screen;
}

// Tab items are set on the navigation controllers, not on the screens inside them, because those
// are what the tab controller receives.
ControllerScreen TabScreen(Size size)
{
    auto screen = MakeScreen("tab-bar", size, UserInterfaceIdiom::Phone);
    auto live = std::make_shared<NavigationController>(ChannelList());
    live->tabBarItem() = {"Live TV", Icon([](cairo_t* cr) {
                              // Coordinates are points in Icon's 26 by 26 area: the frame spans 3
                              // to 23 across, and the line below it is centred on 13.
                              cairo_rectangle(cr, 3, 5, 20, 14);
                              cairo_move_to(cr, 9, 22);
                              cairo_line_to(cr, 17, 22);
                              cairo_stroke(cr);
                          }),
                          nullptr, std::nullopt, 0};
    auto posters = std::make_shared<PosterController>();
    posters->setTitle("Films");
    auto movies = std::make_shared<NavigationController>(posters);
    movies->tabBarItem() = {"Films", Icon([](cairo_t* cr) {
                                cairo_rectangle(cr, 5, 3, 16, 20);
                                // Stroking clears the path, so the frame is not part of the
                                // triangle filled next.
                                cairo_stroke(cr);
                                cairo_move_to(cr, 11, 9);
                                cairo_line_to(cr, 16, 13);
                                cairo_line_to(cr, 11, 17);
                                cairo_close_path(cr);
                                cairo_fill(cr);
                            }),
                            nullptr, std::string("2"), 0};
    auto guide = StaticTable("Guide", TableViewStyle::InsetGrouped, PlaylistSections());
    auto guideNavigation = std::make_shared<NavigationController>(guide);
    guideNavigation->tabBarItem() = {"Guide", Icon([](cairo_t* cr) {
                                         // Puts lines at heights 7, 13 and 19 into one path, which
                                         // is stroked once.
                                         for (int i = 0; i < 3; ++i) {
                                             cairo_move_to(cr, 4, 7 + i * 6);
                                             cairo_line_to(cr, 22, 7 + i * 6);
                                         }
                                         cairo_stroke(cr);
                                     }),
                                     nullptr, std::nullopt, 0};
    auto settings = std::make_shared<NavigationController>(
        StaticTable("Settings", TableViewStyle::InsetGrouped, SettingsSections()));
    settings->tabBarItem() = {"Settings", Icon([](cairo_t* cr) {
                                  cairo_arc(cr, 13, 13, 8, 0, 2 * M_PI);
                                  cairo_stroke(cr);
                                  cairo_arc(cr, 13, 13, 3, 0, 2 * M_PI);
                                  cairo_fill(cr);
                              }),
                              nullptr, std::nullopt, 0};
    auto tabs = std::make_shared<TabBarController>();
    tabs->setViewControllers({live, movies, guideNavigation, settings});
    // Selects Films. The index refers to the list set just before, so this has to follow it.
    tabs->setSelectedIndex(1);
    screen.host->setRootViewController(tabs);
    Settle(screen);
    return screen;
}

ControllerScreen FormSheetScreen(Size size)
{
    auto screen = MakeScreen("form-sheet", size);
    auto channels = ChannelList();
    auto root = std::make_shared<NavigationController>(channels);
    screen.host->setRootViewController(root);
    // Lays out the channel list first, so that the sheet is presented from a controller already in
    // the window.
    Settle(screen);
    using A = TableViewCellAccessoryType;
    auto form = StaticTable(
        "New Playlist", TableViewStyle::InsetGrouped,
        {{"Source",
          {{"Name", "Living room", A::None, TableViewCellStyle::Value1},
           {"Address", "https://tv.example.net/list.m3u", A::None, TableViewCellStyle::Value1},
           {"Programme guide", "Automatic", A::DisclosureIndicator, TableViewCellStyle::Value1}},
          "The address must start with http:// or https://."},
         {"Options",
          {{"Refresh nightly", "", A::Checkmark, TableViewCellStyle::Default},
           {"Group by country", "", A::None, TableViewCellStyle::Default}},
          ""}});
    form->navigationItem().setLeftBarButtonItem(
        std::make_shared<BarButtonItem>(BarButtonSystemItem::Cancel, nullptr));
    form->navigationItem().setRightBarButtonItem(
        std::make_shared<BarButtonItem>(BarButtonSystemItem::Save, nullptr));
    auto sheet = std::make_shared<NavigationController>(form);
    // The style and size go on the navigation controller, since that is what gets presented; the
    // form inside it supplies the rows and bar buttons.
    sheet->setModalPresentationStyle(ModalPresentationStyle::FormSheet);
    sheet->setPreferredContentSize({540, 520});
    root->presentViewController(sheet, false);
    Settle(screen);
    return screen;
}

ControllerScreen PopoverScreen(Size size)
{
    auto screen = MakeScreen("popover", size);
    auto channels = ChannelList();
    // The same object goes into the bar and later serves as the popover's anchor, so it must be in
    // the bar before the first Settle.
    auto sort = std::make_shared<BarButtonItem>("Sort", BarButtonItemStyle::Plain, nullptr);
    channels->navigationItem().setRightBarButtonItem(sort);
    auto root = std::make_shared<NavigationController>(channels);
    screen.host->setRootViewController(root);
    Settle(screen);
    using A = TableViewCellAccessoryType;
    auto menu = StaticTable("Sort by", TableViewStyle::InsetGrouped,
                            {{"Sort channels by",
                              {{"Number", "", A::Checkmark, TableViewCellStyle::Default},
                               {"Name", "", A::None, TableViewCellStyle::Default},
                               {"Recently watched", "", A::None, TableViewCellStyle::Default},
                               {"Favourites first", "", A::None, TableViewCellStyle::Default}},
                              ""}});
    menu->setModalPresentationStyle(ModalPresentationStyle::Popover);
    menu->setPreferredContentSize({300, 250});
    // Ties the menu to the button before it is presented, so that its place is known from the
    // start.
    menu->popoverPresentationController()->barButtonItem = sort;
    root->presentViewController(menu, false);
    Settle(screen);
    return screen;
}

} // namespace tavlo::gallery
