/*
 * Shows view models through TavloViewPresenter and checks which controller in the window ends up
 * holding each screen. The fixture's registry maps a view model type to a presentation kind; Show
 * sends a request for that type, waits for the answer and lets Settle run layout and the clock, so
 * transitions are over before anything is read. Fixture tests call Make first, since it sets the
 * device idiom, the window size and whether a mini player can be made. The mini player and player
 * service doubles record the calls they get, which shows where a player request went.
 */
#include "app/shell/presenters/TavloViewPresenter.h"
#include "platform/ui/controllers/TabBarController.h"

#include "app/shell/presenters/PlayerPresentation.h"
#include "app/shell/presenters/SplitDetailDelegate.h"
#include "app/shell/sidebar/SidebarViewController.h"
#include "app/shell/style/Palette.h"
#include "platform/async/SyncWait.h"
#include "platform/base/Clock.h"
#include "platform/base/Messenger.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "platform/mvvm/Command.h"
#include "platform/ui/Animator.h"
#include "platform/ui/LayoutEngine.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Window.h"
#include "platform/ui/controllers/PresentationController.h"
#include "platform/ui/controllers/SplitViewController.h"
#include "player/AppPlayerServices.h"
#include "player/AppPlayerViewModel.h"

#include <gtest/gtest.h>

namespace tavlo::shell {
namespace {

// Passes null for both base arguments, so a screen's view model can be made without services. The
// empty types derived from it differ in type alone, which is enough because the registry looks
// screens up by type.
class ScreenViewModel : public mvvm::ViewModel {
public:
    ScreenViewModel() : ViewModel(nullptr, nullptr) {}
};
class ListViewModel : public ScreenViewModel {};
class DetailViewModel : public ScreenViewModel {};
class EditorViewModel : public ScreenViewModel {};
class PrimaryViewModel : public ScreenViewModel {};
class SecondaryViewModel : public ScreenViewModel {};
class MenuViewModel : public ScreenViewModel {};
class TabsViewModel : public ScreenViewModel {};
class TabViewModel : public ScreenViewModel {};

// A mini player that records what the presenter asks of it.
class RecordingMiniPlayer : public IMiniPlayerView {
public:
    // The frame worked out by the mini player host becomes the view's own, so tests can check the
    // size and origin it chose.
    explicit RecordingMiniPlayer(ui::Rect frame) : view_(std::make_shared<ui::View>())
    {
        view_->setFrame(frame);
    }
    std::shared_ptr<ui::View> View() override { return view_; }
    void SetViewModel(std::shared_ptr<mvvm::ViewModel> viewModel) override
    {
        // The parameter hides the member of the same name, so this-> is what makes the assignment
        // reach the field.
        this->viewModel = std::move(viewModel);
    }
    void SetDisplayed(bool displayed) override { this->displayed = displayed; }
    // Keeps the margins in call order and drops the animation. An empty margin is recorded as
    // well, because it means that the player should use its own.
    void Place(std::optional<double> margin, PlacementAnimation) override
    {
        placements.push_back(margin);
    }
    void Show() override { ++shows; }

    std::shared_ptr<mvvm::ViewModel> viewModel;
    bool displayed = false;
    std::vector<std::optional<double>> placements;
    int shows = 0;

private:
    std::shared_ptr<ui::View> view_;
};

// Just enough of a player for the player's view model to be made.
class IdleEngine : public player::IPlayerEngine {
public:
    bool IsPlaying() const override { return false; }
    const std::optional<std::string>& CurrentSource() const override { return source_; }
    void Play(const std::string&) override {}
    void Resume() override {}
    void Pause() override {}
    void Stop() override {}
    void Seek(base::TimeSpan, bool) override {}
    void CycleAspectMode() override {}

private:
    // Stays empty. CurrentSource answers by reference, so it needs a stored object to refer to and
    // not a temporary.
    std::optional<std::string> source_;
};
class NoPlayback : public player::IPlaybackService {
public:
    async::Task<void> PlayAsync(std::shared_ptr<models::PlaybackRequest>,
                                async::CancellationToken) override
    {
        // Makes the function a coroutine that ends at once, so a caller awaiting playback goes
        // straight on.
        co_return;
    }
};
class SameAddress : public player::IPlaybackAddressConverter {
public:
    std::string ToPlaybackAddress(std::string location) override { return location; }
};

// Builds the attribute a screen is registered with. By default the screen gets no navigation stack
// around it and leaves the modal style to the system.
ui::PresentationAttribute
Attribute(ui::PresentationKind kind, ui::NavigationWrapping wrapping = ui::NavigationWrapping::None,
          ui::ModalPresentationStyle style = ui::ModalPresentationStyle::Automatic)
{
    ui::PresentationAttribute attribute;
    attribute.kind = kind;
    attribute.wrapping = wrapping;
    attribute.modalStyle = style;
    return attribute;
}

// A player service that says whether playback runs and counts the resumes asked of it.
class RecordingPlayerService : public IPlayerService {
public:
    void OnAppActivated() override {}
    void OnAppBackgrounded() override {}
    void OnChannelChosen(std::shared_ptr<models::ChannelModel>,
                         std::shared_ptr<models::IdentifiableModel>) override
    {}
    bool IsPlaying() const override { return playing; }
    void ResumePlayback() override { ++resumes; }

    // Playing by default, so a resume is expected only in a test that turns this off.
    bool playing = true;
    int resumes = 0;
};

class TavloViewPresenterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The layout engine, the animator and the main run loop are shared by the whole process.
        // They are reset here and the run loop is put on this test's manual clock, so nothing left
        // by an earlier test can move views in this one.
        ui::LayoutEngine::shared().resetForTesting();
        ui::Animator::shared().resetForTesting();
        ui::RunLoop::main().setClock(clock);
        // One factory serves all the plain screens. It ignores the view model and makes a bare
        // controller, since the tests look at where a screen goes and not at what it shows.
        auto screen = [](const std::shared_ptr<mvvm::ViewModel>&) {
            return std::make_shared<ui::ViewController>();
        };
        registry->registerView<ListViewModel>(
            screen,
            Attribute(ui::PresentationKind::Root, ui::NavigationWrapping::InNavigationController));
        registry->registerView<DetailViewModel>(screen, Attribute(ui::PresentationKind::Push));
        registry->registerView<EditorViewModel>(
            screen,
            Attribute(ui::PresentationKind::Modal, ui::NavigationWrapping::InNavigationController,
                      ui::ModalPresentationStyle::FormSheet));
        registry->registerView<PrimaryViewModel>(screen,
                                                 Attribute(ui::PresentationKind::SplitPrimary));
        registry->registerView<SecondaryViewModel>(screen,
                                                   Attribute(ui::PresentationKind::SplitDetail));
        // The menu needs a factory of its own: AtRootOf looks for a real SidebarViewController at
        // the window's root, and a bare controller there would not be found.
        registry->registerView<MenuViewModel>(
            [](const std::shared_ptr<mvvm::ViewModel>&) {
                return std::make_shared<SidebarViewController>();
            },
            Attribute(ui::PresentationKind::Root));
        registry->registerView<player::AppPlayerViewModel>(screen,
                                                           Attribute(ui::PresentationKind::Modal));
        // Tab children need a real tab bar controller to join, so this screen can't use the shared
        // factory. It also comes in a navigation stack, which lets later pushes cover the tabs.
        registry->registerView<TabsViewModel>(
            [](const std::shared_ptr<mvvm::ViewModel>&) {
                return std::make_shared<ui::TabBarController>();
            },
            Attribute(ui::PresentationKind::Root, ui::NavigationWrapping::InNavigationController));
        registry->registerView<TabViewModel>(screen, Attribute(ui::PresentationKind::TabChild));
    }
    void TearDown() override
    {
        // Goes in the reverse order of Make: the presenter was given the host by reference and the
        // host was given the window, so each user is released before what it uses. Taking the
        // clock off the run loop keeps it from being carried into the next test.
        presenter.reset();
        host.reset();
        window.reset();
        ui::Animator::shared().resetForTesting();
        ui::RunLoop::main().setClock(nullptr);
    }
    // Makes the window, its host, the mini player host and the presenter in that order, as each is
    // built from earlier ones. Without a mini player the factory stays empty. With one, the
    // factory stores what it makes in miniPlayer, so that field is null until a mini player is
    // first needed.
    void Make(ui::UserInterfaceIdiom idiom, ui::Size size, bool withMiniPlayer,
              std::shared_ptr<IPlayerService> service = nullptr)
    {
        window = std::make_shared<ui::Window>(ui::Rect{{0, 0}, size});
        host = std::make_unique<ui::WindowRootHost>(*window, idiom);
        MiniPlayerViewFactory factory;
        if (withMiniPlayer)
            factory = [this](ui::Rect frame) {
                miniPlayer = std::make_shared<RecordingMiniPlayer>(frame);
                return miniPlayer;
            };
        miniPlayerHost = std::make_shared<MiniPlayerHost>(*window, factory);
        // The presenter gets a function that answers the service, not the service itself. It
        // answers null in tests that pass none.
        presenter = std::make_shared<TavloViewPresenter>(*host, registry, palette, miniPlayerHost,
                                                         [service] { return service; });
    }
    // Makes a real player view model, because its type is what leads to the player screen's
    // registration. The parts under it do nothing, so no playback runs.
    static std::shared_ptr<player::AppPlayerViewModel> MakePlayer()
    {
        return std::make_shared<player::AppPlayerViewModel>(
            std::make_shared<IdleEngine>(), std::make_shared<base::RecordingLoggerFactory>(),
            nullptr, std::make_shared<NoPlayback>(), std::make_shared<base::Messenger>(),
            std::make_shared<SameAddress>());
    }
    // Requests the screen for TViewModel and answers whether the presenter showed it. The type in
    // the request comes from the template argument and not from the instance, so another view
    // model can be shown under a registered type, as ClosableViewModel is under EditorViewModel.
    template <typename TViewModel>
    bool Show(std::shared_ptr<mvvm::ViewModel> instance = nullptr,
              mvvm::PresentationBundle bundle = {})
    {
        // The branch is dropped at compile time for a type without a default constructor. Such a
        // type can still be shown, but the caller then has to pass an instance.
        if constexpr (std::is_default_constructible_v<TViewModel>)
            if (!instance)
                instance = std::make_shared<TViewModel>();
        // Holds the view model until the fixture goes, so it outlives the call even if no screen
        // keeps it.
        shown.push_back(instance);
        const bool answer = async::SyncWait(presenter->ShowAsync(
            {std::type_index(typeid(TViewModel)), instance, {}, std::move(bundle)}));
        Settle();
        return answer;
    }
    // Lets transitions finish by moving the clock 20 times 0.1 s, two seconds in all. Small steps
    // with a run of due work after each let work that schedules more work come to its end. Layout
    // runs before, to place new views, and after, to take in what the transitions changed.
    void Settle()
    {
        window->layoutIfNeeded();
        for (int i = 0; i < 20; ++i) {
            clock->Advance(base::TimeSpan::FromSeconds(0.1));
            ui::RunLoop::main().runDueWork();
        }
        window->layoutIfNeeded();
    }

    std::shared_ptr<base::ManualClock> clock = std::make_shared<base::ManualClock>();
    std::shared_ptr<ui::ViewControllerRegistry> registry =
        std::make_shared<ui::ViewControllerRegistry>();
    std::shared_ptr<const PaletteService> palette = std::make_shared<Palette>();
    std::shared_ptr<ui::Window> window;
    std::unique_ptr<ui::WindowRootHost> host;
    std::shared_ptr<MiniPlayerHost> miniPlayerHost;
    std::shared_ptr<RecordingMiniPlayer> miniPlayer;
    std::shared_ptr<TavloViewPresenter> presenter;
    std::vector<std::shared_ptr<mvvm::ViewModel>> shown;
};

TEST_F(TavloViewPresenterTest, RootPushAndModalGoWhereTheirKindSays)
{
    Make(ui::UserInterfaceIdiom::Pad, {1180, 820}, false);
    ASSERT_TRUE(Show<ListViewModel>());
    auto* stack = dynamic_cast<TavloNavigationController*>(host->rootViewController());
    ASSERT_NE(stack, nullptr) << "the root comes in the application's navigation stack";
    EXPECT_EQ(stack->viewControllers().size(), 1u);
    EXPECT_EQ(stack->view().backgroundColor(), palette->BackgroundColor().ToColor());
    EXPECT_EQ(stack->navigationBar().barTintColor, palette->BackgroundColor().ToColor());

    ASSERT_TRUE(Show<DetailViewModel>());
    EXPECT_EQ(stack->viewControllers().size(), 2u);

    ASSERT_TRUE(Show<EditorViewModel>());
    auto* modal = host->rootViewController()->presentedViewController();
    ASSERT_NE(modal, nullptr);
    EXPECT_NE(dynamic_cast<TavloNavigationController*>(modal), nullptr);
    // The style has to be on the wrapping stack, since that is the controller presented, and not
    // on the screen inside it.
    EXPECT_EQ(modal->modalPresentationStyle(), ui::ModalPresentationStyle::FormSheet);
}

TEST_F(TavloViewPresenterTest, UnderTheSidebarRootScreensBecomeItsContentAndPushesGoInside)
{
    Make(ui::UserInterfaceIdiom::Pad, {1180, 820}, false);
    // The menu goes first: a root screen becomes sidebar content only when a sidebar already
    // stands at the window's root.
    ASSERT_TRUE(Show<MenuViewModel>());
    auto* sidebar = SidebarViewController::AtRootOf(*host);
    ASSERT_NE(sidebar, nullptr);

    ASSERT_TRUE(Show<ListViewModel>());
    EXPECT_EQ(host->rootViewController(), sidebar) << "the sidebar stays the window's root";
    auto* stack = dynamic_cast<TavloNavigationController*>(sidebar->ContentViewController());
    ASSERT_NE(stack, nullptr);
    ASSERT_TRUE(Show<DetailViewModel>());
    EXPECT_EQ(stack->viewControllers().size(), 2u) << "a push lands in the content's stack";

    // The next menu screen replaces the content; a split view goes there too.
    ASSERT_TRUE(Show<PrimaryViewModel>());
    EXPECT_EQ(host->rootViewController(), sidebar);
    EXPECT_NE(dynamic_cast<ui::SplitViewController*>(sidebar->ContentViewController()), nullptr);
}

TEST_F(TavloViewPresenterTest, TabChildrenFindTheTabScreenInTheSidebarsContent)
{
    Make(ui::UserInterfaceIdiom::Phone, {390, 844}, false);
    ASSERT_TRUE(Show<MenuViewModel>());
    auto* sidebar = SidebarViewController::AtRootOf(*host);
    ASSERT_NE(sidebar, nullptr);
    // Without a tab screen a tab child has nowhere to go.
    EXPECT_FALSE(Show<TabViewModel>());

    ASSERT_TRUE(Show<TabsViewModel>());
    auto* stack = dynamic_cast<ui::NavigationController*>(sidebar->ContentViewController());
    ASSERT_NE(stack, nullptr);
    // The tab screen was registered with a navigation stack around it, so the sidebar's content is
    // the stack and the tab controller is its top screen.
    auto* tabs = dynamic_cast<ui::TabBarController*>(stack->viewControllers().back().get());
    ASSERT_NE(tabs, nullptr);
    // Each child is added as one more tab, and the selection stays on the first: three requests
    // give three tabs with index 0 selected.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Show<TabViewModel>());
    EXPECT_EQ(tabs->viewControllers().size(), 3u);
    EXPECT_EQ(tabs->selectedIndex(), 0);
    // A screen pushed from a tab goes over the tabs, in the content's stack.
    ASSERT_TRUE(Show<DetailViewModel>());
    EXPECT_EQ(stack->viewControllers().size(), 2u);
}

TEST_F(TavloViewPresenterTest, OnATabletSplitRolesMakeAndFillASplitView)
{
    Make(ui::UserInterfaceIdiom::Pad, {1180, 820}, false);
    // A detail before any primary column has no split view to go to: it is pushed as usual.
    ASSERT_TRUE(Show<ListViewModel>());
    ASSERT_TRUE(Show<SecondaryViewModel>());
    auto* stack = dynamic_cast<ui::NavigationController*>(host->rootViewController());
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->viewControllers().size(), 2u);

    // Replaces the window's root with a split view, so the stack pointer taken above must not be
    // used from here on.
    ASSERT_TRUE(Show<PrimaryViewModel>());
    auto* split = dynamic_cast<ui::SplitViewController*>(host->rootViewController());
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(presenter->OwnSplitViewController(), split);
    // The primary screen was registered without wrapping, yet its column holds a navigation stack.
    // A collapsed split view relies on that stack to push its detail.
    EXPECT_NE(dynamic_cast<TavloNavigationController*>(split->primaryViewController()), nullptr);
    EXPECT_EQ(split->view().backgroundColor(), palette->BackgroundColor().ToColor());

    // The detail is shown beside the primary column, and the presenter says it was.
    EXPECT_TRUE(Show<SecondaryViewModel>());
    ASSERT_NE(split->secondaryViewController(), nullptr);
    // At 1180 points wide both columns fit, so the detail went beside the list and not onto its
    // stack.
    EXPECT_FALSE(split->isCollapsed());
}

// On a phone the list becomes the root and what it opens is pushed over it.
TEST_F(TavloViewPresenterTest, OnAPhoneSplitRolesAreIgnored)
{
    Make(ui::UserInterfaceIdiom::Phone, {375, 667}, false);
    ASSERT_TRUE(Show<PrimaryViewModel>());
    ASSERT_TRUE(Show<SecondaryViewModel>());
    EXPECT_EQ(dynamic_cast<ui::SplitViewController*>(host->rootViewController()), nullptr);
    // As a phone's root the primary screen comes in a stack although its registration asks for
    // none. The detail needs that stack to be pushed onto, which gives the two screens counted
    // below.
    auto* stack = dynamic_cast<TavloNavigationController*>(host->rootViewController());
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->viewControllers().size(), 2u);
    EXPECT_EQ(presenter->OwnSplitViewController(), nullptr);
}

// A view model with a close command, counting its runs.
class ClosableViewModel : public ScreenViewModel {
public:
    const std::shared_ptr<mvvm::Command<>>& CloseCommand() const { return close_; }
    // Adds the command by name to the properties of the base, so code that holds a plain
    // mvvm::ViewModel can look it up. The registry is built once and shared by all instances,
    // which is why it takes a member pointer and not one object's command.
    const mvvm::PropertyRegistry& Properties() const override
    {
        static const auto registry = mvvm::PropertyRegistry::Extending(ViewModel::Properties())
                                         .Add("CloseCommand", &ClosableViewModel::CloseCommand);
        return registry;
    }
    int closes = 0;

private:
    // The command captures this, so it must not be run after its view model is gone, even by
    // someone who still holds the shared pointer.
    std::shared_ptr<mvvm::Command<>> close_ =
        std::make_shared<mvvm::Command<>>([this] { ++closes; });
};

// Escape, a click beside a sheet and a drag down all end in the user's dismissal; the sheet's
// view model then hears of it as from its Close button. One without a close command is left to
// the navigation.
TEST_F(TavloViewPresenterTest, ASheetTheUserDismissesRunsItsViewModelsCloseCommand)
{
    Make(ui::UserInterfaceIdiom::Pad, {1180, 820}, false);
    ASSERT_TRUE(Show<ListViewModel>());
    auto closable = std::make_shared<ClosableViewModel>();
    // Shown under EditorViewModel's registration, so it comes up as a form sheet although its own
    // type was never registered.
    ASSERT_TRUE(Show<EditorViewModel>(closable));
    auto* sheet = host->rootViewController()->presentedViewController();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->presentationController().dismissByUser());
    // The dismissal takes time on the clock, so the sheet's absence and the count are read after
    // it has run out.
    Settle();
    EXPECT_EQ(host->rootViewController()->presentedViewController(), nullptr);
    EXPECT_EQ(closable->closes, 1);

    ASSERT_TRUE(Show<EditorViewModel>());
    sheet = host->rootViewController()->presentedViewController();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->presentationController().dismissByUser());
    Settle();
    EXPECT_EQ(host->rootViewController()->presentedViewController(), nullptr);
    // Still 1: the second sheet's view model has no close command, and the first one's is not run
    // again.
    EXPECT_EQ(closable->closes, 1);
}

TEST_F(TavloViewPresenterTest, ACollapsedSplitViewPushesItsDetailOntoThePrimaryStack)
{
    Make(ui::UserInterfaceIdiom::Pad, {1180, 820}, false);
    ASSERT_TRUE(Show<PrimaryViewModel>());
    auto* split = presenter->OwnSplitViewController();
    ASSERT_NE(split, nullptr);
    // Changes the split view's traits alone; the window stays 1180 by 820. The collapse therefore
    // follows the traits and not the window's size.
    split->setTraitCollection(
        ui::TraitCollection::forWindowSize({375, 667}, ui::UserInterfaceIdiom::Phone));
    Settle();
    ASSERT_TRUE(split->isCollapsed());
    auto detail = std::make_shared<ui::ViewController>();
    // Called directly to check its answer: true means that it placed the detail itself, false that
    // the split view should show it in its own way.
    SplitDetailDelegate delegate;
    EXPECT_TRUE(
        delegate.showDetailViewController(*split, presenter->MakeNavigationController(detail)));
    Settle();
    auto* primary = dynamic_cast<ui::NavigationController*>(split->primaryViewController());
    ASSERT_NE(primary, nullptr);
    // The detail arrived inside a navigation stack of its own, but the bare controller is what
    // lands on the primary stack. It has to be taken out of its wrapper, as a navigation stack is
    // not pushed into another.
    EXPECT_EQ(primary->viewControllers().back(), detail);

    // Expanded, the split view shows a detail itself.
    split->setTraitCollection(
        ui::TraitCollection::forWindowSize({1180, 820}, ui::UserInterfaceIdiom::Pad));
    Settle();
    EXPECT_FALSE(delegate.showDetailViewController(*split, std::make_shared<ui::ViewController>()));
}

TEST_F(TavloViewPresenterTest, PlayerRequestsGoToTheMiniPlayerWhileItIsOnScreen)
{
    Make(ui::UserInterfaceIdiom::Pad, {768, 1024}, true);
    ASSERT_TRUE(Show<ListViewModel>());
    auto player = MakePlayer();
    // The first play has no mini player on screen: the full-screen player comes up.
    ASSERT_TRUE(Show<player::AppPlayerViewModel>(player));
    EXPECT_NE(host->rootViewController()->presentedViewController(), nullptr);
    EXPECT_EQ(miniPlayer, nullptr) << "the mini player is made only when it is needed";

    // Leaving the full-screen player goes on in the mini player, made now.
    async::SyncWait(presenter->CloseAsync(player));
    // Runs the dismissal to its end. The last of the three placements checked below belongs to
    // that moment.
    Settle();
    ASSERT_NE(miniPlayer, nullptr);
    EXPECT_EQ(host->rootViewController()->presentedViewController(), nullptr);
    auto view = miniPlayer->View();
    EXPECT_FALSE(view->isHidden());
    EXPECT_EQ(view->tag(), IMiniPlayerView::kViewTag);
    EXPECT_EQ(window->viewWithTag(IMiniPlayerView::kViewTag), view.get());
    // Two thirds of the shorter side, 768, would be 512, so the 500 point limit applies, and 500 ×
    // 9 / 16 gives 281.25.
    EXPECT_EQ(view->frame().size, (ui::Size{500, 281.25}));
    EXPECT_EQ(miniPlayer->viewModel, player);
    EXPECT_EQ(miniPlayer->shows, 1);
    // Made at margin 8, then placed with its own margin each time it is shown, and again in its
    // corner once the full-screen player has gone (clear of the bars that show again).
    EXPECT_EQ(miniPlayer->placements,
              (std::vector<std::optional<double>>{8, std::nullopt, std::nullopt}));

    // While it is on screen, the next play goes to the same mini player.
    auto made = miniPlayer;
    ASSERT_TRUE(Show<player::AppPlayerViewModel>(player));
    EXPECT_EQ(host->rootViewController()->presentedViewController(), nullptr)
        << "no full-screen player was presented";
    // The factory stores each view it makes in this field, so an unchanged pointer shows that no
    // second mini player was made.
    EXPECT_EQ(miniPlayer, made);
    EXPECT_EQ(miniPlayer->shows, 2);

    // Expanding hides the mini player first: the request opens the full-screen player.
    view->setHidden(true);
    ASSERT_TRUE(Show<player::AppPlayerViewModel>(player));
    EXPECT_NE(host->rootViewController()->presentedViewController(), nullptr);
    // The hidden mini player got no new Show call, so the count stays at 2 while the full-screen
    // player is up.
    EXPECT_EQ(miniPlayer->shows, 2);
}

TEST_F(TavloViewPresenterTest, AFullScreenPlayRequestHidesTheMiniPlayerAndPresentsThePlayer)
{
    Make(ui::UserInterfaceIdiom::Pad, {768, 1024}, true);
    ASSERT_TRUE(Show<ListViewModel>());
    auto player = MakePlayer();
    ASSERT_TRUE(Show<player::AppPlayerViewModel>(player));
    async::SyncWait(presenter->CloseAsync(player));
    Settle();
    ASSERT_NE(miniPlayer, nullptr);
    ASSERT_FALSE(miniPlayer->View()->isHidden());
    // Remembers the count so far, so the check at the end covers the next request alone.
    const int shows = miniPlayer->shows;

    // The bundle is what changes the route. The mini player is on screen here, and without the
    // bundle the same request would go to it and present nothing.
    ASSERT_TRUE(Show<player::AppPlayerViewModel>(player, FullScreenPlayerBundle()));
    EXPECT_NE(host->rootViewController()->presentedViewController(), nullptr)
        << "the full-screen player was presented";
    EXPECT_TRUE(miniPlayer->View()->isHidden()) << "no mini player over it";
    EXPECT_EQ(miniPlayer->shows, shows);
}

TEST_F(TavloViewPresenterTest, WithoutAMiniPlayerThePlayerScreenIsPresented)
{
    Make(ui::UserInterfaceIdiom::Pad, {1180, 820}, false);
    ASSERT_TRUE(Show<ListViewModel>());
    // A plain view model is enough, because the request carries the player's type and that type
    // picks the screen. With no mini player to ask, it is presented like any other modal.
    ASSERT_TRUE(Show<player::AppPlayerViewModel>(std::make_shared<ScreenViewModel>()));
    EXPECT_NE(host->rootViewController()->presentedViewController(), nullptr);
    EXPECT_EQ(window->viewWithTag(IMiniPlayerView::kViewTag), nullptr);
}

struct SizeCase {
    ui::Size reference;
    ui::Size expected;
};

// The width is two thirds of the shorter side, at most 500, and the height is 9/16 of the width.
// For 375 by 667 that is 250 by 140.625; for 1180 by 820 two thirds would be about 547, so 500 is
// used. Swapping width and height changes nothing, as the first two cases show.
TEST(MiniPlayerHostSize, FollowsTheShorterSideUpTo500Points)
{
    for (const auto& c : std::vector<SizeCase>{{{768, 1024}, {500, 281.25}},
                                               {{1024, 768}, {500, 281.25}},
                                               {{375, 667}, {250, 140.625}},
                                               {{390, 844}, {260, 146.25}},
                                               {{1180, 820}, {500, 281.25}}})
        EXPECT_EQ(MiniPlayerHost::SizeFor(c.reference), c.expected)
            << c.reference.width << "x" << c.reference.height;
}

TEST_F(TavloViewPresenterTest, TheMiniPlayerFollowsTheWindowSize)
{
    Make(ui::UserInterfaceIdiom::Phone, {375, 667}, true);
    // No size is passed, so the window's own 375 by 667 decides the size.
    auto player = miniPlayerHost->GetOrCreateMiniPlayerView(std::nullopt);
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->View()->isHidden()) << "made hidden until a player request shows it";
    EXPECT_EQ(player->View()->frame(), (ui::Rect{MiniPlayerHost::kDefaultOrigin, {250, 140.625}}));
    // Moves the player away from its default origin, as a drag would, to see whether the next call
    // keeps its place.
    player->View()->setFrame({{30, 40}, player->View()->frame().size});
    // The window turned on its side still has a shorter side of 375, so the size stays 250 by
    // 140.625. The existing view is updated and its origin {30, 40} is kept.
    miniPlayerHost->GetOrCreateMiniPlayerView(ui::Size{667, 375});
    EXPECT_EQ(player->View()->frame(), (ui::Rect{{30, 40}, {250, 140.625}}));
    EXPECT_TRUE(miniPlayer->displayed);
}

TEST_F(TavloViewPresenterTest, ClosingTheFullScreenPlayerBringsTheMiniPlayerBack)
{
    Make(ui::UserInterfaceIdiom::Pad, {1180, 820}, true);
    // Made ahead of any player request, so the steps below can tell a mini player that stays
    // hidden from one that was never made.
    auto mini = miniPlayerHost->GetOrCreateMiniPlayerView(std::nullopt);
    ASSERT_TRUE(mini->View()->isHidden());
    // Closing another screen leaves the mini player alone.
    auto list = std::make_shared<ListViewModel>();
    ASSERT_TRUE(Show<ListViewModel>(list));
    async::SyncWait(presenter->CloseAsync(list));
    EXPECT_TRUE(mini->View()->isHidden());
    EXPECT_EQ(miniPlayer->shows, 0);

    // The mini player closing the player's view model (no screen of it shown) stays hidden.
    auto player = MakePlayer();
    async::SyncWait(presenter->CloseAsync(player));
    EXPECT_TRUE(mini->View()->isHidden());

    // The mini player exists but is hidden, so this request opens the full-screen player. Closing
    // that screen is what brings the mini player up.
    ASSERT_TRUE(Show<player::AppPlayerViewModel>(player));
    async::SyncWait(presenter->CloseAsync(player));
    EXPECT_FALSE(mini->View()->isHidden());
    EXPECT_EQ(miniPlayer->shows, 1);
}

TEST_F(TavloViewPresenterTest, TheMiniPlayerResumesPlaybackThatNoLongerRuns)
{
    struct Case {
        bool playing;
        int resumes;
    };
    // Coming back to the mini player asks for a resume only when playback has stopped: a playing
    // service gets none, a stopped one gets exactly one.
    for (const Case c : {Case{true, 0}, Case{false, 1}}) {
        auto service = std::make_shared<RecordingPlayerService>();
        service->playing = c.playing;
        Make(ui::UserInterfaceIdiom::Pad, {1180, 820}, true, service);
        ASSERT_TRUE(Show<ListViewModel>());
        auto player = MakePlayer();
        ASSERT_TRUE(Show<player::AppPlayerViewModel>(player));
        async::SyncWait(presenter->CloseAsync(player));
        EXPECT_EQ(service->resumes, c.resumes) << "playing " << c.playing;
        // Make replaces the window first, which would destroy the old one while the old host and
        // presenter still refer to it. Releasing them here, users before what they use, keeps that
        // order right for the next round, and clearing miniPlayer leaves no view from this one.
        presenter.reset();
        host.reset();
        window.reset();
        miniPlayer.reset();
    }
}

} // namespace
} // namespace tavlo::shell
