/*
 * Checks the plain menu and the icon menu: which entries they list and in what order, which screen
 * each entry opens, and when a guarded entry asks first. Empty numbered screens stand behind the
 * entries; a real navigation service opens them into a recording presenter, and Select turns the
 * opened screen back into its number. The icon menus of a test share one status, member count and
 * gate, so changing these also affects menus that already exist. The downloads switch is shared
 * only when a test passes it in.
 */
#include "ListFakes.h"
#include "ViewModelTestFixture.h"

#include "core/viewmodels/content/IconMenuViewModel.h"
#include "core/viewmodels/content/MenuViewModel.h"
#include "platform/base/Event.h"

#include <functional>

namespace tavlo::viewmodels {
namespace {

using testing::RunMainUntil;

// The number does nothing but make each target a type of its own, which is how ScreenNumber tells
// them apart.
template <int N> class MenuTarget : public mvvm::ViewModel {
public:
    using ViewModel::ViewModel;
};

// Numbered in the order of the full menu, so with downloads on, the entry at position p opens
// target p + 1. With downloads off, Last moves up to position 4 and still opens target 6.
struct Screens {
    using First = MenuTarget<1>;
    using Second = MenuTarget<2>;
    using Third = MenuTarget<3>;
    using Fourth = MenuTarget<4>;
    using Downloads = MenuTarget<5>;
    using Last = MenuTarget<6>;
};
// The same screens and the recents.
struct ScreensWithRecents : Screens {
    using Recents = MenuTarget<7>;
};

// A downloads switch the test flips; it tells its subscribers as the stored switch does.
class DownloadsSwitch : public IDownloadSettings {
public:
    explicit DownloadsSwitch(bool enabled) : enabled_(enabled) {}
    bool IsEnabled() const override { return enabled_; }
    base::Subscription SubscribeChanged(std::function<void()> handler) override
    {
        return changed_.Subscribe(std::move(handler));
    }
    // The value is stored before the event is raised, so a handler that calls IsEnabled sees the
    // new state. The event is raised even when the value stays the same, which lets a test send
    // the same state twice.
    void Set(bool enabled)
    {
        enabled_ = enabled;
        changed_.Raise();
    }
    std::size_t Listeners() const { return changed_.SubscriberCount(); }

private:
    bool enabled_;
    base::Event<> changed_;
};

class FixedStatus : public app::IStatusSource {
public:
    // The guard cases treat 1 as ready and 2 as not ready, so a test that leaves this alone runs
    // with a ready status.
    std::int32_t Value = 1;
    std::int32_t Status() const override { return Value; }
};

class FixedMembers : public IMemberListSource {
public:
    // With the default of no members, guarded entries open without a question even though the
    // status starts as ready. Tests about order and targets therefore need no scripted answer.
    std::size_t Count = 0;
    int Asked = 0;
    async::Task<std::size_t> CountAsync(async::CancellationToken) override
    {
        ++Asked;
        co_return Count;
    }
};

class MenuViewModelTest : public testing::ViewModelTest {
protected:
    // The screens have to be registered before Build, as navigation creates them from the
    // provider. Navigation is a singleton, so the instance handed to the menus is the one the
    // screens receive.
    MenuViewModelTest()
    {
        di::ServiceCollection services;
        services.AddInstance<base::ILoggerFactory>(loggers_);
        services.AddInstance<mvvm::IViewPresenter>(presenter_);
        services.AddLazySingleton<mvvm::NavigationService>();
        Register<MenuTarget<1>>(services);
        Register<MenuTarget<2>>(services);
        Register<MenuTarget<3>>(services);
        Register<MenuTarget<4>>(services);
        Register<MenuTarget<5>>(services);
        Register<MenuTarget<6>>(services);
        Register<MenuTarget<7>>(services);
        provider_ = services.Build();
        navigation_ = provider_->Resolve<mvvm::NavigationService>();
        // Each text is its own key, so the tests can compare titles and messages with the keys.
        for (const char* key :
             {"MenuEntry1", "MenuEntry2", "MenuEntry3", "MenuEntry4", "MenuEntry5", "MenuEntry6",
              "MenuEntryRecents", "MenuLockedMessage", "MenuLockedTitle"})
            resources_->Add("", key, key);
    }

    // The arguments are the service, the class that implements it and its two constructor
    // dependencies. Being transient, a screen is created anew each time it is opened.
    template <typename T> static void Register(di::ServiceCollection& services)
    {
        services.AddTransient<T, T, base::ILoggerFactory, mvvm::NavigationService>();
    }

    // When a switch is passed in, it decides and `downloads` is ignored. Passing the same switch
    // to several menus lets one flip reach them all.
    template <typename TScreens = Screens>
    std::shared_ptr<MenuViewModel<TScreens>> NewMenu(bool downloads,
                                                     std::shared_ptr<DownloadsSwitch> flip = {})
    {
        return std::make_shared<MenuViewModel<TScreens>>(
            loggers_, navigation_, texts_,
            flip ? flip : std::make_shared<DownloadsSwitch>(downloads));
    }
    // The switch is chosen as in NewMenu. The status, gate and members are handed over as shared
    // pointers, so a test may still change them after the menu was built.
    template <typename TScreens = Screens>
    std::shared_ptr<IconMenuViewModel<TScreens>>
    NewIconMenu(bool downloads, std::shared_ptr<DownloadsSwitch> flip = {})
    {
        return std::make_shared<IconMenuViewModel<TScreens>>(
            loggers_, navigation_, texts_,
            flip ? flip : std::make_shared<DownloadsSwitch>(downloads), status_, gate_, members_,
            dialogs_);
    }

    // Selects the entry at a position and reports which screen opened (0 for none).
    template <typename TMenu> int Select(TMenu& menu, std::size_t position)
    {
        // The presenter keeps its requests for the whole test, so only a count that has grown
        // shows that this selection opened something.
        const auto before = presenter_->ShowRequests().size();
        const auto& entry = menu.EntryList()[position];
        menu.SelectEntryCommand()->Execute(entry);
        // The entry's command being executable again is taken as the end of the opening, including
        // any question the gate asks.
        RunMainUntil([&] { return entry->Command->CanExecute(); });
        if (presenter_->ShowRequests().size() == before)
            return 0;
        return ScreenNumber(presenter_->ShowRequests().back().Instance);
    }
    // Gives -1 for a null pointer or a screen that is none of the targets, which keeps it apart
    // from the 0 that Select reports when nothing opened.
    static int ScreenNumber(const std::shared_ptr<mvvm::ViewModel>& screen)
    {
        if (std::dynamic_pointer_cast<MenuTarget<1>>(screen))
            return 1;
        if (std::dynamic_pointer_cast<MenuTarget<2>>(screen))
            return 2;
        if (std::dynamic_pointer_cast<MenuTarget<3>>(screen))
            return 3;
        if (std::dynamic_pointer_cast<MenuTarget<4>>(screen))
            return 4;
        if (std::dynamic_pointer_cast<MenuTarget<5>>(screen))
            return 5;
        if (std::dynamic_pointer_cast<MenuTarget<6>>(screen))
            return 6;
        return std::dynamic_pointer_cast<MenuTarget<7>>(screen) ? 7 : -1;
    }

    template <typename TMenu> static std::vector<std::string> Titles(const TMenu& menu)
    {
        std::vector<std::string> titles;
        for (const auto& entry : menu.EntryList())
            titles.push_back(entry->Title);
        return titles;
    }

    std::shared_ptr<FixedStatus> status_ = std::make_shared<FixedStatus>();
    std::shared_ptr<testing::ScriptedGate> gate_ = std::make_shared<testing::ScriptedGate>();
    std::shared_ptr<FixedMembers> members_ = std::make_shared<FixedMembers>();
};

TEST_F(MenuViewModelTest, TheDownloadsEntryIsThereOnlyWhileDownloadsAreOn)
{
    const std::vector<std::string> all = {"MenuEntry1", "MenuEntry2", "MenuEntry3",
                                          "MenuEntry4", "MenuEntry5", "MenuEntry6"};
    const std::vector<std::string> withoutDownloads = {"MenuEntry1", "MenuEntry2", "MenuEntry3",
                                                       "MenuEntry4", "MenuEntry6"};
    EXPECT_EQ(Titles(*NewMenu(true)), all);
    EXPECT_EQ(Titles(*NewMenu(false)), withoutDownloads);
    EXPECT_EQ(Titles(*NewIconMenu(true)), all);
    EXPECT_EQ(Titles(*NewIconMenu(false)), withoutDownloads);

    // With downloads off, position 4 holds the last entry, the only one here in group 1; the four
    // before it are in group 0.
    auto icons = NewIconMenu(false);
    ASSERT_EQ(icons->EntryList().Count(), 5u);
    EXPECT_EQ(icons->EntryList()[4]->Group, 1);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(icons->EntryList()[i]->Group, 0);
    // Without download settings at all, downloads count as off.
    auto bare = std::make_shared<MenuViewModel<Screens>>(loggers_, navigation_, texts_, nullptr);
    EXPECT_EQ(Titles(*bare), withoutDownloads);
}

// The downloads entry comes and goes with the switch, always just before the last entry; the
// other entries stay as they were.
TEST_F(MenuViewModelTest, TheDownloadsEntryFollowsTheSwitch)
{
    const std::vector<std::string> on = {"MenuEntry1", "MenuEntry2", "MenuEntry3",
                                         "MenuEntry4", "MenuEntry5", "MenuEntry6"};
    const std::vector<std::string> off = {"MenuEntry1", "MenuEntry2", "MenuEntry3", "MenuEntry4",
                                          "MenuEntry6"};
    // Both menus listen to this one switch, so each flip below has to change the two lists alike.
    auto flip = std::make_shared<DownloadsSwitch>(false);
    auto menu = NewMenu(false, flip);
    auto icons = NewIconMenu(false, flip);
    IconMenuViewModel<Screens>::EntryPtr firstShown;
    // Starting from off, each state is sent twice before it changes: the repeated true must not
    // add a second downloads entry, and the repeated false must not remove another entry. The
    // final true brings the entry back.
    for (bool switched : {true, true, false, false, true}) {
        SCOPED_TRACE(switched);
        flip->Set(switched);
        EXPECT_EQ(Titles(*menu), switched ? on : off);
        EXPECT_EQ(Titles(*icons), switched ? on : off);
        // Kept from the first pass that shows the entry and not replaced later, so the comparison
        // after the loop is between the first and the last appearance.
        if (switched && !firstShown)
            firstShown = icons->EntryList()[4];
    }
    // The entry that came back is the one shown first, with its icon and group, and it still
    // opens the downloads.
    ASSERT_EQ(icons->EntryList().Count(), 6u);
    EXPECT_EQ(icons->EntryList()[4], firstShown);
    EXPECT_EQ(icons->EntryList()[4]->Icon, "menu-downloads");
    EXPECT_EQ(icons->EntryList()[4]->Group, 0);
    EXPECT_EQ(Select(*icons, 4), 5);
    EXPECT_EQ(Select(*menu, 4), 5);
    // A menu that is gone no longer listens.
    EXPECT_EQ(flip->Listeners(), 2u);
    // firstShown still holds the downloads entry at this point, so the count can reach 0 only if
    // an entry that outlives its menu does not keep the menu's subscription.
    menu.reset();
    icons.reset();
    EXPECT_EQ(flip->Listeners(), 0u);
}

// A menu whose screens name the recents offers them right after the favourites (the third
// entry), guarded like them, with the downloads still before the last entry.
TEST_F(MenuViewModelTest, TheRecentsFollowTheThirdEntryWhenTheScreensNameThem)
{
    const std::vector<std::string> titles = {"MenuEntry1",       "MenuEntry2", "MenuEntry3",
                                             "MenuEntryRecents", "MenuEntry4", "MenuEntry5",
                                             "MenuEntry6"};
    auto menu = NewMenu<ScreensWithRecents>(true);
    auto icons = NewIconMenu<ScreensWithRecents>(true);
    EXPECT_EQ(Titles(*menu), titles);
    EXPECT_EQ(Titles(*icons), titles);
    const auto& recents = icons->EntryList()[3];
    EXPECT_EQ(recents->Icon, "menu-recents");
    EXPECT_EQ(recents->Group, 0);

    // The recents screen is target 7 but sits at position 3, so targets 4, 5 and 6 each stand one
    // place later than in the menu without recents.
    const int opened[] = {1, 2, 3, 7, 4, 5, 6};
    for (std::size_t position = 0; position < titles.size(); ++position) {
        SCOPED_TRACE(position);
        EXPECT_EQ(Select(*menu, position), opened[position]);
        EXPECT_EQ(Select(*icons, position), opened[position]);
    }
    // Ready with locked items, a no keeps the recents closed as it keeps the favourites.
    status_->Value = 1;
    members_->Count = 3;
    gate_->Second = false;
    gate_->SecondAsked = 0;
    // A refused entry opens no screen, so Select reports 0, and the gate must have been asked
    // exactly once.
    EXPECT_EQ(Select(*icons, 3), 0);
    EXPECT_EQ(gate_->SecondAsked, 1);
}

TEST_F(MenuViewModelTest, EachEntryOpensItsScreen)
{
    auto menu = NewMenu(true);
    auto icons = NewIconMenu(true);
    for (std::size_t position = 0; position < 6; ++position) {
        SCOPED_TRACE(position);
        EXPECT_EQ(Select(*menu, position), static_cast<int>(position) + 1);
        EXPECT_EQ(Select(*icons, position), static_cast<int>(position) + 1);
    }
    auto shortMenu = NewMenu(false);
    // Without the downloads entry, position 4 must open the last screen, 6, and not the downloads
    // screen, 5.
    EXPECT_EQ(Select(*shortMenu, 4), 6);
}

TEST_F(MenuViewModelTest, GuardedEntriesAskOnlyWhenReadyWithMembers)
{
    // Each case selects position 1, whose screen is target 2. `opened` is what Select reports,
    // `asked` how often the gate was questioned and `alerted` whether the locked message appeared.
    // Only a ready status together with members leads to a question, and only a no leads to the
    // alert.
    struct Case {
        const char* name;
        std::int32_t status;
        std::size_t members;
        bool answer;
        int opened;
        int asked;
        bool alerted;
    };
    const Case cases[] = {
        {"not ready", 2, 3, false, 2, 0, false},
        {"ready, no members", 1, 0, false, 2, 0, false},
        {"ready, members, yes", 1, 3, true, 2, 1, false},
        {"ready, members, no", 1, 3, false, 0, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        status_->Value = c.status;
        members_->Count = c.members;
        gate_->Second = c.answer;
        gate_->SecondAsked = 0;
        // The dialog service records alerts across all cases, so a new one shows as growth over
        // this count.
        const auto alertsBefore =
            dialogs_->CallsOf(mvvm::RecordingDialogService::Kind::Alert).size();
        auto icons = NewIconMenu(true);
        EXPECT_EQ(Select(*icons, 1), c.opened);
        EXPECT_EQ(gate_->SecondAsked, c.asked);
        const auto alerts = dialogs_->CallsOf(mvvm::RecordingDialogService::Kind::Alert);
        EXPECT_EQ(alerts.size() > alertsBefore, c.alerted);
        if (c.alerted) {
            EXPECT_EQ(alerts.back().Message, "MenuLockedMessage");
        }
    }
    // The unguarded entries never ask.
    status_->Value = 1;
    members_->Count = 3;
    gate_->Second = false;
    gate_->SecondAsked = 0;
    // Positions 0, 3 and 5 open although the gate would say no. Positions 2 and 4 are refused
    // after one question each, so the total of 2 also shows that the first three asked nothing.
    auto icons = NewIconMenu(true);
    EXPECT_EQ(Select(*icons, 0), 1);
    EXPECT_EQ(Select(*icons, 3), 4);
    EXPECT_EQ(Select(*icons, 5), 6);
    EXPECT_EQ(Select(*icons, 2), 0);
    EXPECT_EQ(Select(*icons, 4), 0);
    EXPECT_EQ(gate_->SecondAsked, 2);
}

// Covers an entry that has no command and a null entry pointer: the menu's command must report
// both as not executable. Execute is then called on the bare entry anyway, and it must neither
// fail nor open a screen.
TEST_F(MenuViewModelTest, SelectingAnEntryWithoutACommandDoesNothing)
{
    auto menu = NewMenu(true);
    auto bare = std::make_shared<MenuEntry>();
    bare->Title = "no command";
    EXPECT_FALSE(menu->SelectEntryCommand()->CanExecute(bare));
    EXPECT_FALSE(menu->SelectEntryCommand()->CanExecute(MenuViewModel<Screens>::EntryPtr{}));
    menu->SelectEntryCommand()->Execute(bare);
    EXPECT_TRUE(presenter_->ShowRequests().empty());
}

} // namespace
} // namespace tavlo::viewmodels
