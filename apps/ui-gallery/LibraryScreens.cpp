/*
 * Builds the film detail, poster, downloads, recents and favourites screens from sample data and
 * renders each one to a PNG, once at a phone size and once at a tablet size. WriteLibraryScreens
 * owns the image loader and the Library, whose style carries the texts and the loader into the
 * view controllers. Film titles become poster addresses, and DrawnPosterFetcher turns those
 * addresses back into titles and draws the pictures. Each screen is built, then settled until its
 * pictures are in or time runs out, and only then written, because an earlier render could miss
 * posters.
 */
#include "LibraryScreens.h"

#include "GalleryPalette.h"

#include "ControllerScreens.h"
#include "app/catalogue/detail/VodChannelDetailPosterViewController.h"
#include "app/catalogue/detail/VodChannelDetailViewController.h"
#include "app/catalogue/downloads/MovieDownloadsViewController.h"
#include "app/catalogue/downloads/ProgrammeDownloadsViewController.h"
#include "app/catalogue/library/LibraryStyle.h"
#include "app/catalogue/library/LibraryTabViewController.h"
#include "app/catalogue/recents/LibraryLiveListViewController.h"
#include "app/catalogue/recents/LibraryPosterGridViewController.h"
#include "app/catalogue/tests/LibraryFakes.h"
#include "core/models/ChannelModelFields.h"
#include "core/models/DownloadModelFields.h"
#include "platform/async/MainThread.h"
#include "platform/base/Logger.h"
#include "platform/di/ServiceCollection.h"
#include "platform/di/ServiceProvider.h"
#include "platform/mvvm/ResourceManager.h"
#include "platform/mvvm/TextProvider.h"
#include "platform/render/PngBytes.h"
#include "platform/render/Renderer.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/images/ImageLoader.h"

#include <cairo.h>

#include <chrono>
#include <cmath>
#include <iostream>

namespace tavlo::gallery {

namespace {

using namespace tavlo::catalogue;
using Film = std::shared_ptr<viewmodels::ProgressItemViewModel>;
using Recording = std::shared_ptr<viewmodels::ItemObserver>;

// The downloads screens take the first seven by index, and the recents and favourites grids show
// all twelve. Spaces are fine in a title, but a slash or an underscore would not survive the trip
// through PosterAddress and back.
const char* const kFilms[] = {"Harbour Lights", "Night Train",   "The Long Winter",
                              "Northbound",     "Paper Moons",   "Glass Orchard",
                              "Salt and Iron",  "The Quiet Bay", "Last Ferry Home",
                              "Copper Sky",     "Undertow",      "Blue Hour"};

// Posters drawn on request: a colour ramp by title, a sun and the title, as PNG bytes, so the
// screens load them through the real image loader.
class DrawnPosterFetcher : public ui::ImageFetcher {
public:
    // Undoes PosterAddress: keeps what follows the last slash, drops the extension and turns
    // underscores into spaces, so a file part of "Night_Train.png" gives "Night Train". An address
    // without a slash is used whole, since npos + 1 wraps round to 0. The picture depends on the
    // title alone, so one address gives the same poster each time.
    std::vector<std::uint8_t> fetch(const std::string& address,
                                    const async::CancellationToken&) override
    {
        const auto slash = address.rfind('/');
        std::string title = address.substr(slash + 1);
        title = title.substr(0, title.rfind('.'));
        for (auto& c : title)
            if (c == '_')
                c = ' ';
        return Draw(title);
    }

private:
    // Paints back to front: the ramp over the whole surface, the sun, a dark wave across the lower
    // part and last the title, which therefore stays readable on top. The surface is 400 x 600
    // pixels, and the positions are mostly fractions of that.
    static std::vector<std::uint8_t> Draw(const std::string& title)
    {
        const int w = 400, h = 600;
        // Folds the title's bytes into a hue from 0 up to 6, where 6 is a full turn. "A" is byte
        // 65, so 65 * 0.37 = 24.05, which leaves 0.05; a following "B" adds 24.42 and leaves 0.47.
        // The cast to unsigned char keeps bytes above 127 from counting as negative.
        double hue = 0;
        for (char c : title)
            hue = std::fmod(hue + double(static_cast<unsigned char>(c)) * 0.37, 6.0);
        // A cosine with a period of 6, matching the range of hue, so the colours run on smoothly
        // where hue wraps. Its result stays between 0.1 and 0.9. Shifts of 0, 2 and 4 put red,
        // green and blue a third of a turn apart.
        auto channel = [](double h, double shift) {
            return 0.5 + 0.4 * std::cos((h + shift) * M_PI / 3);
        };
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(surface);
        cairo_pattern_t* ramp = cairo_pattern_create_linear(0, 0, 0, h);
        cairo_pattern_add_color_stop_rgb(ramp, 0, channel(hue, 0), channel(hue, 2),
                                         channel(hue, 4));
        // The lower end is the same hue at about a quarter of the strength, with slightly more
        // blue, which gives the white title a dark ground.
        cairo_pattern_add_color_stop_rgb(ramp, 1, channel(hue, 0) * 0.25, channel(hue, 2) * 0.25,
                                         channel(hue, 4) * 0.3);
        cairo_set_source(cr, ramp);
        cairo_paint(cr);
        cairo_pattern_destroy(ramp);
        cairo_set_source_rgba(cr, 1, 0.92, 0.75, 0.85);
        cairo_arc(cr, w * 0.65, h * 0.36, 70, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        // The curve is the top edge of the wave, and the two lines run down the right side and
        // along the bottom. The left side needs no line, because cairo_fill closes an open path
        // itself.
        cairo_move_to(cr, 0, h * 0.62);
        cairo_curve_to(cr, w * 0.3, h * 0.5, w * 0.6, h * 0.7, w, h * 0.58);
        cairo_line_to(cr, w, h);
        cairo_line_to(cr, 0, h);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 40);
        cairo_text_extents_t extents;
        cairo_text_extents(cr, title.c_str(), &extents);
        // Shrinks a title that is wider than the poster less 20 pixels on either side. At 450 wide
        // the scale is 360 / 450 = 0.8 and the font size drops to 32; a title that fits keeps 40.
        // The inner max avoids a division by zero for a title with no width.
        const double scale = std::min(1.0, (w - 40) / std::max(1.0, extents.width));
        cairo_set_font_size(cr, 40 * scale);
        // Measured again because the first extents belong to size 40, and centring with them would
        // put a shrunken title too far left.
        cairo_text_extents(cr, title.c_str(), &extents);
        // Text is drawn from its origin, not from the left edge of its ink, so x_bearing is taken
        // off to centre the visible letters.
        cairo_move_to(cr, (w - extents.width) / 2 - extents.x_bearing, h - 70);
        cairo_show_text(cr, title.c_str());
        cairo_destroy(cr);
        // The bytes have to be taken while the surface still exists. Destroying the context first
        // is fine, as the surface has its own reference until the call below.
        auto bytes = render::PngBytes(surface);
        cairo_surface_destroy(surface);
        return bytes;
    }
};

// Drops what it is given and reports each level as disabled, so callers that ask first can skip
// building their messages. QuietLoggers hands one out for any logger name.
class QuietLogger : public base::ILogger {
public:
    void Write(base::LogLevel, std::string_view) override {}
    bool IsEnabled(base::LogLevel) const override { return false; }
};

class QuietLoggers : public base::ILoggerFactory {
public:
    std::shared_ptr<base::ILogger> CreateLogger(std::string_view) override
    {
        return std::make_shared<QuietLogger>();
    }
};

// Gives a title the address that DrawnPosterFetcher can read back: "Paper Moons" gets the file
// name "Paper_Moons.png". Only spaces are replaced, so the brackets in "Harbour Lights (1951)"
// pass through as they are.
std::string PosterAddress(const std::string& title)
{
    std::string file = title;
    for (auto& c : file)
        if (c == ' ')
            c = '_';
    return "https://posters.test/" + file + ".png";
}

// Makes the sample items and holds what they share. The style starts out default-made and is
// filled in by WriteLibraryScreens, which has to happen before a view controller is given it.
struct Library {
    std::shared_ptr<QuietLoggers> logs = std::make_shared<QuietLoggers>();
    LibraryStyle style;

    // With no state the film has no download at all; with one it gets a download model carrying
    // that raw number. Passing false for withPicture leaves the picture address unset, which shows
    // how a screen looks for an item without a poster.
    Film MakeFilm(const std::string& title, std::optional<std::int32_t> state = {},
                  bool withPicture = true)
    {
        auto item = std::make_shared<viewmodels::ProgressItemViewModel>(
            std::make_shared<fakes::NoPictures>(), std::make_shared<fakes::EchoStore>(),
            std::make_shared<fakes::NoTransfers>(), std::make_shared<fakes::NoDownloads>(),
            std::make_shared<fakes::NoLinks>(), logs);
        auto model = std::make_shared<models::ChannelModel>();
        // A fresh id for each call keeps items apart even when they share a title, as "Harbour
        // Lights" and other titles are used again from screen to screen.
        model->Id = base::Guid::NewGuid();
        models::Name(*model) = title;
        models::StreamAddress(*model) = "http://films.test/film.mp4";
        if (withPicture)
            models::PictureAddress(*model) = PosterAddress(title);
        item->SetModel(model);
        if (state) {
            auto download = std::make_shared<models::DownloadModel>();
            download->State = *state;
            models::FilePath(*download) = "/home/user/Downloads/Tavlo/" + title + ".mp4";
            item->SetItem(download);
            // The progress is set whatever the state is, so an item in state 3 carries 42 just
            // like one in state 2.
            item->SetProgress(42);
        }
        return item;
    }

    // Unlike a film, a recording has two names: the programme's title goes on the download and the
    // channel's name on the model. The pair is joined by ItemObserver::Create, and no id is set
    // here.
    Recording MakeRecording(const std::string& title, const std::string& channel,
                            std::int32_t state)
    {
        auto model = std::make_shared<models::ChannelModel>();
        models::Name(*model) = channel;
        auto download = std::make_shared<models::DownloadModel>();
        download->State = state;
        models::Title(*download) = title;
        return viewmodels::ItemObserver::Create(model, std::any(), download,
                                                std::make_shared<fakes::FixedPictureBase>(),
                                                std::make_shared<fakes::NoTransfers>());
    }
};

// Fills a new resource manager with these rows and nothing else, so a screen that asks for a
// further key needs a row added here. The culture is chosen after the rows are in.
std::shared_ptr<mvvm::TextProvider> Texts()
{
    auto resources = std::make_shared<mvvm::ResourceManager>();
    const std::pair<const char*, const char*> texts[] = {
        {"DownloadsTitle", "Downloads"},
        {"RecentsTitle", "Recents"},
        {"FavoritesTitle", "Favourites"},
        {"DownloadsFilmsTab", "Films"},
        {"DownloadsProgrammesTab", "Programmes"},
        {"DownloadsSectionUnderWay", "Downloading"},
        {"DownloadsSectionFinished", "Downloaded"},
        {"DownloadsSectionEnded", "Stopped or failed"},
        {"DownloadsSectionWaiting", "Scheduled"},
        {"DownloadsEdit", "Edit"},
        {"DownloadsDone", "Done"},
        {"LiveTvTitle", "Live TV"},
        {"MoviesTitle", "Films"},
        {"SeriesTitle", "Series"},
        {"EmptyList", "Nothing here yet"},
    };
    for (const auto& [key, text] : texts)
        resources->Add("", key, text);
    auto provider = std::make_shared<mvvm::TextProvider>(resources);
    provider->SetCulture("en");
    return provider;
}

// Lets the image loader finish what the screen asked for, then lays the window out again.
void Settle(ControllerScreen& screen, ui::ImageLoader& loader)
{
    // One limit of ten seconds covers all three passes together. When it runs out the waiting
    // loops end without an error, and the screen is written with whatever pictures have arrived.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Laying out is what makes views ask for their pictures, and a picture that arrives can change
    // the layout and lead to further requests. Each pass therefore lays out first and then runs
    // main-thread work until nothing is pending. With no requests waiting, a pass costs only a
    // layout.
    for (int pass = 0; pass < 3; ++pass) {
        screen.window->layoutIfNeeded();
        while (loader.pendingRequestCount() > 0 && std::chrono::steady_clock::now() < limit)
            async::MainThread::Instance().RunOneFor(std::chrono::milliseconds(10));
    }
    // Takes in whatever the last pass delivered, since nothing has been laid out after that.
    screen.window->layoutIfNeeded();
}

// The file name comes from the screen's name, so "detail-phone" is written as
// library-detail-phone.png. Names have to differ between screens, or two of them would go to the
// same path.
void Write(ControllerScreen& screen, double scale, const std::filesystem::path& out)
{
    render::Renderer renderer(screen.window->bounds().size, scale);
    renderer.render(*screen.window);
    const auto path = out / ("library-" + screen.name + ".png");
    renderer.writePng(path.string());
    std::cout << path.string() << "\n";
}

// Wires the view model to fakes from the catalogue tests and prepares it with the film, so the
// caller gets it ready to show. The film should already carry its model and details when it is
// passed in.
std::shared_ptr<viewmodels::VodChannelDetailViewModel> DetailViewModel(Library& library, Film film)
{
    viewmodels::VodChannelDetailViewModel::Services services;
    services.Channels = std::make_shared<fakes::EchoStore>();
    services.Downloads = std::make_shared<fakes::NoDownloads>();
    services.DownloadSaver = std::make_shared<fakes::EchoDownloadSaver>();
    services.Transfers = std::make_shared<fakes::IdleFilmTransfers>();
    services.Suffixes = std::make_shared<fakes::Mp4Suffix>();
    services.Opener = std::make_shared<fakes::NoOpening>();
    auto vm = std::make_shared<viewmodels::VodChannelDetailViewModel>(library.logs, nullptr,
                                                                      std::move(services));
    vm->Prepare(std::move(film));
    return vm;
}

// Returns a screen that is already settled, so the caller only has to write it. The favourite mark
// and the details are put on the film before the view model is prepared, and the related films are
// added before the controller is made. One related film has no picture, to show that case among
// the others.
ControllerScreen DetailScreen(Library& library, ui::ImageLoader& loader, ui::Size size,
                              ui::UserInterfaceIdiom idiom, const std::string& name,
                              std::optional<std::int32_t> state, bool favourite)
{
    auto screen = MakeScreen(name, size, idiom);
    auto film = library.MakeFilm("Harbour Lights (1951)", state);
    models::IsMarked(*film->Model()) = favourite;
    viewmodels::ItemDetails details;
    details.Description =
        "A lighthouse keeper spends his last winter on the northern coast, where the ferry "
        "stops coming in January and the radio is the only voice he hears. When a stranger "
        "washes up after a storm, the keeper must decide what the island owes to those it "
        "shelters. A quiet, luminous drama about duty, memory and the sea.";
    film->SetDetails(std::make_shared<viewmodels::ItemDetails>(details));
    auto viewModel = DetailViewModel(library, film);
    // The other films of its group, as the detail lists them below it.
    viewModel->RelatedItems()->ReplaceWith(
        {library.MakeFilm("Night Train (1962)"), library.MakeFilm("Northern Lights (2024)"),
         library.MakeFilm("Harbour at Dusk (2023)", std::nullopt, false),
         library.MakeFilm("The Long Winter"), library.MakeFilm("Orbit")});
    auto detail = std::make_shared<VodChannelDetailViewController>(viewModel, library.style,
                                                                   nullptr, nullptr);
    if (idiom == ui::UserInterfaceIdiom::Pad) {
        // On a tablet the detail is a 600 x 800 sheet over the screen that opened it.
        auto behind = std::make_shared<ui::ViewController>();
        behind->view().setBackgroundColor(ui::Color::systemGray());
        // The grey controller becomes the root before it presents, so the sheet has a controller
        // in the window to go up from. Passing false presents without animation, and the sheet
        // needs no time to slide in before the render.
        screen.host->setRootViewController(behind);
        detail->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
        behind->presentViewController(detail, false);
    } else {
        screen.host->setRootViewController(detail);
    }
    Settle(screen, loader);
    return screen;
}

} // namespace

void WriteLibraryScreens(const std::filesystem::path& out, double scale)
{
    std::filesystem::create_directories(out);
    ui::ImageLoaderOptions options;
    // The folder has a fixed name and is not emptied here, so files kept in it can outlast a run.
    // If a change to Draw does not show up in the posters, clear this folder first.
    options.cacheFolder = std::filesystem::temp_directory_path() / "tavlo-gallery-posters";
    ui::ImageLoader loader(options, std::make_shared<DrawnPosterFetcher>());
    // The style wants a shared pointer, but the loader lives on this function's stack, so the
    // deleter does nothing; a normal one would try to free a stack object. Copies of this pointer
    // must not be used after the function returns.
    auto sharedLoader = std::shared_ptr<ui::ImageLoader>(&loader, [](ui::ImageLoader*) {});

    Library library;
    {
        di::ServiceCollection collection;
        collection.AddInstance<shell::PaletteService>(CurrentPalette());
        // This assignment replaces the whole style. Texts and Images are therefore set after it;
        // set before, they would be lost.
        library.style = LibraryStyle::From(collection.Build().get());
    }
    library.style.Texts = Texts();
    library.style.Images = sharedLoader;

    // The name goes into the file names, and the idiom also decides whether DetailScreen uses a
    // sheet or fills the window.
    struct Device {
        std::string name;
        ui::Size size;
        ui::UserInterfaceIdiom idiom;
    };
    const Device devices[] = {{"phone", {390, 844}, ui::UserInterfaceIdiom::Phone},
                              {"tablet", {1180, 820}, ui::UserInterfaceIdiom::Pad}};

    // Each turn writes ten images: two details, a poster, two film downloads, one programme
    // downloads and four for recents and favourites. The inner blocks let go of one screen before
    // the next is built.
    for (const auto& device : devices) {
        {
            auto screen = DetailScreen(library, loader, device.size, device.idiom,
                                       "detail-" + device.name, std::nullopt, false);
            Write(screen, scale, out);
        }
        {
            // The same film as above, now with a download in state 2 and marked as a favourite, so
            // the two images can be compared side by side.
            auto screen = DetailScreen(library, loader, device.size, device.idiom,
                                       "detail-downloading-" + device.name, 2, true);
            Write(screen, scale, out);
        }
        {
            auto screen = MakeScreen("poster-" + device.name, device.size, device.idiom);
            auto vm = std::make_shared<viewmodels::VodChannelDetailPosterViewModel>(library.logs,
                                                                                    nullptr);
            vm->Prepare(library.MakeFilm("Harbour Lights"));
            screen.host->setRootViewController(
                std::make_shared<VodChannelDetailPosterViewController>(vm, library.style));
            Settle(screen, loader);
            Write(screen, scale, out);
        }
        // The first turn gives "downloads-films-phone" and the second
        // "downloads-films-editing-phone", both from the same list.
        for (const bool editing : {false, true}) {
            auto screen = MakeScreen(std::string("downloads-films") +
                                         (editing ? "-editing-" : "-") + device.name,
                                     device.size, device.idiom);
            auto vm = std::make_shared<mvvm::ViewModel>(library.logs, nullptr);
            mvvm::ObservableCollection<Film> films;
            // Seven films spread over states 2, 0, 3 and 5, with state 3 used four times so that
            // one group has several items. The fifth film has no picture.
            films.AddRange({library.MakeFilm(kFilms[0], 2), library.MakeFilm(kFilms[1], 0),
                            library.MakeFilm(kFilms[2], 3), library.MakeFilm(kFilms[3], 3),
                            library.MakeFilm(kFilms[4], 3, false), library.MakeFilm(kFilms[5], 3),
                            library.MakeFilm(kFilms[6], 5)});
            MovieDownloadsViewController::Bindings bindings;
            bindings.ViewModel = vm;
            bindings.Items = &films;
            auto filmsTab = std::make_shared<MovieDownloadsViewController>(bindings, library.style);
            mvvm::ObservableCollection<Recording> recordings;
            ProgrammeDownloadsViewController::Bindings programmeBindings;
            programmeBindings.ViewModel = vm;
            programmeBindings.Items = &recordings;
            auto programmesTab = std::make_shared<ProgrammeDownloadsViewController>(
                programmeBindings, library.style);
            auto tabs = std::make_shared<LibraryTabViewController>(LibraryTabs::Downloads, vm,
                                                                   library.style);
            // Films come first and programmes second. The programmes screen further down depends
            // on the same order when it selects index 1.
            tabs->setViewControllers({filmsTab, programmesTab});
            auto navigation = std::make_shared<ui::NavigationController>(tabs);
            screen.host->setRootViewController(navigation);
            Settle(screen, loader);
            // The list is settled before this point, so its items exist when they are picked.
            // Editing is turned on first, and then the source is called directly, as a tap on an
            // item would do. The two index paths differ in both numbers, so the picks fall in
            // different sections.
            if (editing) {
                filmsTab->ToggleEditing();
                filmsTab->Source().didSelectItem(filmsTab->Collection(), {0, 1});
                filmsTab->Source().didSelectItem(filmsTab->Collection(), {1, 0});
            }
            // Lays out the changes made by editing; in the other turn there is little left for it
            // to do.
            Settle(screen, loader);
            Write(screen, scale, out);
        }
        {
            auto screen =
                MakeScreen("downloads-programmes-" + device.name, device.size, device.idiom);
            auto vm = std::make_shared<mvvm::ViewModel>(library.logs, nullptr);
            mvvm::ObservableCollection<Film> films;
            MovieDownloadsViewController::Bindings bindings;
            bindings.ViewModel = vm;
            bindings.Items = &films;
            auto filmsTab = std::make_shared<MovieDownloadsViewController>(bindings, library.style);
            mvvm::ObservableCollection<Recording> recordings;
            // Covers the same four states as the film list, with state 3 used twice. The film list
            // in this block stays empty, as its tab is not the one shown.
            recordings.AddRange({library.MakeRecording("Evening News", "City News 24", 0),
                                 library.MakeRecording("Match of the Week", "Sport One", 2),
                                 library.MakeRecording("Nature's Edge", "Planet Docs", 3),
                                 library.MakeRecording("The Late Quiz", "Channel Five", 3),
                                 library.MakeRecording("Morning Jazz", "Radio Blue", 5)});
            ProgrammeDownloadsViewController::Bindings programmeBindings;
            programmeBindings.ViewModel = vm;
            programmeBindings.Items = &recordings;
            auto programmesTab = std::make_shared<ProgrammeDownloadsViewController>(
                programmeBindings, library.style);
            auto tabs = std::make_shared<LibraryTabViewController>(LibraryTabs::Downloads, vm,
                                                                   library.style);
            tabs->setViewControllers({filmsTab, programmesTab});
            tabs->setSelectedIndex(1);
            screen.host->setRootViewController(std::make_shared<ui::NavigationController>(tabs));
            Settle(screen, loader);
            Write(screen, scale, out);
        }
        for (const auto family : {LibraryFamily::Recents, LibraryFamily::Favourites}) {
            // Index 0 is the live list and 1 the poster grid, which makes four images per device
            // with the two families. The series tab is present in the bar but is not selected
            // here, so its list can stay empty.
            for (const int selected : {0, 1}) {
                const std::string familyName =
                    family == LibraryFamily::Recents ? "recents" : "favourites";
                auto screen =
                    MakeScreen(familyName + (selected == 0 ? "-live-" : "-films-") + device.name,
                               device.size, device.idiom);
                auto vm = std::make_shared<mvvm::ViewModel>(library.logs, nullptr);
                mvvm::ObservableCollection<Film> channels;
                // Channels are built with MakeFilm too, without a download and without a picture,
                // so the live rows show only what they draw for an item that has none.
                for (const char* name : {"City News 24", "Sport One", "Planet Docs", "Channel Five",
                                         "Radio Blue", "Kids Corner"})
                    channels.Add(library.MakeFilm(name, std::nullopt, false));
                mvvm::ObservableCollection<Film> films;
                for (const char* title : kFilms)
                    films.Add(library.MakeFilm(title));
                mvvm::ObservableCollection<Film> series;
                LibraryListBindings live{vm, &channels, nullptr, nullptr};
                LibraryListBindings grid{vm, &films, nullptr, nullptr};
                LibraryListBindings shows{vm, &series, nullptr, nullptr};
                auto tabs = std::make_shared<LibraryTabViewController>(
                    family == LibraryFamily::Recents ? LibraryTabs::Recents
                                                     : LibraryTabs::Favourites,
                    vm, library.style);
                // The order has to match the meaning of the selected index and the "-live-" and
                // "-films-" parts of the name; swapping two entries would put the wrong screen
                // under a file name.
                tabs->setViewControllers(
                    {std::make_shared<LibraryLiveListViewController>(family, live, library.style),
                     std::make_shared<LibraryPosterGridViewController>(family, LibraryKind::Films,
                                                                       grid, library.style),
                     std::make_shared<LibraryPosterGridViewController>(family, LibraryKind::Series,
                                                                       shows, library.style)});
                tabs->setSelectedIndex(selected);
                screen.host->setRootViewController(
                    std::make_shared<ui::NavigationController>(tabs));
                Settle(screen, loader);
                Write(screen, scale, out);
            }
        }
    }
}

} // namespace tavlo::gallery
