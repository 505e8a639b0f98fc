// The channel screens with demonstration data: the live list of a section, the film and series

#include "GalleryPalette.h"
// grids and a series' episodes, each at the phone (390x844) and the tablet (1180x820) size.
#include "ChannelScreens.h"

#include "ShellScreens.h"

#include "app/channels/ChannelItemContent.h"
#include "app/channels/ChannelScreenServices.h"
#include "app/channels/ChannelScreens.h"
#include "app/channels/guide/EPGChannelTableViewCell.h"
#include "platform/async/MainThread.h"
#include "platform/mvvm/NotifyObject.h"
#include "platform/mvvm/ObservableCollection.h"
#include "platform/mvvm/ResourceManager.h"
#include "platform/mvvm/TextProvider.h"
#include "platform/render/PngBytes.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Window.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/WindowRootHost.h"
#include "platform/ui/images/ImageLoader.h"
#include "platform/ui/lists/TableViewController.h"

#include <cairo.h>

#include <array>
#include <chrono>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

namespace tavlo::gallery {

namespace {

using namespace tavlo::channels;

// --- Demonstration items and view models -------------------------------------------------------

struct Channel {
    LiveRowContent Content;
};
// Can be found by argument-dependent lookup when a screen template works with Channel items,
// because both sit in the same namespace. Moving one of them elsewhere would end that. The same
// holds for ReadPoster with Film and ReadEpisode with Episode.
LiveRowContent ReadLiveRow(const Channel& channel)
{
    return channel.Content;
}

struct Film {
    PosterContent Content;
};
PosterContent ReadPoster(const Film& film)
{
    return film.Content;
}

struct Episode {
    EpisodeContent Content;
};
EpisodeContent ReadEpisode(const Episode& episode)
{
    return episode.Content;
}

// Stands in for the view models of the live list, the poster grids and the episode list at once.
// The screens are templates over their view model, so there is no interface to implement: they
// find these members by name when they are instantiated, and renaming one can break that.
template <typename TItem> class DemoList : public mvvm::NotifyObject {
public:
    explicit DemoList(std::string title) : title_(std::move(title)) {}
    mvvm::ObservableCollection<std::shared_ptr<TItem>>& Items() { return items_; }
    // The one title answers under both names, as a section's for channels and films and as the
    // series' for episodes.
    std::optional<std::string> SectionTitle() const { return title_; }
    std::optional<std::string> SeriesTitle() const { return title_; }
    // The commands are all null, so the demonstration screens have no action behind their rows and
    // buttons.
    std::shared_ptr<mvvm::ICommand> ItemSelectedCommand() const { return nullptr; }
    std::shared_ptr<mvvm::ICommand> ItemOptionsCommand() const { return nullptr; }
    std::shared_ptr<mvvm::ICommand> RemoveItemCommand() const { return nullptr; }
    std::shared_ptr<mvvm::ICommand> RefreshCommand() const { return nullptr; }
    std::shared_ptr<mvvm::ICommand> CloseCommand() const { return nullptr; }
    int LoadingState() const { return 0; }
    // Ends at once and leaves the items as they are, so searching does not filter the
    // demonstration list.
    async::Task<void> SearchAsync(std::string) { co_return; }
    async::Task<void> ResetSearchAsync() { co_return; }
    struct CalendarRequest {
        std::shared_ptr<models::ChannelModel> Channel;
        std::shared_ptr<models::ProgrammeModel> Programme;
    };
    base::Event<CalendarRequest> AddToCalendarRequested;

private:
    std::string title_;
    // Handed out by reference through Items, and the Fill functions add straight into it. Filling
    // comes before the screen is shown.
    mvvm::ObservableCollection<std::shared_ptr<TItem>> items_;
};

// The parent view model around a live list. ListViewModel returns the same object as `list`, so
// the parent screen and the child screen made from `list` see the same channels.
class DemoParent : public mvvm::NotifyObject {
public:
    std::optional<std::string> SectionTitle() const { return "News"; }
    const std::shared_ptr<DemoList<Channel>>& ListViewModel() const { return list; }
    std::shared_ptr<DemoList<Channel>> list = std::make_shared<DemoList<Channel>>("News");
};

// --- Pictures ------------------------------------------------------------------------------------

std::vector<std::uint8_t> ToPng(cairo_surface_t* surface)
{
    // Takes over the surface: it is encoded first and then released, so a caller must not touch it
    // after this call.
    auto bytes = render::PngBytes(surface);
    cairo_surface_destroy(surface);
    return bytes;
}

// Hue counts in full turns, not degrees, and whole turns are dropped, so 1.137 gives the colour of
// 0.137. It must not be negative, as it picks a row of the table below. Example: hue 0.5 with s
// and v at 1 gives h = 3, sector 3 and f = 0, so r, g, b = 0, 1, 1, which is cyan.
void Hsv(double hue, double s, double v, double& r, double& g, double& b)
{
    const double h = std::fmod(hue, 1.0) * 6;
    const int i = int(h);
    // Within a sector `v` is the strongest channel and `p` the weakest, while `q` falls and `t`
    // rises as `f` goes from 0 to 1.
    const double f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    // One row for each sixth of the colour circle, in order, saying which of the values goes to
    // red, green and blue.
    const std::array<std::array<double, 3>, 6> rgb{
        {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}}};
    r = rgb[std::size_t(i % 6)][0];
    g = rgb[std::size_t(i % 6)][1];
    b = rgb[std::size_t(i % 6)][2];
}

// A film poster: a dark gradient in the film's hue, a large circle and the title in capitals.
std::vector<std::uint8_t> PosterPng(const std::string& title, double hue)
{
    const int w = 400, h = 600;
    auto* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    auto* cr = cairo_create(surface);
    double r, g, b, r2, g2, b2;
    // The upper colour is bright and the lower one nearly black and slightly further round the
    // circle. The added 0.08 may pass 1, which Hsv wraps.
    Hsv(hue, 0.65, 0.75, r, g, b);
    Hsv(hue + 0.08, 0.8, 0.18, r2, g2, b2);
    auto* gradient = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(gradient, 0, r, g, b);
    cairo_pattern_add_color_stop_rgb(gradient, 1, r2, g2, b2);
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    // This drops just our own reference; the context holds another one for as long as the gradient
    // is its source.
    cairo_pattern_destroy(gradient);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.16);
    // A faint white disc at (248, 216) with radius 136, right of the middle; the darker one after
    // it lies at (120, 300) with radius 80.
    cairo_arc(cr, w * 0.62, h * 0.36, w * 0.34, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_arc(cr, w * 0.3, h * 0.5, w * 0.2, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    // Upper case is made byte by byte, which suits the plain ASCII titles used here. The cast
    // matters, because std::toupper is undefined for negative char values.
    std::string upper;
    for (char c : title)
        upper += char(std::toupper(static_cast<unsigned char>(c)));
    double size = 46;
    cairo_text_extents_t extents;
    // Shrinks the title in steps of 2 until it is at most 360 wide, leaving 20 on either side. The
    // smallest size tried is 16: after it `size` is 14 and the loop ends even if the text is still
    // too wide. The font set in the context is the one `extents` was measured with, while `size`
    // is already 2 less.
    do {
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, upper.c_str(), &extents);
        size -= 2;
    } while (extents.width > w - 40 && size > 14);
    cairo_set_source_rgb(cr, 1, 1, 1);
    // The ink starts x_bearing to the right of the drawing position, so that is taken off to
    // centre what is seen. With a width of 300 and a bearing of 3, x is 50 - 3 = 47. The y value
    // is the baseline.
    cairo_move_to(cr, (w - extents.width) / 2 - extents.x_bearing, h - 70);
    cairo_show_text(cr, upper.c_str());
    cairo_set_font_size(cr, 18);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    // Measured again, since `extents` still describes the title at its own size.
    cairo_text_extents(cr, "A TAVLO PREMIERE", &extents);
    cairo_move_to(cr, (w - extents.width) / 2 - extents.x_bearing, h - 36);
    cairo_show_text(cr, "A TAVLO PREMIERE");
    cairo_destroy(cr);
    return ToPng(surface);
}

// A channel logo: initials on a rounded square in the channel's colour.
std::vector<std::uint8_t> LogoPng(const std::string& initials, double hue)
{
    const int side = 120;
    auto* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
    auto* cr = cairo_create(surface);
    double r, g, b;
    Hsv(hue, 0.7, 0.85, r, g, b);
    const double radius = 26;
    // Starts the outline without a current point, so no line leads into the first arc. The four
    // arcs run clockwise from the top right corner, and cairo joins each to the next with a
    // straight edge; closing the path adds the left-over one.
    cairo_new_sub_path(cr);
    cairo_arc(cr, side - radius, radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, side - radius, side - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, radius, side - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, radius, radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_fill(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 44);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, initials.c_str(), &extents);
    cairo_set_source_rgb(cr, 1, 1, 1);
    // Centres the ink both ways. y_bearing is negative for letters standing on the baseline: with
    // a height of 32 and a bearing of -32 the baseline lands at 44 + 32 = 76.
    cairo_move_to(cr, (side - extents.width) / 2 - extents.x_bearing,
                  (side - extents.height) / 2 - extents.y_bearing);
    cairo_show_text(cr, initials.c_str());
    cairo_destroy(cr);
    return ToPng(surface);
}

// Keeps spaces out of the addresses by writing them as underscores; all other characters pass
// through. Decode turns every underscore back into a space, so a text that has one of its own
// would not survive the round trip.
std::string Encode(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == ' ' ? std::string("_") : std::string(1, c);
    return out;
}
std::string Decode(std::string text)
{
    for (auto& c : text)
        if (c == '_')
            c = ' ';
    return text;
}

// Answers the demonstration addresses ".../poster/<hue>/<title>" and ".../logo/<hue>/<AB>"
// by drawing them: the gallery never goes to the network.
class DrawingFetcher : public ui::ImageFetcher {
public:
    // Splits the address at its first two slashes and draws the result. "logo/0.083000/C1" gives
    // the kind "logo", the hue 0.083 and the text "C1". It works on local values alone, which
    // matters because the loader's pictures come from the task pool.
    std::vector<std::uint8_t> fetch(const std::string& address,
                                    const async::CancellationToken&) override
    {
        // The prefix is cut off by its length and not compared, so FillChannels and FillPosters
        // have to begin their addresses with exactly this text.
        const std::string rest = address.substr(std::string("http://demo.invalid/").size());
        const auto first = rest.find('/');
        const auto second = rest.find('/', first + 1);
        const std::string kind = rest.substr(0, first);
        // Throws if there is no number between the slashes. The Fill functions write it with
        // std::to_string, which gives six decimals.
        const double hue = std::stod(rest.substr(first + 1, second - first - 1));
        const std::string text = Decode(rest.substr(second + 1));
        // Whatever is not a logo is drawn as a poster.
        return kind == "logo" ? LogoPng(text, hue) : PosterPng(text, hue);
    }
};

// --- Data ----------------------------------------------------------------------------------------

base::DateTime Today(int hour, int minute)
{
    // The day is fixed, so the times in the pictures do not depend on when the gallery is run.
    return base::DateTime(2026, 12, 17, hour, minute, 0, base::DateTimeKind::Local);
}

void FillChannels(DemoList<Channel>& list)
{
    // One channel with its current and next programme. An empty title means there is none, and its
    // hour and minute are then not read.
    struct Row {
        const char* name;
        const char* initials;
        const char* now;
        int nowHour, nowMinute;
        const char* next;
        int nextHour, nextMinute;
    };
    const Row rows[] = {
        {"Tavlo News 24", "TN", "Morning Briefing", 8, 0, "Markets Today", 9, 0},
        {"City One", "C1", "Breakfast Live", 7, 30, "Local Weather", 9, 15},
        {"Nordic Nature", "NN", "Wild Coasts: The Fjords", 8, 15, "Arctic Summer", 9, 5},
        {"Sport Arena", "SA", "Champions Highlights", 8, 0, "Tennis: Quarter Final", 10, 0},
        {"Kids Planet", "KP", "The Paper Boats", 8, 20, "", 0, 0},
        {"Cinema Classic", "CC", "Harbour Lights (1954)", 7, 45, "Night Train", 9, 40},
        {"Music Box", "MB", "", 0, 0, "", 0, 0},
        {"Science Channel", "SC", "How Bridges Stand", 8, 30, "Inside the Atom", 9, 30},
        {"Travel & Food", "TF", "Street Kitchens of Lisbon", 8, 0, "Alpine Roads", 8, 55},
        {"History Now", "HN", "Empires of Salt", 7, 50, "The Lost Maps", 8, 50},
        {"Comedy Central Europe", "CE", "Stand-up Morning", 8, 10, "Sketch Hour", 9, 0},
        {"Weather Plus", "W+", "", 0, 0, "", 0, 0},
    };
    // Turns into the logo's hue. Steps of 0.083 are about a twelfth of the circle, so the twelve
    // rows go round it once, from 0 to 0.913, without repeating a colour.
    int index = 0;
    for (const auto& row : rows) {
        LiveRowContent content;
        content.ChannelTitle = row.name;
        content.PiconAddress = "http://demo.invalid/logo/" + std::to_string(index * 0.083) + "/" +
                               Encode(row.initials);
        // Looks at the first character, so an empty title leaves both the programme and its start
        // unset. "Music Box" gets neither programme, "Kids Planet" just the current one.
        if (*row.now) {
            content.NowTitle = row.now;
            // The table holds local times, but the row content gets them in UTC. In a zone one
            // hour ahead, 8:00 is stored as 7:00.
            content.NowStart = Today(row.nowHour, row.nowMinute).ToUniversalTime();
        }
        if (*row.next) {
            content.NextTitle = row.next;
            content.NextStart = Today(row.nextHour, row.nextMinute).ToUniversalTime();
        }
        list.Items().Add(std::make_shared<Channel>(Channel{content}));
        ++index;
    }
}

// Adds one film for each title, and leaves the last of every `withoutArt` films without a picture.
// The number must be above zero because it is used as a divisor; with 1, no film would have a
// picture.
void FillPosters(DemoList<Film>& list, const std::vector<const char*>& titles, int withoutArt)
{
    int index = 0;
    for (const char* title : titles) {
        // With 5, the films at index 4, 9 and 14 have no art, since 4 % 5 = 4. They keep an empty
        // address and a false flag, so the two agree.
        const bool art = index % withoutArt != withoutArt - 1;
        PosterContent content{title, std::nullopt, art};
        if (art)
            content.ImageAddress =
                "http://demo.invalid/poster/" + std::to_string(index * 0.137) + "/" + Encode(title);
        list.Items().Add(std::make_shared<Film>(Film{content}));
        ++index;
    }
}

// Two seasons of six episodes, added in order. The name index shifts with the season: season 1
// episode 1 takes (3 + 1) % 8 = 4, "Harbour Master", and season 2 episode 2 takes (6 + 2) % 8 = 0,
// "Pilot".
void FillEpisodes(DemoList<Episode>& list)
{
    const char* names[] = {"Pilot",          "The Crossing",   "Low Tide",    "Signals",
                           "Harbour Master", "The Long Night", "North Light", "Homecoming"};
    for (int season : {1, 2}) {
        for (int episode = 1; episode <= 6; ++episode) {
            EpisodeContent content;
            content.SeasonNumber = season;
            content.Title = "S" + std::to_string(season) + " E" + std::to_string(episode) + " · " +
                            names[(season * 3 + episode) % 8];
            content.Name = "The Long Road";
            list.Items().Add(std::make_shared<Episode>(Episode{content}));
        }
    }
}

// --- Screens -------------------------------------------------------------------------------------

// The guide's wide channel rows, in a plain list: no screen of the application shows them yet.
class GuideChannelRows : public ui::TableViewController, public ui::TableViewDataSource {
public:
    explicit GuideChannelRows(std::shared_ptr<DemoList<Channel>> channels)
        : channels_(std::move(channels))
    {}
    void viewDidLoad() override
    {
        ui::TableViewController::viewDidLoad();
        setTitle("Guide channels");
        // Has to happen before the data source is set and rows are asked for, because cellForRow
        // dequeues by this identifier.
        tableView().registerCell<EPGChannelTableViewCell>(
            EPGChannelTableViewCell::kReuseIdentifier);
        // Points at the data source part of this object while sharing ownership with the
        // controller itself. It needs the controller to be held by a shared_ptr already, which is
        // why it is done here and not in the constructor.
        tableView().setDataSource(std::shared_ptr<ui::TableViewDataSource>(
            shared_from_this(), static_cast<ui::TableViewDataSource*>(this)));
    }
    // The section number is ignored, so every section would show the full list; the rows are meant
    // for a single one.
    int numberOfRowsInSection(ui::TableView&, int) override
    {
        return static_cast<int>(channels_->Items().Count());
    }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, ui::IndexPath path) override
    {
        auto cell = table.dequeueReusableCell<EPGChannelTableViewCell>(
            EPGChannelTableViewCell::kReuseIdentifier, path);
        // Cells are reused, so the item is set each time, even on a cell that has shown another
        // channel before.
        cell->SetItem(channels_->Items()[static_cast<std::size_t>(path.row)]);
        return cell;
    }

private:
    std::shared_ptr<DemoList<Channel>> channels_;
};

// The few texts the channel screens look up by key. The manager is filled before the provider is
// made around it, and the provider keeps it alive.
std::shared_ptr<const mvvm::TextProvider> Texts()
{
    auto resources = std::make_shared<mvvm::ResourceManager>();
    const std::pair<const char*, const char*> texts[] = {
        {"LiveListTitle", "Channels"},   {"GuideTitle", "TV Guide"},
        {"RefreshingText", "Updating…"}, {"RefreshIdleText", "Pull to refresh"},
        {"SeasonTitle", "Season {0}"},   {"EmptyList", "Nothing to show yet"}};
    for (const auto& [key, text] : texts)
        resources->Add("", key, text);
    return std::make_shared<mvvm::TextProvider>(resources);
}

// A window and the host that refers to it. Members are destroyed in reverse order, so the host
// goes first and does not outlive its window; keep them in this order. Moving a Shot moves the
// pointers, and the window itself stays where it is.
struct Shot {
    std::shared_ptr<ui::Window> window;
    std::unique_ptr<ui::WindowRootHost> host;
};

// Puts the screen into a navigation stack in a white window of the given size. Nothing is laid out
// or loaded yet, so Settle has to follow before Write.
Shot Show(std::shared_ptr<ui::ViewController> screen, ui::Size size, ui::UserInterfaceIdiom idiom,
          bool largeTitles)
{
    Shot shot;
    shot.window = std::make_shared<ui::Window>(ui::Rect{{0, 0}, size});
    shot.window->setBackgroundColor(ui::Color::white());
    shot.host = std::make_unique<ui::WindowRootHost>(*shot.window, idiom);
    auto navigation = std::make_shared<ui::NavigationController>(std::move(screen));
    navigation->navigationBar().prefersLargeTitles = largeTitles;
    shot.host->setRootViewController(navigation);
    return shot;
}

void Settle(Shot& shot, ui::ImageLoader& loader)
{
    // Pictures arrive from the task pool; lay out, let them land, and lay out again.
    for (int round = 0; round < 200; ++round) {
        // Layout comes first in each round because it brings up the cells whose pictures are then
        // requested.
        shot.window->layoutIfNeeded();
        // Waits in real time, unlike a manual clock, and lets finished pictures be handed over on
        // the main thread. With 200 rounds of 10 milliseconds, a picture that does not arrive
        // holds things up for about two seconds.
        async::MainThread::Instance().RunFor(std::chrono::milliseconds(10));
        // No pending requests means little in the first rounds, when none may have been made yet.
        // So at least five rounds are run, 0 to 4, before the count may end the loop.
        if (round > 3 && loader.pendingRequestCount() == 0)
            break;
    }
    // Pictures that landed in the last round still need a layout, and the second pass takes up
    // what the first one changed.
    shot.window->layoutIfNeeded();
    shot.window->layoutIfNeeded();
}

void Write(Shot& shot, double scale, const std::filesystem::path& path)
{
    render::Renderer renderer(shot.window->bounds().size, scale);
    renderer.render(*shot.window);
    renderer.writePng(path.string());
    std::cout << path.string() << "\n";
}

} // namespace

// Draws the live list, the guide rows, both poster grids and the episodes for each device, and the
// section lists beside a channel list for the tablet alone.
void WriteChannelScreens(const std::filesystem::path& out, double scale)
{
    std::filesystem::create_directories(out);
    ui::ImageLoaderOptions options;
    options.cacheFolder = out / ".image-cache";
    auto loader = std::make_shared<ui::ImageLoader>(options, std::make_shared<DrawingFetcher>());
    // The screens take pictures, texts and colours from one installed set of services and not from
    // their constructors, so Install has to run before the first screen is made.
    ChannelScreenServices services;
    services.Images = loader;
    services.Texts = Texts();
    services.Palette = ChannelPalette::From(*CurrentPalette());
    ChannelScreenServices::Install(services);

    const std::vector<const char*> films = {
        "Harbour Lights", "Night Train",     "The Paper Boats", "Salt and Stone",
        "Glass Garden",   "Northern Line",   "Quiet Hours",     "The Cartographer",
        "Red Orchard",    "Blue Hour",       "Iron Coast",      "Summer of Kites",
        "Small Wonders",  "After the Storm", "The Last Ferry",  "Paper Moon Road"};
    const std::vector<const char*> series = {"The Long Road",  "Kingsbridge", "Deep Water",
                                             "Signal Lost",    "The Orchard", "Frontier Town",
                                             "Cold Case Unit", "Lighthouse",  "Parallel Lines",
                                             "The Bakery",     "High Street", "Moonbase Seven"};

    // Hides the toolkit's type of the same name inside this function, which is why the member is
    // written as ui::Size.
    struct Size {
        const char* name;
        ui::Size size;
        ui::UserInterfaceIdiom idiom;
    };
    for (const auto& device : {Size{"phone", {390, 844}, ui::UserInterfaceIdiom::Phone},
                               Size{"tablet", {1180, 820}, ui::UserInterfaceIdiom::Pad}}) {
        const std::string suffix = std::string("-") + device.name + ".png";
        {
            auto parentViewModel = std::make_shared<DemoParent>();
            FillChannels(*parentViewModel->list);
            auto parent =
                std::make_shared<LiveChannelsParentViewController<DemoParent>>(parentViewModel);
            auto list = std::make_shared<LiveChannelsViewController<DemoList<Channel>>>(
                parentViewModel->list);
            // The child goes in before Show, so that it is part of the first layout. Its view
            // model is the parent's own list.
            parent->AddChildScreen(list, list->ChildKind);
            auto shot = Show(parent, device.size, device.idiom, false);
            Settle(shot, *loader);
            // Done once the screen is up. It can change the navigation item, so the screen is
            // settled a second time before it is written.
            list->ConfigureNavigationItem();
            Settle(shot, *loader);
            Write(shot, scale, out / ("channels-live-list" + suffix));
        }
        // No such picture is written for the phone. The view models are new ones, so nothing
        // carries over from the shot before.
        if (device.idiom == ui::UserInterfaceIdiom::Pad) {
            // The tablet opens a section beside the section lists.
            auto parentViewModel = std::make_shared<DemoParent>();
            FillChannels(*parentViewModel->list);
            auto parent =
                std::make_shared<LiveChannelsParentViewController<DemoParent>>(parentViewModel);
            auto list = std::make_shared<LiveChannelsViewController<DemoList<Channel>>>(
                parentViewModel->list);
            parent->AddChildScreen(list, list->ChildKind);
            // Show still wraps the split view in a navigation stack, and that outer stack's bar is
            // the one hidden below. This has to happen before the first settle.
            auto shot = Show(SectionListsBeside(parent), device.size, device.idiom, false);
            // The split view brings its columns' own bars.
            if (auto* navigation =
                    dynamic_cast<ui::NavigationController*>(shot.host->rootViewController()))
                navigation->setNavigationBarHidden(true, false);
            Settle(shot, *loader);
            list->ConfigureNavigationItem();
            Settle(shot, *loader);
            Write(shot, scale, out / ("channels-sections-beside" + suffix));
        }
        {
            auto channels = std::make_shared<DemoList<Channel>>("Guide channels");
            FillChannels(*channels);
            auto shot = Show(std::make_shared<GuideChannelRows>(channels), device.size,
                             device.idiom, false);
            Settle(shot, *loader);
            Write(shot, scale, out / ("channels-guide-rows" + suffix));
        }
        // Films and series share the Film item and the same grid; the entries differ in file name,
        // titles and heading.
        for (const auto& [name, titles, title] :
             {std::tuple{"channels-films-grid", films, "Drama"},
              std::tuple{"channels-series-grid", series, "Crime & Mystery"}}) {
            auto viewModel = std::make_shared<DemoList<Film>>(title);
            FillPosters(*viewModel, titles, 5);
            auto grid = std::make_shared<VodChannelsViewController<DemoList<Film>>>(viewModel);
            // The grids are the screens shown with large titles; the others pass false.
            auto shot = Show(grid, device.size, device.idiom, true);
            Settle(shot, *loader);
            Write(shot, scale, out / (name + suffix));
        }
        {
            auto viewModel = std::make_shared<DemoList<Episode>>("The Long Road");
            FillEpisodes(*viewModel);
            auto episodes =
                std::make_shared<TvSerieChannelEpisodesViewController<DemoList<Episode>>>(
                    viewModel);
            auto shot = Show(episodes, device.size, device.idiom, false);
            Settle(shot, *loader);
            Write(shot, scale, out / ("channels-episodes" + suffix));
        }
    }
    // Replaces the installed services with empty ones, so the loader and the texts are not held
    // past this call. It comes last, after every screen has been written.
    ChannelScreenServices::Install({});
}

} // namespace tavlo::gallery
