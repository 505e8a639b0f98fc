/*
 * Checks the file chooser from its folder listing up to its drawn pixels. A small tree of files in
 * a temporary folder is listed directly, then walked through a presented chooser whose outcome
 * arrives at a DocumentPicker and is written down by PickLog. The toolkit chooser is tested on top
 * of that, for the folder it remembers between picks. The last test renders the window off screen
 * and counts pixels by colour. A dismissal needs the clock advanced before the root is free again.
 */
#include "platform/ui/files/FileChooserViewController.h"

#include "ControllerTestSupport.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/files/ToolkitDocumentChooser.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewCell.h"
#include "testing/TempDir.h"

#include <fstream>

namespace tavlo::ui {
namespace {

// Holds both name patterns and a MIME type; only the patterns can be matched against a file name.
const std::vector<std::string> kPlaylistTypes{"*.m3u", "*.m3u8", "audio/x-mpegurl"};

// A folder with a sub-folder, playlists, another file and a hidden one.
void MakeFiles(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder / "Lists");
    std::filesystem::create_directories(folder / ".config");
    // The names mix letter cases on purpose: a plain byte order would put "Sport.M3U8" before
    // "b.m3u", while the listing is expected to put it last. Each stream is a temporary, so its
    // file is written and closed before the next one starts.
    for (const char* name : {"news.m3u", "Sport.M3U8", "b.m3u", "notes.txt", ".hidden.m3u"})
        std::ofstream(folder / name) << "#EXTM3U\n";
    std::ofstream(folder / "Lists" / "deep.m3u") << "#EXTM3U\n";
}

std::vector<std::string> Names(const FolderListing& listing)
{
    std::vector<std::string> names;
    // Folders get a slash, so that the expected lists can tell them from files.
    for (const auto& entry : listing.entries)
        names.push_back(entry.name + (entry.isFolder ? "/" : ""));
    return names;
}

// How the pick ended, as the picker's listeners heard it.
struct PickLog {
    std::vector<std::string> events;
    std::vector<base::Subscription> subscriptions;
    // The callbacks hold this object's address, so it must not be moved or copied once built; the
    // fixture keeps it behind a unique_ptr.
    explicit PickLog(device::DocumentPicker& picker)
    {
        subscriptions.push_back(picker.DocumentsPicked().Subscribe([this](const auto& paths) {
            // Writes down only the first path, and relies on a pick having at least one.
            events.push_back("picked " + paths.front().filename().string());
        }));
        subscriptions.push_back(
            picker.Cancelled().Subscribe([this] { events.push_back("cancelled"); }));
    }
};

struct ListingCase {
    const char* what;
    std::vector<std::string> types;
    bool allFiles;
    std::vector<std::string> names;
};

TEST(FolderListingTest, ListsFoldersThenTheAcceptedFilesByName)
{
    tavlo::testing::TempDir folder;
    MakeFiles(folder.Path());
    // Folders are listed whatever the patterns say, and hidden entries stay out even when every
    // file is asked for. In the last case "n*s.*" takes "news.m3u" and "notes.txt" but not
    // "b.m3u", while "Lists/" is there only as a folder.
    const std::vector<ListingCase> cases{
        {"playlists only, any letter case",
         kPlaylistTypes,
         false,
         {"Lists/", "b.m3u", "news.m3u", "Sport.M3U8"}},
        {"every file",
         kPlaylistTypes,
         true,
         {"Lists/", "b.m3u", "news.m3u", "notes.txt", "Sport.M3U8"}},
        {"only MIME types: nothing to match, every file",
         {"audio/x-mpegurl"},
         false,
         {"Lists/", "b.m3u", "news.m3u", "notes.txt", "Sport.M3U8"}},
        {"a wildcard inside the name", {"n*s.*"}, false, {"Lists/", "news.m3u", "notes.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto listing = FolderListing::Read(folder.Path(), c.types, c.allFiles);
        EXPECT_TRUE(listing.readable);
        EXPECT_EQ(Names(listing), c.names);
    }
    // A folder that doesn't exist gives an unreadable, empty listing and not an exception.
    const auto missing = FolderListing::Read(folder / "gone", kPlaylistTypes, false);
    EXPECT_FALSE(missing.readable);
    EXPECT_TRUE(missing.entries.empty());
    // Small sizes are given in bytes, kilobytes as whole numbers and megabytes with one decimal.
    EXPECT_EQ(FileChooserViewController::SizeText(512), "512 bytes");
    EXPECT_EQ(FileChooserViewController::SizeText(12'400), "12 KB");
    EXPECT_EQ(FileChooserViewController::SizeText(1'450'000), "1.4 MB");
}

class FileChooserViewControllerTest : public testing::ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        MakeFiles(folder.Path());
        root = make("root");
        host->setRootViewController(root);
    }
    std::shared_ptr<FileChooserViewController> Present(std::filesystem::path start)
    {
        // Each call makes a new picker and a new log, so the events a test sees belong to its
        // latest chooser alone.
        picker = std::make_shared<device::DocumentPicker>(kPlaylistTypes);
        picker->SetAllowsMultipleSelection(true);
        log = std::make_unique<PickLog>(*picker);
        auto chooser = std::make_shared<FileChooserViewController>(
            picker, device::DocumentChooserTexts{}, std::move(start));
        root->presentViewController(chooser, false);
        window->layoutIfNeeded();
        return chooser;
    }
    // The texts of the rows the table shows.
    std::vector<std::string> RowTexts(FileChooserViewController& chooser)
    {
        // Cells are made by layout, so a change of folder or filter has to be laid out before the
        // rows are read.
        window->layoutIfNeeded();
        std::vector<std::string> texts;
        auto& table = chooser.table();
        for (int row = 0; row < table.numberOfRowsInSection(0); ++row)
            if (auto* cell = table.cellForRow(IndexPath::forRow(row, 0)))
                texts.push_back(cell->textLabel().text());
        return texts;
    }

    // Declared first and so destroyed last of these members: the files outlast the picker and its
    // log. The log, declared last, drops its subscriptions before the fixture lets go of the
    // picker.
    tavlo::testing::TempDir folder;
    std::shared_ptr<testing::LoggingController> root;
    std::shared_ptr<device::DocumentPicker> picker;
    std::unique_ptr<PickLog> log;
};

TEST_F(FileChooserViewControllerTest, WalksFoldersAndChoosesAPlaylist)
{
    auto chooser = Present(folder.Path());
    EXPECT_EQ(RowTexts(*chooser),
              (std::vector<std::string>{"Lists", "b.m3u", "news.m3u", "Sport.M3U8"}));
    EXPECT_EQ(chooser->folderLabel().text(), folder.Path().lexically_normal().string());
    EXPECT_TRUE(chooser->messageLabel().isHidden());
    // Nothing is selected yet, so there is nothing to open.
    EXPECT_FALSE(chooser->openButton().isEnabled());

    // Into a folder and back up.
    chooser->chooseRow(0);
    EXPECT_EQ(chooser->folder(), (folder / "Lists").lexically_normal());
    EXPECT_EQ(RowTexts(*chooser), std::vector<std::string>{"deep.m3u"});
    chooser->goUp();
    EXPECT_EQ(chooser->folder(), folder.Path().lexically_normal());

    // Every file, then the playlists again.
    chooser->setShowsAllFiles(true);
    // Five rows because "notes.txt" joins the folder and the three playlists; the hidden file
    // still doesn't count.
    EXPECT_EQ(RowTexts(*chooser).size(), 5u);
    chooser->setShowsAllFiles(false);
    EXPECT_EQ(RowTexts(*chooser).size(), 4u);

    // A file is selected first, chosen by a second tap; the chooser goes.
    chooser->chooseRow(2);
    // Row 2 is "news.m3u", after "Lists" and "b.m3u". The first tap only enables Open, and the log
    // must stay empty until the second.
    EXPECT_TRUE(chooser->openButton().isEnabled());
    EXPECT_TRUE(log->events.empty());
    chooser->chooseRow(2);
    EXPECT_EQ(log->events, std::vector<std::string>{"picked news.m3u"});
    // Lets the dismissal finish, after which the root presents nothing.
    advance(1);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(FileChooserViewControllerTest, CancelEscapeAndADismissalChooseNothing)
{
    auto chooser = Present(folder.Path());
    chooser->cancel();
    EXPECT_EQ(log->events, std::vector<std::string>{"cancelled"});
    advance(1);

    chooser = Present(folder.Path());
    // Selects "b.m3u" first, to show that Escape drops a selection and doesn't report it as
    // picked.
    chooser->chooseRow(1);
    window->sendKey({"Escape"});
    advance(1);
    // Checked after the dismissal has run, so a second "cancelled" sent while closing would show
    // up here as an extra entry.
    EXPECT_EQ(log->events, std::vector<std::string>{"cancelled"});
    EXPECT_EQ(root->presentedViewController(), nullptr);

    chooser = Present(folder.Path());
    // The root closes the chooser without its cancel() being called; the picker must still hear
    // that the pick ended.
    root->dismissViewController(false);
    advance(1);
    EXPECT_EQ(log->events, std::vector<std::string>{"cancelled"});

    // A folder that cannot be read says so; Return with nothing selected does nothing.
    chooser = Present(folder / "gone");
    EXPECT_FALSE(chooser->messageLabel().isHidden());
    EXPECT_EQ(chooser->messageLabel().text(), device::DocumentChooserTexts{}.unreadableFolder);
    window->sendKey({"Return"});
    EXPECT_TRUE(log->events.empty());
}

TEST_F(FileChooserViewControllerTest, TheToolkitChooserOpensWhereTheLastPickLeft)
{
    ToolkitDocumentChooser toolkit(*host, device::DocumentChooserTexts{});
    auto first = std::make_shared<device::DocumentPicker>(kPlaylistTypes);
    toolkit.Present(first);
    auto shown = toolkit.Shown();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(root->presentedViewController(), shown.get());
    // The folder is changed and the pick then cancelled, so the next chooser must start in "Lists"
    // even though no file was taken.
    shown->showFolder(folder / "Lists");
    shown->cancel();
    advance(1);
    EXPECT_TRUE(first->IsFinished());

    toolkit.Present(std::make_shared<device::DocumentPicker>(kPlaylistTypes));
    ASSERT_NE(toolkit.Shown(), nullptr);
    EXPECT_EQ(toolkit.Shown()->folder(), (folder / "Lists").lexically_normal());
}

// Drawn off screen at a phone's and a tablet's size: the bar, the folder and file icons and the
// rows' names are there, in the colours given.
TEST_F(FileChooserViewControllerTest, IsDrawnAtBothDeviceKinds)
{
    // Chosen so that the pixel tests below can tell the colours apart: of these six only (247,
    // 148, 31) passes as orange and only (245, 245, 247) as light. The grey (150, 150, 160) and
    // the dark ones pass neither.
    const FileChooserViewController::Colors dark{
        Color::rgba8(18, 18, 22),    Color::rgba8(38, 38, 46),   Color::rgba8(245, 245, 247),
        Color::rgba8(150, 150, 160), Color::rgba8(247, 148, 31), Color::rgba8(60, 60, 70)};
    for (const Size size : {Size{390, 844}, Size{1180, 820}}) {
        SCOPED_TRACE(size.width);
        resize(size.width, size.height);
        picker = std::make_shared<device::DocumentPicker>(kPlaylistTypes);
        auto chooser = std::make_shared<FileChooserViewController>(
            picker, device::DocumentChooserTexts{}, folder.Path(), dark);
        root->presentViewController(chooser, false);
        window->layoutIfNeeded();
        // At scale 1 a pixel matches a point, so rectangles in window coordinates can index the
        // image directly.
        render::Renderer renderer(size, 1);
        renderer.renderAll(*window);
        auto count = [&](Rect area, auto test) {
            int found = 0;
            for (int y = int(area.minY()); y < int(area.maxY()); ++y)
                for (int x = int(area.minX()); x < int(area.maxX()); ++x)
                    found += test(renderer.pixelAt(x, y)) ? 1 : 0;
            return found;
        };
        auto orange = [](std::uint32_t p) {
            // Red is read from bits 16 to 23, green from 8 to 15 and blue from the lowest eight.
            return ((p >> 16) & 0xff) > 200 && ((p >> 8) & 0xff) > 110 && ((p >> 8) & 0xff) < 180 &&
                   (p & 0xff) < 80;
        };
        auto light = [](std::uint32_t p) {
            return ((p >> 16) & 0xff) > 200 && ((p >> 8) & 0xff) > 200 && (p & 0xff) > 200;
        };
        auto* folderRow = chooser->table().cellForRow(IndexPath::forRow(0, 0));
        auto* fileRow = chooser->table().cellForRow(IndexPath::forRow(1, 0));
        ASSERT_TRUE(folderRow && fileRow);
        // Converted to window coordinates because the whole window was rendered, not the chooser
        // alone.
        const Rect folderIcon =
            folderRow->imageView().convertRectTo(folderRow->imageView().bounds(), window.get());
        const Rect fileName =
            fileRow->textLabel().convertRectTo(fileRow->textLabel().bounds(), window.get());
        // A lower bound and not an exact count: edge pixels blended with the background may fall
        // outside the colour range.
        EXPECT_GT(count(folderIcon, orange), 100) << "the folder icon in the accent colour";
        EXPECT_GT(count(fileName, light), 20) << "the file's name";
        // The top 56 points of the chooser, over its full width.
        const Rect heading = chooser->view().convertRectTo(
            {0, 0, chooser->view().bounds().width(), 56}, window.get());
        EXPECT_GT(count(heading, orange), 20) << "Cancel and Open in the accent colour";
        // Closes this chooser so that the root can present the next one at the other size.
        chooser->cancel();
        advance(1);
    }
}

} // namespace
} // namespace tavlo::ui
