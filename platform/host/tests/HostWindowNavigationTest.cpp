/*
 * Drives a real host window through scrolling, row selection and back navigation, and checks both
 * the controller stack and the drawn pixels. The fixture puts a navigation controller over a table
 * of 100,000 rows, and the rows object serves as data source and as delegate that pushes a detail
 * screen. Input goes into SDL's queue and is handled when the window is pumped; animations move on
 * only when the manual clock is advanced. A step that starts an animation therefore has to settle
 * before its result is checked. The run loop and the animator are shared by the process, so
 * teardown resets both.
 */
#include "platform/base/Clock.h"
#include "platform/host/HostWindow.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Label.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/WindowRootHost.h"
#include "platform/ui/lists/TableViewController.h"
#include "testing/TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace tavlo::host {
namespace {

// A long list whose rows push a screen named after them.
class Rows : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    int numberOfRowsInSection(ui::TableView&, int) override { return 100'000; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, ui::IndexPath p) override
    {
        // A reused cell still carries the text of its earlier row, so the text is set on each
        // call.
        auto cell = table.dequeueReusableCell("row", p);
        cell->textLabel().setText("Row " + std::to_string(p.row));
        return cell;
    }
    void didSelectRow(ui::TableView& table, ui::IndexPath p) override
    {
        auto detail = std::make_shared<ui::ViewController>();
        detail->setTitle("Row " + std::to_string(p.row));
        auto label = std::make_shared<ui::Label>("Details of row " + std::to_string(p.row));
        label->setFrame({20, 20, 300, 30});
        detail->view().addSubview(label);
        // A table outside a view hierarchy pushes nothing, and neither does one whose controller
        // is not set yet.
        if (auto* navigation = table.superview() ? navigationController : nullptr)
            navigation->pushViewController(detail, true);
    }
    // Not owned. It stays null until SetUp has built the controller, which itself needs the list
    // first.
    ui::NavigationController* navigationController = nullptr;
};

// The real window (x11 under xvfb-run, offscreen otherwise) with input pushed as SDL events and
// animations on a clock that moves only when told.
class HostWindowNavigation : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* driver = std::getenv("TAVLO_HOST_TEST_DRIVER");
        // Has to happen before the window is created, because SDL reads the variable when its
        // video part starts. An unset or empty choice falls back to offscreen.
        setenv("SDL_VIDEODRIVER", driver && *driver ? driver : "offscreen", 1);
        clock = std::make_shared<base::ManualClock>();
        // Installed before the window and controllers exist, so nothing they start runs on real
        // time.
        ui::RunLoop::main().setClock(clock);
        HostOptions options;
        options.title = "navigation test";
        options.width = 400;
        options.height = 600;
        options.highDpi = false;
        options.resizable = false;
        window = std::make_unique<HostWindow>(options);
        rootHost = std::make_unique<ui::WindowRootHost>(window->root());
        list = std::make_shared<ui::TableViewController>();
        list->setTitle("Rows");
        list->tableView().rowHeight = 44;
        list->tableView().setDataSource(rows);
        list->tableView().setDelegate(rows);
        navigation = std::make_shared<ui::NavigationController>(list);
        rows->navigationController = navigation.get();
        rootHost->setRootViewController(navigation);
        turn();
    }
    void TearDown() override
    {
        // The root host was built on the window's root view, so it goes before the window.
        rootHost.reset();
        window.reset();
        ui::Animator::shared().resetForTesting();
        ui::RunLoop::main().setClock(nullptr);
    }
    void turn()
    {
        // Zero time-outs keep the passes from waiting; several passes let work queued by one pass
        // run in the next.
        for (int i = 0; i < 3; ++i)
            window->runOnce(std::chrono::milliseconds(0));
    }
    void push(SDL_Event e)
    {
        // A failed assertion here leaves only this helper, not the calling test.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        turn();
    }
    void mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT)
    {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so the coordinates must go into the member that matches the type;
        // motion ignores the button argument.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        push(e);
    }
    void wheel(float lines)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        // Both the whole and the precise amount are filled in; a fraction survives only in the
        // precise one, as 1.5 lines gives 1 and 1.5.
        e.wheel.y = int(lines);
        e.wheel.preciseY = lines;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        push(e);
    }
    void key(SDL_Keycode code)
    {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = code;
        push(e);
        e.type = SDL_KEYUP;
        push(e);
    }
    // Lets the animations finish on the test's clock.
    void settle()
    {
        // An animation longer than one second would still be under way after this.
        clock->Advance(base::TimeSpan::FromSeconds(1));
        turn();
    }
    std::shared_ptr<ui::Image> screenshot(const std::string& name)
    {
        const std::string path = (dir.Path() / name).string();
        window->writeScreenshot(path);
        return ui::Image::fromFile(path);
    }
    // Counts pixels that differ in `region` (points; the window is not high-density).
    static int differences(const ui::Image& a, const ui::Image& b, ui::Rect region)
    {
        // The right and bottom edges are excluded. Alpha is forced to opaque on both sides, so
        // only colour counts. Points serve directly as pixel indexes, which holds only at scale 1.
        int count = 0;
        for (int y = int(region.minY()); y < int(region.maxY()); ++y)
            for (int x = int(region.minX()); x < int(region.maxX()); ++x)
                count += (a.pixel(x, y) | 0xff000000u) != (b.pixel(x, y) | 0xff000000u);
        return count;
    }

    tavlo::testing::TempDir dir;
    std::shared_ptr<base::ManualClock> clock;
    std::unique_ptr<HostWindow> window;
    std::unique_ptr<ui::WindowRootHost> rootHost;
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    std::shared_ptr<ui::TableViewController> list;
    std::shared_ptr<ui::NavigationController> navigation;
};

TEST_F(HostWindowNavigation, WheelScrollClickRowPushAndEscapeBack)
{
    auto& table = list->tableView();
    EXPECT_EQ(table.contentSize().height, 100'000 * 44.0);
    // Wheel down 545 lines of 40 points: row 500 comes into view.
    mouse(SDL_MOUSEMOTION, 200, 300);
    // Row 500 starts at 500 * 44 = 22,000 points, which is 200 below the final offset of 5 * 109 *
    // 40 = 21,800.
    for (int i = 0; i < 5; ++i)
        wheel(-109);
    settle();
    EXPECT_EQ(table.contentOffset().y, 545 * 40.0);
    // Taken at rest, as the baseline for both the pushed screen and the return.
    const auto before = screenshot("before.png");

    // Mouse events use window coordinates, so the row is converted to the root view. The two
    // assertions make sure that it lies wholly between the navigation bar and the bottom edge
    // before it is clicked.
    const ui::Rect row500 = table.convertRectTo(table.rectForRow({0, 500}), &window->root());
    ASSERT_GT(row500.minY(), ui::NavigationBar::kHeight);
    ASSERT_LT(row500.maxY(), 600);
    mouse(SDL_MOUSEBUTTONDOWN, 120, int(row500.midY()));
    mouse(SDL_MOUSEBUTTONUP, 120, int(row500.midY()));
    settle();
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_EQ(navigation->topViewController()->title(), "Row 500");
    EXPECT_EQ(navigation->navigationBar().titleLabel().text(), "Row 500");
    // Leaves out the bar and one more line of pixels, so a changed title alone cannot count as a
    // changed screen.
    const ui::Rect rowsRegion{0, ui::NavigationBar::kHeight + 1, 400,
                              600 - ui::NavigationBar::kHeight - 1};
    const auto pushed = screenshot("pushed.png");
    EXPECT_GT(differences(*before, *pushed, rowsRegion), 1000);

    key(SDLK_ESCAPE);
    settle();
    ASSERT_EQ(navigation->viewControllers().size(), 1u);
    // The list shows the same rows as before the click; the selection was cleared on return.
    EXPECT_EQ(table.contentOffset().y, 545 * 40.0);
    EXPECT_FALSE(table.indexPathForSelectedRow());
    const auto after = screenshot("after.png");
    EXPECT_EQ(differences(*before, *after, rowsRegion), 0);

    // The mouse's back button goes back too.
    table.userSelectRow({0, 501});
    settle();
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    // Only the press is sent, so going back must not depend on the release.
    mouse(SDL_MOUSEBUTTONDOWN, 200, 300, SDL_BUTTON_X1);
    settle();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

} // namespace
} // namespace tavlo::host
