/*
 * Picks each action of a share sheet by its title and checks where the file path ends up: on the
 * pasteboard or with the desktop opener. A recording opener stands in for the desktop, so nothing
 * is launched.
 */
#include "platform/ui/dialogs/ShareSheet.h"

#include "ControllerTestSupport.h"
#include "platform/ui/text/Pasteboard.h"

namespace tavlo::ui {
namespace {

class RecordingOpener : public DesktopOpener {
public:
    bool open(const std::string& path) override
    {
        opened.push_back(path);
        return true;
    }
    std::vector<std::string> opened;
};

class ShareSheetTest : public testing::ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        root = make("root");
        host->setRootViewController(root);
        window->layoutIfNeeded();
        Pasteboard::general().connect(nullptr, nullptr);
    }
    // Presents a fresh sheet, picks the matching action and waits one second for it to close. A
    // title that matches nothing leaves the sheet up, which the final check then reports.
    void choose(const std::string& title)
    {
        auto sheet = ShareSheet::create("/videos/rec/final.ts", &root->view(), opener);
        root->presentViewController(sheet, false);
        for (auto& action : sheet->actions())
            if (action->title() == title)
                sheet->chooseAction(*action);
        for (int i = 0; i < 30; ++i)
            advance(1.0 / 30);
        EXPECT_EQ(root->presentedViewController(), nullptr);
    }
    std::shared_ptr<testing::LoggingController> root;
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
};

TEST_F(ShareSheetTest, EachActionReachesTheDesktop)
{
    choose(ShareSheet::kCopyPath);
    EXPECT_EQ(Pasteboard::general().string(), "/videos/rec/final.ts");
    choose(ShareSheet::kShowInFolder);
    choose(ShareSheet::kOpen);
    choose("Cancel");
    // Copying and cancelling add nothing here, and showing the folder passes the parent directory,
    // not the file.
    EXPECT_EQ(opener->opened, (std::vector<std::string>{"/videos/rec", "/videos/rec/final.ts"}));
}

// Uses the real opener, not the recorder, so both paths must be turned down.
TEST(DesktopOpener, RefusesWhatCouldBeReadAsAnOption)
{
    DesktopOpener opener;
    EXPECT_FALSE(opener.open("--help"));
    EXPECT_FALSE(opener.open(""));
}

} // namespace
} // namespace tavlo::ui
