/*
 * Checks how screens are loaded, shown, stacked and presented, mostly through the order of their
 * lifecycle callbacks. Controllers from make() write "name.callback" lines to a shared log, and
 * takeLog() returns those lines and empties it, so a bare call discards what came before. A host
 * puts the root controller in a window; navigation and presentation then work on top of that root.
 * Animated changes run their "will" callbacks at once and their "did" callbacks when the clock is
 * advanced past the animation. Frames are checked after a layout pass or a resize.
 */
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/PresentationController.h"

#include "ControllerTestSupport.h"

namespace tavlo::ui {
namespace {

using testing::ControllerTest;
using Log = std::vector<std::string>;

class ViewControllerTest : public ControllerTest {};

// Collects the titles of controllers that have finished, in the order they are told. One recorder
// can watch several controllers, which shows both who finished and who did not.
class FinishRecorder : public ViewControllerLifecycleObserver {
public:
    void viewControllerFinished(ViewController& c) override { finished.push_back(c.title()); }
    std::vector<std::string> finished;
};

TEST_F(ViewControllerTest, LoadsTheViewOnFirstAccessOnly)
{
    auto a = make("a");
    EXPECT_FALSE(a->isViewLoaded());
    // Asking for the view is what loads it; the second call must find it loaded and log nothing.
    a->view();
    a->view();
    EXPECT_TRUE(a->isViewLoaded());
    EXPECT_EQ(takeLog(), (Log{"a.viewDidLoad"}));
}

TEST_F(ViewControllerTest, RootAppearsWhenPlacedInTheWindow)
{
    auto a = make("a");
    // Loading and both appearance callbacks happen inside this call, before any layout. The view
    // gets its window-sized frame only in the layout pass below.
    host->setRootViewController(a);
    EXPECT_EQ(takeLog(), (Log{"a.viewDidLoad", "a.viewWillAppear", "a.viewDidAppear"}));
    window->layoutIfNeeded();
    EXPECT_EQ(a->view().frame(), (Rect{0, 0, 800, 600}));
}

TEST_F(ViewControllerTest, PushAndPopCallTheLifecycleInOrder)
{
    auto a = make("a");
    auto b = make("b");
    auto navigation = std::make_shared<NavigationController>(a);
    host->setRootViewController(navigation);
    window->layoutIfNeeded();
    // Drops the root's own load and appearance lines, so the next check sees the push alone.
    takeLog();

    navigation->pushViewController(b, true);
    // The old screen is told first, and the new one loads its view only now, when it is about to
    // be shown.
    EXPECT_EQ(takeLog(), (Log{"a.viewWillDisappear", "b.viewDidLoad", "b.viewWillAppear"}));
    EXPECT_TRUE(navigation->isTransitioning());
    // A hundredth of a second past the duration, so the animation has surely ended when the due
    // work runs.
    advance(NavigationController::kTransitionDuration + 0.01);
    EXPECT_EQ(takeLog(), (Log{"a.viewDidDisappear", "b.viewDidAppear"}));
    EXPECT_EQ(navigation->topViewController(), b.get());
    EXPECT_EQ(b->navigationController(), navigation.get());
    // A covered screen stays in the stack, but its view is taken out of the view tree.
    EXPECT_FALSE(a->view().superview());

    auto finished = std::make_shared<FinishRecorder>();
    b->addLifecycleObserver(finished);
    // The recorder watches both screens, so the single "b" below also proves that returning to "a"
    // does not finish it.
    a->addLifecycleObserver(finished);
    // The popped controller is returned at once, while its transition still has to run.
    EXPECT_EQ(navigation->popViewController(true), b);
    advance(NavigationController::kTransitionDuration + 0.01);
    EXPECT_EQ(takeLog(), (Log{"b.viewWillDisappear", "a.viewWillAppear", "b.viewDidDisappear",
                              "a.viewDidAppear"}));
    EXPECT_EQ(finished->finished, (std::vector<std::string>{"b"}));
    EXPECT_EQ(b->parentViewController(), nullptr);
    // Only the root is left: nothing more to pop.
    EXPECT_EQ(navigation->popViewController(true), nullptr);
}

TEST_F(ViewControllerTest, PopToRootFinishesTheHiddenScreensToo)
{
    auto navigation = std::make_shared<NavigationController>(make("a"));
    host->setRootViewController(navigation);
    auto finished = std::make_shared<FinishRecorder>();
    for (auto name : {"b", "c", "d"}) {
        auto c = make(name);
        c->addLifecycleObserver(finished);
        // Pushes without animation complete within the call, so the clock need not move between
        // them.
        navigation->pushViewController(c, false);
    }
    takeLog();
    EXPECT_EQ(navigation->popToRootViewController(false).size(), 3u);
    // The middle screens were already hidden, so they get no appearance callbacks, though all
    // three popped screens finish.
    EXPECT_EQ(takeLog(), (Log{"d.viewWillDisappear", "a.viewWillAppear", "d.viewDidDisappear",
                              "a.viewDidAppear"}));
    // The order in which the screens finish is not checked, only that each does so once.
    std::sort(finished->finished.begin(), finished->finished.end());
    EXPECT_EQ(finished->finished, (std::vector<std::string>{"b", "c", "d"}));
}

TEST_F(ViewControllerTest, EscapeAndAltLeftGoBackButNotPastTheRoot)
{
    auto navigation = std::make_shared<NavigationController>(make("a"));
    host->setRootViewController(navigation);
    navigation->pushViewController(make("b"), false);
    navigation->pushViewController(make("c"), false);
    // Escape and Alt+Left each pop one screen, 3 to 2 to 1. The clock moves between them so that
    // the first pop ends before the second key arrives.
    window->sendKey({"Escape"});
    advance(1);
    KeyEvent altLeft{"Left"};
    altLeft.alt = true;
    window->sendKey(altLeft);
    advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    // At the root nothing can be popped, and false tells the caller that the key was not used.
    EXPECT_FALSE(host->handleKey({"Escape"}));
}

TEST_F(ViewControllerTest, BackButtonShowsThePreviousTitle)
{
    auto navigation = std::make_shared<NavigationController>(make("Channels"));
    host->setRootViewController(navigation);
    navigation->pushViewController(make("Details"), false);
    window->layoutIfNeeded();
    auto* back = navigation->navigationBar().backButton();
    // Stops the test here if there is no button, since the lines below go through the pointer.
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->currentTitle(), "\u2039 Channels");
    EXPECT_EQ(navigation->navigationBar().titleLabel().text(), "Details");
    // Raises the button's action directly, without a touch, so its position does not matter here.
    back->sendActions(ControlEvent::TouchUpInside);
    advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

// A screen's own title view (a segmented choice) leaves the bar with its screen.
TEST_F(ViewControllerTest, APoppedScreensTitleViewLeavesTheBar)
{
    auto navigation = std::make_shared<NavigationController>(make("Live TV"));
    host->setRootViewController(navigation);
    auto channels = make("Channels");
    auto segments = std::make_shared<View>();
    segments->setFrame({0, 0, 160, 30});
    // Set before the push, so the bar finds the view when the screen becomes the top one.
    channels->navigationItem().setTitleView(segments);
    navigation->pushViewController(channels, false);
    window->layoutIfNeeded();
    auto& bar = navigation->navigationBar();
    EXPECT_TRUE(segments->isDescendantOf(&bar));
    navigation->popViewController(false);
    window->layoutIfNeeded();
    // Both halves matter: the segments must be gone, and the label they replaced must have its
    // text and a frame with some size again.
    EXPECT_FALSE(segments->isDescendantOf(&bar));
    EXPECT_EQ(bar.titleLabel().text(), "Live TV");
    EXPECT_FALSE(bar.titleLabel().frame().isEmpty());
}

// The bar's title fits each screen's title, also one longer than the title before it.
TEST_F(ViewControllerTest, APushedScreensLongerTitleIsShownWhole)
{
    auto navigation = std::make_shared<NavigationController>(make("Short"));
    host->setRootViewController(navigation);
    // Lays the bar out with the short title first; a label that kept that width would fail the
    // check after the push.
    window->layoutIfNeeded();
    navigation->pushViewController(make("A much longer title than the first"), false);
    window->layoutIfNeeded();
    auto& title = navigation->navigationBar().titleLabel();
    // Compares the width the label got with the width it asks for when offered the whole bar.
    EXPECT_GE(title.frame().size.width,
              title.sizeThatFits({navigation->navigationBar().bounds().size.width, 44}).width);
}

TEST_F(ViewControllerTest, FullScreenPresentationHidesThePresenter)
{
    auto a = make("a");
    auto b = make("b");
    host->setRootViewController(a);
    takeLog();
    bool presented = false;
    b->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
    a->presentViewController(b, true, [&] { presented = true; });
    EXPECT_EQ(takeLog(), (Log{"a.viewWillDisappear", "b.viewDidLoad", "b.viewWillAppear"}));
    EXPECT_TRUE(b->isBeingPresented());
    advance(1);
    EXPECT_TRUE(presented);
    // Here the new screen's "did" line comes first, the reverse of a navigation push, where the
    // old screen's comes first.
    EXPECT_EQ(takeLog(), (Log{"b.viewDidAppear", "a.viewDidDisappear"}));
    EXPECT_EQ(a->presentedViewController(), b.get());
    EXPECT_EQ(b->presentingViewController(), a.get());

    auto finished = std::make_shared<FinishRecorder>();
    b->addLifecycleObserver(finished);
    bool dismissed = false;
    // The presented screen dismisses itself; the sheet test below asks the presenter instead, and
    // both close the same presentation.
    b->dismissViewController(true, [&] { dismissed = true; });
    advance(1);
    EXPECT_TRUE(dismissed);
    // The presenter had been told it disappeared, so it gets a full pair of appearance callbacks
    // again on the way back.
    EXPECT_EQ(takeLog(), (Log{"b.viewWillDisappear", "a.viewWillAppear", "b.viewDidDisappear",
                              "a.viewDidAppear"}));
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(finished->finished, (std::vector<std::string>{"b"}));
    EXPECT_FALSE(b->view().superview());
}

// The window's root screen can go away while a presentation animates in or out (the window
// closes, the application quits): when the animation ends, the presented screen finishes its
// own transition and leaves the destroyed presenter alone.
TEST_F(ViewControllerTest, APresenterDestroyedWhileThePresentationAnimatesIsLeftAlone)
{
    // Runs the same teardown in both directions, with a fresh pair of controllers each time.
    for (const bool presenting : {true, false}) {
        SCOPED_TRACE(presenting ? "presenting" : "dismissing");
        auto a = make("a");
        auto b = make("b");
        b->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
        host->setRootViewController(a);
        bool done = false;
        if (presenting) {
            a->presentViewController(b, true, [&] { done = true; });
        } else {
            // Presents without animation, so that only the dismissal is still running when the
            // presenter goes.
            a->presentViewController(b, false);
            b->dismissViewController(true, [&] { done = true; });
        }
        host->setRootViewController(nullptr);
        // The host has let go of the presenter, and this gives up the test's own reference. "b"
        // lives on through its local pointer.
        a.reset();
        // Drops whatever the teardown logged, so the check below sees only what the end of the
        // animation adds.
        takeLog();
        advance(1);
        EXPECT_TRUE(done);
        EXPECT_EQ(takeLog(), (Log{presenting ? "b.viewDidAppear" : "b.viewDidDisappear"}));
        // Must read as null once the presenter is destroyed, not as a pointer to the old object.
        EXPECT_EQ(b->presentingViewController(), nullptr);
        EXPECT_FALSE(b->isBeingPresented());
        EXPECT_FALSE(b->isBeingDismissed());
    }
}

TEST_F(ViewControllerTest, SheetLeavesThePresenterOnScreen)
{
    auto a = make("a");
    auto b = make("b");
    host->setRootViewController(a);
    takeLog();
    b->setModalPresentationStyle(ModalPresentationStyle::FormSheet);
    b->setPreferredContentSize({600, 800});
    resize(1280, 1000);
    a->presentViewController(b, false);
    // No line for "a": a sheet leaves its presenter visible, so the presenter's appearance does
    // not change.
    EXPECT_EQ(takeLog(), (Log{"b.viewDidLoad", "b.viewWillAppear", "b.viewDidAppear"}));
    auto& presentation = b->presentationController();
    EXPECT_EQ(presentation.presentationStyle(), ModalPresentationStyle::FormSheet);
    // Centred in the window: (1280 - 600) / 2 = 340 and (1000 - 800) / 2 = 100.
    EXPECT_EQ(b->view().frameInRoot(), (Rect{340, 100, 600, 800}));
    // A window shorter than the sheet shrinks it to fit.
    resize(1280, 700);
    // The preferred height of 800 no longer fits, so it becomes 700 - 2 * 10 = 680, with 10 left
    // above and below. The width still fits and stays.
    EXPECT_EQ(b->view().frameInRoot(), (Rect{340, 10, 600, 680}));
    a->dismissViewController(false);
    EXPECT_EQ(takeLog(), (Log{"b.viewWillDisappear", "b.viewDidDisappear"}));
}

// Answers the presentation's questions from plain fields, which a test can change between steps,
// and counts completed dismissals.
class DismissDelegate : public AdaptivePresentationControllerDelegate {
public:
    bool presentationControllerShouldDismiss(PresentationController&) override { return allow; }
    void presentationControllerDidDismiss(PresentationController&) override { ++dismissed; }
    ModalPresentationStyle adaptivePresentationStyle(PresentationController&,
                                                     const TraitCollection&) override
    {
        return adaptive;
    }
    bool allow = true;
    int dismissed = 0;
    ModalPresentationStyle adaptive = ModalPresentationStyle::Automatic;
};

TEST_F(ViewControllerTest, EscapeClosesAPresentationWhenTheDelegateAllows)
{
    auto a = make("a");
    auto b = make("b");
    host->setRootViewController(a);
    a->presentViewController(b, false);
    auto delegate = std::make_shared<DismissDelegate>();
    // Set after presenting and still obeyed, as the question is put when Escape arrives.
    b->presentationController().delegate = delegate;
    delegate->allow = false;
    // A refusal leaves the presentation open and reports the key as not used.
    EXPECT_FALSE(host->handleKey({"Escape"}));
    EXPECT_EQ(a->presentedViewController(), b.get());
    delegate->allow = true;
    EXPECT_TRUE(host->handleKey({"Escape"}));
    advance(1);
    EXPECT_EQ(a->presentedViewController(), nullptr);
    // Exactly one: the refused attempt must not count as a dismissal.
    EXPECT_EQ(delegate->dismissed, 1);
}

TEST_F(ViewControllerTest, PopoverAnchorsBelowItsSourceAndFallsBackToASheetWhenNarrow)
{
    auto a = make("a");
    host->setRootViewController(a);
    resize(1000, 700);
    // In a window 1000 wide this is wide enough for a real popover, and the anchor's middle is at
    // x = 620 with its bottom at y = 70.
    auto anchor = std::make_shared<View>(Rect{600, 40, 40, 30});
    a->view().addSubview(anchor);
    auto b = make("b");
    b->setModalPresentationStyle(ModalPresentationStyle::Popover);
    b->setPreferredContentSize({300, 200});
    b->popoverPresentationController()->sourceView = anchor.get();
    a->presentViewController(b, false);
    EXPECT_EQ(b->presentationController().presentationStyle(), ModalPresentationStyle::Popover);
    EXPECT_EQ(b->presentationController().arrowDirection(), PopoverArrowDirection::Up);
    // The popover is centred on the anchor, 620 - 300 / 2 = 470, and starts 12 below its bottom
    // edge, 70 + 12 = 82. The arrow points up at the anchor.
    EXPECT_EQ(b->view().frameInRoot(), (Rect{470, 82, 300, 200}));
    // Narrow on a phone: a sheet over the full width.
    resize(360, 700);
    EXPECT_EQ(b->presentationController().presentationStyle(), ModalPresentationStyle::PageSheet);
    EXPECT_EQ(b->view().frameInRoot().size.width, 360);
    // The delegate can keep the popover.
    auto delegate = std::make_shared<DismissDelegate>();
    // None means no adaptation, so the popover style is kept even in a narrow window.
    delegate->adaptive = ModalPresentationStyle::None;
    b->presentationController().delegate = delegate;
    // Still narrow, but a different width, so the style is worked out again and the new delegate
    // is asked.
    resize(370, 700);
    EXPECT_EQ(b->presentationController().presentationStyle(), ModalPresentationStyle::Popover);
}

TEST_F(ViewControllerTest, TraitsFollowTheWindowWidthOnPhones)
{
    auto a = make("a");
    host->setRootViewController(a);
    // 380 is the widest compact width and 381 the first regular one. The orientation follows from
    // the shape: taller than wide is portrait, wider than tall is landscape.
    resize(380, 700);
    EXPECT_EQ(a->traitCollection().horizontalSizeClass, UserInterfaceSizeClass::Compact);
    EXPECT_EQ(a->interfaceOrientation(), InterfaceOrientation::Portrait);
    resize(381, 300);
    EXPECT_EQ(a->traitCollection().horizontalSizeClass, UserInterfaceSizeClass::Regular);
    EXPECT_EQ(a->interfaceOrientation(), InterfaceOrientation::Landscape);
    host->setUserInterfaceIdiom(UserInterfaceIdiom::Desktop);
    // Narrower than the compact case above, yet regular, because the desktop idiom does not go by
    // width.
    resize(300, 700);
    EXPECT_EQ(a->traitCollection().horizontalSizeClass, UserInterfaceSizeClass::Regular);
}

} // namespace
} // namespace tavlo::ui

namespace tavlo::ui {
namespace {

TEST_F(ViewControllerTest, BarsTakeTheirClassAppearanceUnlessTheyHaveTheirOwn)
{
    // Plain auto makes a copy, not a reference, so the change on the next line does not alter the
    // saved value.
    const auto saved = NavigationBar::appearance();
    NavigationBar::appearance().titleColor = Color::systemRed();
    auto navigation = std::make_shared<NavigationController>(make("a"));
    host->setRootViewController(navigation);
    EXPECT_EQ(navigation->navigationBar().titleLabel().textColor(), Color::systemRed());
    // A colour set on this bar wins over the class appearance, and must still do so after a push
    // updates the bar.
    navigation->navigationBar().titleColor = Color::systemGreen();
    navigation->pushViewController(make("b"), false);
    EXPECT_EQ(navigation->navigationBar().titleLabel().textColor(), Color::systemGreen());
    // The appearance is shared by the whole class, so without this the red title would carry over
    // into later tests.
    NavigationBar::appearance() = saved;
}

} // namespace
} // namespace tavlo::ui

namespace tavlo::ui {
namespace {

TEST_F(ViewControllerTest, AFocusedFieldSeesKeysBeforeTheScreens)
{
    auto navigation = std::make_shared<NavigationController>(make("a"));
    host->setRootViewController(navigation);
    navigation->pushViewController(make("b"), false);
    std::vector<std::string> typed;
    // Stands in for a focused field: it is offered each key first, and true means the key is used
    // up. Only Escape is passed on to the screens.
    host->focusedKeyHandler = [&](const KeyEvent& e) {
        typed.push_back(e.key);
        return e.key != "Escape";
    };
    window->sendKey({"A"});
    // "A" was used by the handler, so the stack is unchanged; the Escape below comes back unused
    // and pops "b".
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    window->sendKey({"Escape"});
    advance(1);
    EXPECT_EQ(typed, (std::vector<std::string>{"A", "Escape"}));
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

} // namespace
} // namespace tavlo::ui

namespace tavlo::ui {
namespace {

TEST_F(ViewControllerTest, AClickBesideAPopoverClosesItButNotWhenModal)
{
    auto a = make("a");
    host->setRootViewController(a);
    resize(1000, 700);
    auto b = make("b");
    b->setModalPresentationStyle(ModalPresentationStyle::Popover);
    b->popoverPresentationController()->sourceView = &a->view();
    // The rectangle is in the source view's coordinates. The clicks at (900, 650) are far from it
    // but inside the 1000 by 700 window.
    b->popoverPresentationController()->sourceRect = {100, 40, 40, 30};
    a->presentViewController(b, false);
    // Presses and releases at one point, then lets a closing animation finish. The caller passes a
    // later time for the second click.
    auto click = [&](double t) {
        window->sendTouch(7, TouchPhase::Began, {900, 650}, t);
        window->sendTouch(7, TouchPhase::Ended, {900, 650}, t + 0.05);
        advance(1);
    };
    // While this is set, a click outside the popover is ignored; clearing it on the open popover
    // takes effect at once.
    b->presentationController().isModalInPresentation = true;
    click(0);
    EXPECT_EQ(a->presentedViewController(), b.get());
    b->presentationController().isModalInPresentation = false;
    click(5);
    EXPECT_EQ(a->presentedViewController(), nullptr);
}

// A sheet goes as a popover does on a click beside it, and also when dragged down by its top
// band far enough; a short drag or one that starts in its content springs back.
TEST_F(ViewControllerTest, AClickBesideASheetOrADragDownByItsTopClosesIt)
{
    auto a = make("a");
    host->setRootViewController(a);
    resize(1000, 700);
    auto b = make("b");
    b->setModalPresentationStyle(ModalPresentationStyle::FormSheet);
    // Touch time, kept across drags so that each starts 5 seconds after the one before. It is
    // separate from the clock that advance() moves.
    double t = 0;
    // Moves in ten even steps 0.02 seconds apart and lets go 0.05 seconds after the last one. A
    // drag from 20 to 60 thus moves 4 at a time. With equal end points it serves as a click.
    auto drag = [&](Point from, Point to) {
        window->sendTouch(7, TouchPhase::Began, from, t);
        for (int step = 1; step <= 10; ++step)
            window->sendTouch(
                7, TouchPhase::Moved,
                {from.x + (to.x - from.x) * step / 10, from.y + (to.y - from.y) * step / 10},
                t + 0.02 * step);
        window->sendTouch(7, TouchPhase::Ended, to, t + 0.25);
        t += 5;
        advance(1);
    };
    a->presentViewController(b, false);
    advance(1);
    // Taken in root coordinates while the sheet is at rest, since the touches are sent to the
    // window.
    const Rect sheet = b->view().convertRectTo(b->view().bounds(), nullptr);
    drag({sheet.midX(), sheet.minY() + 20}, {sheet.midX(), sheet.minY() + 60});
    EXPECT_EQ(a->presentedViewController(), b.get()) << "a short drag springs back";
    // Covers half the sheet's height, far more than the short drag, so it is the starting point
    // that keeps the sheet open.
    drag({sheet.midX(), sheet.midY()}, {sheet.midX(), sheet.maxY()});
    EXPECT_EQ(a->presentedViewController(), b.get()) << "the content keeps its own drags";
    // Starts in the top band like the first drag, but ends at the sheet's middle, which is far
    // enough to close it.
    drag({sheet.midX(), sheet.minY() + 20}, {sheet.midX(), sheet.minY() + sheet.height() / 2});
    EXPECT_EQ(a->presentedViewController(), nullptr);

    // The same controller can be presented again once its dismissal has ended.
    a->presentViewController(b, false);
    advance(1);
    b->presentationController().isModalInPresentation = true;
    // A click in the window's corner, beside the sheet; the modal flag must hold it off until it
    // is cleared.
    drag({20, 20}, {20, 20});
    EXPECT_EQ(a->presentedViewController(), b.get()) << "modal in presentation";
    b->presentationController().isModalInPresentation = false;
    drag({20, 20}, {20, 20});
    EXPECT_EQ(a->presentedViewController(), nullptr);
}

TEST_F(ViewControllerTest, HiddenBarsGiveTheirRoomToTheScreen)
{
    auto a = make("a");
    auto navigation = std::make_shared<NavigationController>(a);
    // The items belong to the screen, and having them does not show the toolbar: the first frame
    // below gives up room to the navigation bar alone.
    a->setToolbarItems({std::make_shared<BarButtonItem>(BarButtonSystemItem::Refresh, nullptr)});
    host->setRootViewController(navigation);
    resize(400, 600);
    EXPECT_EQ(a->view().frameInRoot(),
              (Rect{0, NavigationBar::kHeight, 400, 600 - NavigationBar::kHeight}));
    // The first argument is the hidden state and the second asks for animation, so this shows the
    // toolbar at once.
    navigation->setToolbarHidden(false, false);
    window->layoutIfNeeded();
    EXPECT_EQ(a->view().frameInRoot().size.height, 600 - NavigationBar::kHeight - Toolbar::kHeight);
    // The toolbar takes its items from the screen on top.
    EXPECT_EQ(navigation->toolbar().items().size(), 1u);
    navigation->setNavigationBarHidden(true, false);
    navigation->setToolbarHidden(true, false);
    window->layoutIfNeeded();
    // With both bars hidden the screen starts at the top edge and gets the full 600.
    EXPECT_EQ(a->view().frameInRoot(), (Rect{0, 0, 400, 600}));
}

} // namespace
} // namespace tavlo::ui
