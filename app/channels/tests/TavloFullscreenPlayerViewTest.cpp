/*
 * Tests the fullscreen player's zapping panel with its anchor, and the information band, in a
 * plain window without playing anything. Build installs the shared zapping services first and then
 * makes the view, which finds its channels, guide and player there. The channel and guide fakes
 * hold each question open until the test answers it, so answers can arrive late or in the wrong
 * order. Animations move only when parts.Advance is called, and loads go on when the main-thread
 * queue runs. A constraint's constant has its final value at once, while frames, visibility and
 * the IsZappingVisible state follow the animation.
 */
#include "app/channels/player/TavloFullscreenPlayerView.h"

#include "app/channels/player/TavloPlayerInfoView.h"
#include "app/channels/player/TavloZappingAnchorView.h"
#include "app/channels/player/TavloZappingView.h"
#include "app/channels/player/ZappingChannelSelectedMessage.h"
#include "app/channels/tests/ZappingTestDoubles.h"
#include "core/models/ChannelModelFields.h"
#include "core/models/ServiceRecords.h"
#include "platform/async/MainThread.h"
#include "platform/mvvm/ResultCompletionSource.h"
#include "platform/ui/Window.h"
#include "player/views/PlayerInfoActionView.h"
#include "player/views/tests/PlayerViewsTestSupport.h"

#include <gtest/gtest.h>

#include <deque>

namespace tavlo::channels {
namespace {

using Records = std::vector<models::ChannelModel>;
using testdoubles::Channel;
using testdoubles::RecordingPlayerService;
using ui::GestureRecognizerState;

// Answers each query when the test says so, in any order, or fails it.
class ControlledChannels : public IZappingChannelSource {
public:
    // One open question. The answer source is shared by the test, which completes it, and the
    // coroutine waiting on it.
    struct Query {
        std::string kind;
        base::Guid key;
        std::shared_ptr<mvvm::ResultCompletionSource<Records>> answer;
    };

    async::Task<Records> GetSectionChannelsAsync(base::Guid section, std::int32_t,
                                                 async::CancellationToken) override
    {
        return Ask("section", section);
    }
    async::Task<Records> GetGroupChannelsAsync(base::Guid group, async::CancellationToken) override
    {
        return Ask("group", group);
    }

    std::deque<Query> queries;
    bool failing = false;

private:
    async::Task<Records> Ask(std::string kind, base::Guid key)
    {
        // A failing load throws before it is queued, so it adds no entry to queries and needs no
        // answer.
        if (failing)
            throw std::runtime_error("the channels cannot be read");
        auto answer = std::make_shared<mvvm::ResultCompletionSource<Records>>();
        // Queued before the wait begins, so the test sees the question as soon as the load has
        // started.
        queries.push_back({std::move(kind), key, answer});
        auto records = co_await answer->WaitAsync();
        // An answer source that ends without a result counts as an empty list.
        co_return records.value_or(Records{});
    }
};

class NoPictures : public viewmodels::IPictureAddressSource {
public:
    std::string PictureBaseAddress() const override { return {}; }
};
// The channel items of the panel's list get this source, so their own guide lookups do not mix
// with the questions counted in ControlledGuide.
class NoGuide : public viewmodels::IChannelProgrammeSource {
public:
    async::Task<std::optional<models::ProgrammeModel>>
    GetCurrentProgrammeAsync(std::optional<std::string>, async::CancellationToken) override
    {
        co_return std::nullopt;
    }
    async::Task<std::optional<models::ProgrammeModel>>
    GetNextProgrammeAsync(std::optional<std::string>, async::CancellationToken) override
    {
        co_return std::nullopt;
    }
};
// The programme on now per guide key, answered when the test says so.
class ControlledGuide : public viewmodels::IChannelProgrammeSource {
public:
    using Programme = std::optional<models::ProgrammeModel>;
    // The key is kept as asked, so a test can check which channel the question was for.
    struct Query {
        std::optional<std::string> key;
        std::shared_ptr<mvvm::ResultCompletionSource<Programme>> answer;
    };

    async::Task<Programme> GetCurrentProgrammeAsync(std::optional<std::string> key,
                                                    async::CancellationToken) override
    {
        auto answer = std::make_shared<mvvm::ResultCompletionSource<Programme>>();
        queries.push_back({std::move(key), answer});
        auto programme = co_await answer->WaitAsync();
        // Two optionals are at work: the outer one is empty if the source ended without a result,
        // the inner one if nothing is on now. Both come out as no programme.
        co_return programme.value_or(Programme());
    }
    async::Task<Programme> GetNextProgrammeAsync(std::optional<std::string>,
                                                 async::CancellationToken) override
    {
        co_return std::nullopt;
    }

    std::deque<Query> queries;
};

// Text2 is what the band shows as its subtitle, and Text4 is what it shows as the description.
models::ProgrammeModel Programme(const std::string& title, const std::string& description)
{
    models::ProgrammeModel programme;
    programme.Text2 = title;
    programme.Text4 = description;
    return programme;
}

class NoLinks : public viewmodels::ILinkedRecordSource {
public:
    async::Task<std::any> GetByIdAsync(base::Guid, async::CancellationToken) override
    {
        co_return std::any();
    }
};

class TavloFullscreenPlayerViewTest : public ::testing::Test {
protected:
    // Portrait is the starting shape; a test that needs the other one calls TearDown and Build
    // itself.
    void SetUp() override { Build(false); }
    void TearDown() override
    {
        // The window holds the view as a subview, so both have to be let go before the view can
        // end.
        view.reset();
        window.reset();
        // The installed services hold functions that capture this fixture, so they must be gone
        // before it is.
        ZappingServices::Install({});
        // Work still queued runs now and not in the middle of the next test.
        async::MainThread::Instance().RunPending();
    }

    void Build(bool landscape)
    {
        // Set before the view is made, because IsLandscape may be asked during the making.
        landscape_ = landscape;
        ZappingServices services;
        services.Channels = channels;
        services.Player = [this] {
            return std::static_pointer_cast<shell::IPlayerService>(player);
        };
        services.Messenger = messenger;
        services.MakeItem = [] {
            return std::make_shared<viewmodels::ChannelItemViewModel>(
                std::make_shared<NoPictures>(), std::make_shared<NoGuide>(),
                std::make_shared<NoLinks>());
        };
        services.IsLandscape = [this] { return landscape_; };
        services.Programmes = guide;
        // The view is given only the player parts below, so the zapping services have to be
        // installed by then.
        ZappingServices::Install(std::move(services));
        const ui::Rect frame = landscape ? ui::Rect{0, 0, 844, 390} : ui::Rect{0, 0, 390, 844};
        window = std::make_shared<ui::Window>(frame);
        view = player::BasePlayerView::Make<TavloFullscreenPlayerView>(parts.Services());
        view->setFrame(window->bounds());
        window->addSubview(view);
        window->layoutIfNeeded();
    }

    // Plays a channel with information and zapping but without a section, so the panel loads the
    // channels of the playlist as a group. Each call starts a new load, which the tests on
    // overlapping loads build on.
    void PlayLiveChannel()
    {
        PlayingItem item;
        item.Title = "Tavlo News";
        item.IsInfoAvailable = true;
        item.IsZappingAvailable = true;
        item.Channel = std::make_shared<models::ChannelModel>(Channel("news", playlist));
        view->ShowPlayingItem(item);
        async::MainThread::Instance().RunPending();
    }

    // The constraint's target value, not the place on screen, which the spring reaches later.
    double Leading() const { return view->ZappingLeadingConstraint().constant(); }
    double AnchorOffset() const { return view->ZappingAnchorOffsetConstraint().constant(); }
    void Answer(std::size_t query, Records records)
    {
        // at() throws if the query was never asked. The waiting load goes on when the queue runs,
        // so the list is up to date on return.
        channels->queries.at(query).answer->TrySetResult(std::move(records));
        async::MainThread::Instance().RunPending();
    }
    std::vector<std::string> Listed()
    {
        std::vector<std::string> names;
        for (const auto& item : view->ZappingView().Items())
            names.push_back(models::Name(*item->Model()).value_or(""));
        return names;
    }

    // Supplies the services a player view needs and the time that its animations run on.
    player::testing::PlayerParts parts;
    std::shared_ptr<ControlledChannels> channels = std::make_shared<ControlledChannels>();
    std::shared_ptr<ControlledGuide> guide = std::make_shared<ControlledGuide>();
    std::shared_ptr<RecordingPlayerService> player = std::make_shared<RecordingPlayerService>();
    std::shared_ptr<base::Messenger> messenger = std::make_shared<base::Messenger>();
    base::Guid playlist = base::Guid::NewGuid();
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<TavloFullscreenPlayerView> view;
    // IsLandscape reads this at each call, so a test changes it before it calls the matching
    // layout method.
    bool landscape_ = false;
};

// The anchor's place is the sum of the panel's leading value, its width and the anchor offset:
// -350 + 320 + 50 and -394 + 320 + 94 both give 20. Changing one of these numbers alone would move
// the anchor off its 20 points.
TEST_F(TavloFullscreenPlayerViewTest, TheClosedPanelLeavesTheAnchorTwentyPointsInsideInEitherShape)
{
    struct Case {
        bool landscape;
        double leading;
        double anchorOffset;
    };
    // Built in landscape, the anchor takes the landscape offset at once (it used to start at
    // 50, 24 points before the safe area: off screen).
    for (const Case c : {Case{false, -350, 50}, Case{true, -394, 94}}) {
        // SetUp has already built a portrait view, which has to be cleared away before another is
        // made.
        TearDown();
        Build(c.landscape);
        EXPECT_EQ(Leading(), c.leading) << "landscape " << c.landscape;
        EXPECT_EQ(AnchorOffset(), c.anchorOffset);
        const auto& anchor = view->ZappingAnchorView().frame();
        const auto& panel = view->ZappingView().frame();
        EXPECT_EQ(panel.width(), TavloFullscreenPlayerView::kZappingWidth);
        EXPECT_EQ(anchor.minX(), view->safeAreaInsets().left + 20);
        EXPECT_EQ(anchor.size, (ui::Size{22, 100}));
        EXPECT_EQ(view->ZappingAnchorView().tag(), TavloZappingAnchorView::AnchorViewTag);
    }
}

TEST_F(TavloFullscreenPlayerViewTest, TheAnchorOpensAndClosesThePanelWithAOneSecondSpring)
{
    PlayLiveChannel();
    view->OnAnchorTapped(GestureRecognizerState::Began);
    // Longer than the one-second spring, so a wrongly started opening would have finished by now.
    parts.Advance(1.1);
    EXPECT_FALSE(view->IsZappingVisible()) << "only an ended tap counts";

    view->OnAnchorTapped(GestureRecognizerState::Ended);
    parts.Advance(0.5);
    EXPECT_FALSE(view->IsZappingVisible()) << "the state flips when the spring ends";
    EXPECT_EQ(Leading(), 12) << "the constraint has its open value at once";
    // 0.5 and 0.6 seconds together pass the end of the spring, where the state flips.
    parts.Advance(0.6);
    EXPECT_TRUE(view->IsZappingVisible());
    EXPECT_EQ(view->ZappingView().frame().minX(), 12);

    // The same gesture closes an open panel; which way it goes depends on IsZappingVisible.
    view->OnAnchorTapped(GestureRecognizerState::Ended);
    parts.Advance(1.1);
    EXPECT_FALSE(view->IsZappingVisible());
    EXPECT_EQ(Leading(), -350);
    EXPECT_EQ(AnchorOffset(), 50);
}

TEST_F(TavloFullscreenPlayerViewTest, OpeningThePanelHidesTheControls)
{
    PlayLiveChannel();
    view->ShowControls(false);
    ASSERT_TRUE(view->AreControlsVisible());
    // A tag in this set keeps its view hidden when the controls appear.
    EXPECT_FALSE(view->ExcludedControlTags().count(TavloZappingAnchorView::AnchorViewTag))
        << "with zapping on, the anchor shows with the controls";
    view->ShowZapping();
    parts.Advance(1.1);
    EXPECT_FALSE(view->AreControlsVisible());
    EXPECT_TRUE(view->IsZappingVisible());
}

TEST_F(TavloFullscreenPlayerViewTest, MovingTheMouseWithThePanelOpenBringsTheHandleBeside)
{
    PlayLiveChannel();
    view->ShowControls(false);
    view->ShowZapping();
    parts.Advance(1.1);
    ASSERT_TRUE(view->IsZappingVisible());
    // A starting condition: the anchor went away with the controls, so its return below is due to
    // the mouse.
    ASSERT_TRUE(view->ZappingAnchorView().isHidden() || view->ZappingAnchorView().alpha() < 1);

    window->sendPointerMoved({300, 400});
    // Enough time for the controls to have faded in completely.
    parts.Advance(0.35);
    EXPECT_TRUE(view->AreControlsVisible());
    window->layoutIfNeeded();
    auto& anchor = view->ZappingAnchorView();
    EXPECT_FALSE(anchor.isHidden());
    EXPECT_EQ(anchor.alpha(), 1);
    // The open panel runs from 12 to 332, so the anchor stands at 382. The 50 is the anchor offset
    // of an open panel.
    EXPECT_EQ(anchor.frame().minX(), view->ZappingView().frame().maxX() + 50)
        << "beside the open panel, where a click closes it";
    EXPECT_TRUE(view->IsZappingVisible()) << "the panel stays open";
}

TEST_F(TavloFullscreenPlayerViewTest, APanDragsThePanelAndReleasingDecidesItsRestingPlace)
{
    PlayLiveChannel();
    struct Step {
        GestureRecognizerState state;
        double x;
        double leading; // after the step (NaN: not checked)
    };
    // Dragging a closed panel towards the edge does not move it; to the right it follows.
    view->OnPan(GestureRecognizerState::Began, 0);
    // -350 - 40 would lie beyond the closed place, so the panel stays at -350.
    view->OnPan(GestureRecognizerState::Changed, -40);
    EXPECT_EQ(Leading(), -350);
    view->OnPan(GestureRecognizerState::Changed, 100);
    // The 100 counts from the start at 0 and not from the -40 before it, which would give -210: a
    // move that could not shift the panel leaves no trace in the next one. So -350 + 100 = -250.
    EXPECT_EQ(Leading(), -250);
    // Less than half of the panel visible: it closes.
    view->OnPan(GestureRecognizerState::Ended, 100);
    // At -250 the panel shows 70 of its 320 points, less than the half of 160, and so it goes
    // back.
    parts.Advance(1.1);
    EXPECT_FALSE(view->IsZappingVisible());
    EXPECT_EQ(Leading(), -350);

    view->OnPan(GestureRecognizerState::Began, 0);
    view->OnPan(GestureRecognizerState::Changed, 200);
    // -350 + 200 leaves 170 of 320 points visible, just over the half, so the release below opens
    // it.
    EXPECT_EQ(Leading(), -150);
    view->OnPan(GestureRecognizerState::Ended, 200);
    parts.Advance(1.1);
    EXPECT_TRUE(view->IsZappingVisible()) << "more than half visible: it opens";
    EXPECT_EQ(Leading(), 12);

    // An open panel pulled far towards the edge stops at the closed place.
    view->OnPan(GestureRecognizerState::Began, 0);
    // 12 - 1000 would be -988, which is held at the closed value of -350.
    view->OnPan(GestureRecognizerState::Changed, -1000);
    EXPECT_EQ(Leading(), -350);
    // No upper bound while dragging: it springs back when let go.
    view->OnPan(GestureRecognizerState::Changed, -500);
    // This time the move to -1000 did shift the panel, so the next one counts from there: from
    // -1000 to -500 is 500 to the right, and -350 + 500 = 150.
    EXPECT_EQ(Leading(), 150);
    view->OnPan(GestureRecognizerState::Ended, -500);
    parts.Advance(1.1);
    // Let go beyond its open place, the panel counts as open and returns to 12.
    EXPECT_EQ(Leading(), 12);
}

TEST_F(TavloFullscreenPlayerViewTest, WithoutZappingTheAnchorStaysHiddenAndGesturesDoNothing)
{
    PlayLiveChannel();
    view->ShowZapping();
    parts.Advance(1.1);
    ASSERT_TRUE(view->IsZappingVisible());

    // A film leaves IsZappingAvailable unset, which turns zapping off while the panel is still
    // open from the channel before.
    PlayingItem film;
    film.Title = "Northern Lights";
    film.IsInfoAvailable = true;
    view->ShowPlayingItem(film);
    EXPECT_TRUE(view->ZappingAnchorView().isHidden());
    view->ShowControls(false);
    EXPECT_TRUE(view->ExcludedControlTags().count(TavloZappingAnchorView::AnchorViewTag));
    view->OnAnchorTapped(GestureRecognizerState::Ended);
    view->OnPan(GestureRecognizerState::Began, 0);
    // With zapping on, this drag would leave the panel at 12 - 300 = -288 with 32 points showing,
    // and the release would close it. That makes it a real check that pans are ignored.
    view->OnPan(GestureRecognizerState::Changed, -300);
    view->OnPan(GestureRecognizerState::Ended, -300);
    parts.Advance(1.1);
    EXPECT_TRUE(view->IsZappingVisible()) << "an open panel stays open";
    EXPECT_EQ(Leading(), 12);
}

TEST_F(TavloFullscreenPlayerViewTest, RotatingKeepsTheRestingPlaceOfThePanel)
{
    PlayLiveChannel();
    // The flag changes first, as the layout and the later opening and closing look at it to choose
    // their values.
    landscape_ = true;
    view->LayoutForLandscape();
    // The closed panel moves from -350 to -394 at once, without a spring, and the anchor offset
    // makes up for the 44 points.
    EXPECT_EQ(Leading(), -394);
    EXPECT_EQ(AnchorOffset(), 94);
    view->ShowZapping();
    parts.Advance(1.1);
    EXPECT_EQ(AnchorOffset(), 50) << "opened, the anchor offset is 50 in both shapes";
    landscape_ = false;
    view->LayoutForPortrait();
    // The open place is the same in both shapes, so turning back must not close the panel.
    EXPECT_EQ(Leading(), 12);
    view->HideZapping();
    parts.Advance(1.1);
    // Closing takes the values of the present shape and not those of landscape, in which the panel
    // was opened.
    EXPECT_EQ(Leading(), -350);
    EXPECT_EQ(AnchorOffset(), 50);
}

TEST_F(TavloFullscreenPlayerViewTest, TheInformationButtonFadesTheBandInAndOut)
{
    auto& band = view->InfoView();
    ASSERT_TRUE(band.isHidden());
    // The test runs the button's command directly, so it needs neither visible controls nor a tap.
    auto command = view->InfoActionView().FirstActionCommand;
    ASSERT_NE(command, nullptr);
    command->Execute({});
    EXPECT_TRUE(band.isHidden()) << "without information the button does nothing";

    PlayLiveChannel();
    command->Execute({});
    EXPECT_FALSE(band.isHidden());
    // The presentation holds what is on screen at this moment; the view's own alpha already has
    // its end value.
    EXPECT_EQ(band.presentation().alpha, 0) << "it fades in from transparent";
    parts.Advance(0.15);
    EXPECT_GT(band.presentation().alpha, 0);
    EXPECT_LT(band.presentation().alpha, 1);
    // 0.15 and 0.2 seconds make 0.35, past the end of the fade.
    parts.Advance(0.2);
    EXPECT_EQ(band.presentation().alpha, 1);
    EXPECT_EQ(band.frame().height(), 240);
    EXPECT_EQ(band.frame().maxY(), view->bounds().height());

    command->Execute({});
    parts.Advance(0.15);
    // Hiding waits for the end of the fade, otherwise the band would vanish in one step.
    EXPECT_FALSE(band.isHidden()) << "still fading";
    parts.Advance(0.2);
    EXPECT_TRUE(band.isHidden());
    // Alpha is back at 1 once the band is hidden, so showing it later by other means does not give
    // an invisible band.
    EXPECT_EQ(band.alpha(), 1);
}

TEST_F(TavloFullscreenPlayerViewTest, TheBandShowsWhatPlays)
{
    PlayingItem episode;
    // A title and two numbers but no channel, so there is no programme to ask for and the subtitle
    // stays hidden.
    episode.Title = "Orbit";
    episode.FirstValue = 1;
    episode.SecondValue = 2;
    episode.IsInfoAvailable = true;
    view->ShowPlayingItem(episode);
    auto& band = view->InfoView();
    EXPECT_EQ(band.TitleLabel().text(), "Orbit");
    EXPECT_FALSE(band.TitleLabel().isHidden());
    EXPECT_EQ(band.FirstValueLabel().text(), "1");
    EXPECT_EQ(band.SecondValueLabel().text(), "2");
    EXPECT_TRUE(band.SubtitleLabel().isHidden());
    EXPECT_TRUE(view->IsInfoEnabled);
    EXPECT_FALSE(view->IsZappingEnabled);

    // An item made from nothing must clear what the episode left behind and switch the information
    // off again.
    view->ShowPlayingItem(PlayingItem::From(nullptr));
    EXPECT_TRUE(band.TitleLabel().isHidden());
    EXPECT_TRUE(band.FirstValueLabel().isHidden());
    EXPECT_FALSE(view->IsInfoEnabled);

    // The row keeps its 46 points even with every label of a column hidden.
    band.setHidden(false);
    // The band was hidden until now, so its frames are read after a new layout.
    window->layoutIfNeeded();
    EXPECT_EQ(band.Row().frame().height(), TavloPlayerInfoView::kRowHeight);
    // The separator starts at 64 and the description at 82, places that hold only while the row
    // keeps its height with its labels hidden.
    EXPECT_EQ(band.Separator().frame().minY(), 10 + 46 + 8);
    EXPECT_EQ(band.DescriptionLabel().frame().minY(), 10 + 46 + 8 + 2 + 16);
}

TEST_F(TavloFullscreenPlayerViewTest, TheBandShowsTheProgrammeOnNowOfTheLatestChannel)
{
    auto live = [this](const std::string& name, std::optional<std::string> guideKey) {
        PlayingItem item;
        item.Title = name;
        item.IsInfoAvailable = true;
        item.Channel = std::make_shared<models::ChannelModel>(Channel(name, playlist));
        models::GuideKey(*item.Channel) = std::move(guideKey);
        return item;
    };
    // Answers by position in the order of asking, so the tests can let a later question be
    // answered before an earlier one.
    auto answer = [this](std::size_t query, std::optional<models::ProgrammeModel> programme) {
        guide->queries.at(query).answer->TrySetResult(std::move(programme));
        async::MainThread::Instance().RunPending();
    };
    auto show = [this](const PlayingItem& item) {
        view->ShowPlayingItem(item);
        async::MainThread::Instance().RunPending();
    };
    auto& band = view->InfoView();

    show(live("news", "news.tv"));
    // One question per channel shown; the indexes used further down depend on that.
    ASSERT_EQ(guide->queries.size(), 1u);
    EXPECT_EQ(guide->queries[0].key, "news.tv");
    EXPECT_TRUE(band.SubtitleLabel().isHidden()) << "nothing before the guide answers";
    answer(0, Programme("Morning Briefing", "The headlines of the night."));
    EXPECT_EQ(band.SubtitleLabel().text(), "Morning Briefing");
    EXPECT_FALSE(band.SubtitleLabel().isHidden());
    EXPECT_EQ(band.DescriptionLabel().text(), "The headlines of the night.");

    // Zapped on before the first answer came: only the latest channel's programme shows.
    show(live("sport", "sport.tv"));
    show(live("music", "music.tv"));
    ASSERT_EQ(guide->queries.size(), 3u);
    EXPECT_TRUE(band.SubtitleLabel().isHidden()) << "the old channel's programme goes at once";
    // Music was asked last and is answered first. The answer for sport then arrives for a channel
    // that no longer plays and must be dropped, not shown over it.
    answer(2, Programme("Top Ten", "This week's chart."));
    answer(1, Programme("Match Day", "Live from the stadium."));
    EXPECT_EQ(band.SubtitleLabel().text(), "Top Ten");
    EXPECT_EQ(band.DescriptionLabel().text(), "This week's chart.");

    // Nothing on now, or a channel without a guide key, leaves the two empty.
    show(live("quiet", "quiet.tv"));
    // An answer without a programme is still an answer: the band stays empty and keeps nothing
    // from the music channel.
    answer(3, std::nullopt);
    EXPECT_TRUE(band.SubtitleLabel().isHidden());
    EXPECT_EQ(band.DescriptionLabel().text(), "");
    show(live("unlisted", std::nullopt));
    // Questions 0 to 3 were asked above, so the count of 4 shows that none was added.
    EXPECT_EQ(guide->queries.size(), 4u) << "no guide key, no question";
}

TEST_F(TavloFullscreenPlayerViewTest, OnlyTheLatestLoadFillsTheZappingList)
{
    PlayLiveChannel();
    ASSERT_EQ(channels->queries.size(), 1u);
    EXPECT_EQ(channels->queries[0].kind, "group");
    // Without a section the channels come from the playlist the playing channel belongs to.
    EXPECT_EQ(channels->queries[0].key, playlist);
    // The user zaps on before the first list arrives; the first answer comes last.
    PlayLiveChannel();
    ASSERT_EQ(channels->queries.size(), 2u);
    // The second load is answered first, while the first is still waiting.
    Answer(1, {Channel("news"), Channel("sport")});
    EXPECT_EQ(Listed(), (std::vector<std::string>{"news", "sport"}));
    Answer(0, {Channel("stale")});
    EXPECT_EQ(Listed(), (std::vector<std::string>{"news", "sport"}))
        << "an earlier load that ends later does not replace the list";

    // A failed load keeps the list.
    channels->failing = true;
    PlayLiveChannel();
    async::MainThread::Instance().RunPending();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"news", "sport"}));
}

TEST_F(TavloFullscreenPlayerViewTest, ALiveSectionListsItsOwnChannels)
{
    struct Case {
        std::optional<std::int32_t> kind;
        const char* query;
    };
    // Kind 0 asks for the section's own channels under the section's Id; kind 1 or no kind falls
    // back to the channel's playlist.
    for (const Case c : {Case{0, "section"}, Case{1, "group"}, Case{std::nullopt, "group"}}) {
        auto section = std::make_shared<models::ServiceRecordM>();
        // A new Id in each round, so a key left from the round before would not match.
        section->Id = base::Guid::NewGuid();
        section->OptionalInteger = c.kind;
        PlayingItem item;
        item.IsZappingAvailable = true;
        item.Section = section;
        item.Channel = std::make_shared<models::ChannelModel>(Channel("news", playlist));
        // Emptied in each round so that the question of this round is at index 0.
        channels->queries.clear();
        view->ShowPlayingItem(item);
        async::MainThread::Instance().RunPending();
        ASSERT_EQ(channels->queries.size(), 1u);
        EXPECT_EQ(channels->queries[0].kind, c.query);
        EXPECT_EQ(channels->queries[0].key, c.kind == 0 ? *section->Id : playlist);
    }
}

TEST_F(TavloFullscreenPlayerViewTest, ChoosingAChannelPlaysItAnnouncesItAndKeepsThePanelOpen)
{
    PlayLiveChannel();
    view->ShowZapping();
    parts.Advance(1.1);
    // The list is filled after the panel has opened, since the load started when the channel began
    // to play.
    Answer(0, {Channel("news"), Channel("sport")});
    std::vector<std::shared_ptr<viewmodels::ChannelItemViewModel>> announced;
    auto subscription = messenger->Subscribe<ZappingChannelSelectedMessage>(
        [&announced](const ZappingChannelSelectedMessage& message) {
            announced.push_back(message.Item());
        });
    // The item is taken from the panel itself, because the message must carry this same object and
    // not a copy.
    const auto sport = view->ZappingView().Items()[1];
    view->ZappingView().OnChannelSelected(sport);
    ASSERT_EQ(player->chosen.size(), 1u);
    EXPECT_EQ(models::Name(*player->chosen[0].first), "sport");
    EXPECT_EQ(announced, (std::vector{sport}));
    // The channel playing already still counts.
    view->ZappingView().OnChannelSelected(sport);
    // Choosing the same channel again is passed on to the player and not filtered out as already
    // playing.
    EXPECT_EQ(player->chosen.size(), 2u);
    // Had the choice started a closing spring, it would be over by now and the panel would count
    // as closed.
    parts.Advance(1.1);
    EXPECT_TRUE(view->IsZappingVisible());
}

// Stands outside the fixture, so no services from it are installed and the panel gets an empty set
// both ways.
TEST(TavloZappingView, WithoutItsServicesThePanelStaysEmpty)
{
    ZappingServices::Install({});
    auto panel = std::make_shared<TavloZappingView>(ZappingServices{});
    // Without services the panel does not even build its table, so code that uses Table has to
    // allow for null.
    EXPECT_EQ(panel->Table(), nullptr);
    EXPECT_TRUE(panel->subviews().empty());
    // Setting a channel must do no harm with no source to load from; the queue is run so that a
    // load started by mistake would show up.
    panel->SetChannel(std::make_shared<models::ChannelModel>(Channel("news")));
    async::MainThread::Instance().RunPending();
    EXPECT_EQ(panel->Items().Count(), 0u);
}

} // namespace
} // namespace tavlo::channels
