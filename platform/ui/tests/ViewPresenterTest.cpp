/*
 * Drives the view presenter against a test host and checks where each requested screen lands, what
 * is refused, and in which order the view models hear about it. The first fixture shows and closes
 * view models through synchronous helpers and compares their shared journal with an exact
 * sequence. The second binds an observable collection to a table and a grid, changes the
 * collection and reads the visible items back. Both move time forward before looking at results,
 * and the second also lays out the window. A last short test converts a colour both ways.
 */
#include "platform/ui/presenters/ViewPresenter.h"
#include "platform/async/SyncWait.h"
#include "platform/mvvm/ObservableCollection.h"
#include "platform/ui/controllers/PresentationController.h"
#include "platform/ui/lists/CollectionViewFlowLayout.h"
#include "platform/ui/presenters/CollectionViewCollectionSource.h"
#include "platform/ui/presenters/NeutralColor.h"
#include "platform/ui/presenters/TableViewCollectionSource.h"

#include "ControllerTestSupport.h"

namespace tavlo::ui {
namespace {

using Log = std::vector<std::string>;

PresentationAttribute Attribute(PresentationKind kind,
                                ModalPresentationStyle style = ModalPresentationStyle::Automatic,
                                NavigationWrapping wrapping = NavigationWrapping::None,
                                Size size = {})
{
    PresentationAttribute attribute;
    attribute.kind = kind;
    attribute.modalStyle = style;
    attribute.wrapping = wrapping;
    attribute.preferredContentSize = size;
    return attribute;
}

// Records its lifecycle calls under its name.
class JournalViewModel : public mvvm::ViewModel {
public:
    JournalViewModel(std::string name, std::shared_ptr<Log> log)
        : ViewModel(nullptr, nullptr), name_(std::move(name)), log_(std::move(log))
    {}
    void ViewCreated() override { add("Created"); }
    void ViewAppearing() override { add("Appearing"); }
    void ViewAppeared() override { add("Appeared"); }
    void ViewDisappearing() override { add("Disappearing"); }
    void ViewDisappeared() override { add("Disappeared"); }
    void ViewDestroy(mvvm::ViewFinishing finishing) override
    {
        ViewModel::ViewDestroy(finishing);
        add(finishing == mvvm::ViewFinishing::Yes ? "Destroy(finishing)" : "Destroy");
    }
    const std::string& name() const { return name_; }

private:
    void add(const char* call) { log_->push_back(name_ + "." + call); }
    std::string name_;
    std::shared_ptr<Log> log_;
};
// This type and the next four add no behaviour. Registrations are made per type, so each one needs
// a type of its own to get its own presentation.
class ListViewModel : public JournalViewModel {
    using JournalViewModel::JournalViewModel;
};
class DetailViewModel : public JournalViewModel {
    using JournalViewModel::JournalViewModel;
};
class EditorViewModel : public JournalViewModel {
    using JournalViewModel::JournalViewModel;
};
class SettingsViewModel : public JournalViewModel {
    using JournalViewModel::JournalViewModel;
};
class TabsViewModel : public JournalViewModel {
    using JournalViewModel::JournalViewModel;
};

// Holds one registered view model type per placement case and a presenter on the host from the
// base fixture. Each test runs on a fresh fixture object, so journal entries and registrations do
// not carry over.
class ViewPresenterTest : public testing::ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        // The cast is unchecked: whatever is registered with this factory must derive from
        // JournalViewModel. The title carries the view model's name, which lets a test identify a
        // screen by its title.
        auto screenFor = [](const std::shared_ptr<mvvm::ViewModel>& vm) {
            auto controller = std::make_shared<ViewController>();
            controller->setTitle(static_cast<JournalViewModel&>(*vm).name());
            return controller;
        };
        registry->registerView<ListViewModel>(
            screenFor, Attribute(PresentationKind::Root, ModalPresentationStyle::Automatic,
                                 NavigationWrapping::InNavigationController));
        registry->registerView<DetailViewModel>(screenFor, Attribute(PresentationKind::Push));
        registry->registerView<EditorViewModel>(
            screenFor, Attribute(PresentationKind::Modal, ModalPresentationStyle::FormSheet,
                                 NavigationWrapping::InNavigationController, {600, 800}));
        registry->registerView<SettingsViewModel>(screenFor, Attribute(PresentationKind::TabChild));
        registry->registerView<TabsViewModel>(
            [](const std::shared_ptr<mvvm::ViewModel>&) {
                return std::make_shared<TabBarController>();
            },
            Attribute(PresentationKind::Root));
        presenter = std::make_unique<ViewPresenter>(*host, registry);
        // The window is larger than the 600 by 800 sheet, so the form sheet has room for its
        // preferred size.
        resize(1280, 900);
    }
    // Shows a new view model and waits for the answer. VM supplies both the requested type and the
    // instance, so the two cannot disagree. The view model is returned even when the request is
    // refused; pass expected as false for such cases.
    template <typename VM> std::shared_ptr<VM> show(const std::string& name, bool expected = true)
    {
        auto vm = std::make_shared<VM>(name, journal);
        EXPECT_EQ(async::SyncWait(presenter->ShowAsync({typeid(VM), vm, {}, {}})), expected)
            << name;
        advance(1);
        return vm;
    }
    bool close(const std::shared_ptr<mvvm::ViewModel>& vm)
    {
        const bool closed = async::SyncWait(presenter->CloseAsync(vm));
        advance(1);
        return closed;
    }
    std::shared_ptr<Log> journal = std::make_shared<Log>();
    std::shared_ptr<ViewControllerRegistry> registry = std::make_shared<ViewControllerRegistry>();
    std::unique_ptr<ViewPresenter> presenter;
};

TEST_F(ViewPresenterTest, PlacesRequestsByKindAndTheViewModelsFollowTheirScreens)
{
    auto list = show<ListViewModel>("list");
    auto* root = dynamic_cast<NavigationController*>(host->rootViewController());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->topViewController()->title(), "list");

    auto detail = show<DetailViewModel>("detail");
    EXPECT_EQ(root->viewControllers().size(), 2u);
    EXPECT_EQ(presenter->controllerFor(*detail), root->topViewController());

    auto editor = show<EditorViewModel>("editor");
    // The sheet is presented by the navigation root, not by the pushed detail screen. Its own
    // navigation controller comes from the wrapping in its registration.
    auto* sheet = root->presentedViewController();
    ASSERT_NE(sheet, nullptr);
    EXPECT_NE(dynamic_cast<NavigationController*>(sheet), nullptr);
    EXPECT_EQ(sheet->presentationController().presentationStyle(),
              ModalPresentationStyle::FormSheet);
    EXPECT_EQ(sheet->view().frame().size, (Size{600, 800}));

    // The push interleaves two screens: list starts disappearing before detail is created and has
    // disappeared before detail has appeared. The form sheet causes no Disappearing entry for
    // detail, which stays on screen beneath it.
    EXPECT_EQ(*journal,
              (Log{"list.Created", "list.Appearing", "list.Appeared", "list.Disappearing",
                   "detail.Created", "detail.Appearing", "list.Disappeared", "detail.Appeared",
                   "editor.Created", "editor.Appearing", "editor.Appeared"}));
    journal->clear();
    EXPECT_TRUE(close(editor));
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_TRUE(close(detail));
    EXPECT_EQ(root->viewControllers().size(), 1u);
    // Each closed view model is destroyed after its Disappeared call. Detail gets no Appearing
    // when the sheet closes, matching the missing Disappearing when it opened; list reappears with
    // the pop of detail.
    EXPECT_EQ(*journal, (Log{"editor.Disappearing", "editor.Disappeared",
                             "editor.Destroy(finishing)", "detail.Disappearing", "list.Appearing",
                             "detail.Disappeared", "detail.Destroy(finishing)", "list.Appeared"}));
    // The root stays; a view model never shown cannot be closed.
    EXPECT_FALSE(close(list));
    EXPECT_FALSE(close(std::make_shared<DetailViewModel>("stranger", journal)));
}

// A navigation can resume after the application stopped and its window went away; it must not
// place anything in the destroyed host.
TEST_F(ViewPresenterTest, RequestsAfterTheWindowIsGoneAreRefused)
{
    auto list = show<ListViewModel>("list");
    auto detail = show<DetailViewModel>("detail");
    // The presenter was built from a reference to this host, so it has to notice the destruction
    // by itself. hostGone reports that, and the show and close requests below must answer false.
    host.reset();
    EXPECT_TRUE(presenter->hostGone());
    auto late = std::make_shared<ListViewModel>("late", journal);
    EXPECT_FALSE(async::SyncWait(presenter->ShowAsync({typeid(ListViewModel), late, {}, {}})));
    EXPECT_FALSE(async::SyncWait(presenter->CloseAsync(detail)));
}

TEST_F(ViewPresenterTest, TabChildrenNeedATabContainerAndUnknownTypesAreRefused)
{
    // No tab container is on screen yet, so the tab child is turned away. The count of one further
    // down also shows that this refused request was not kept and added later.
    show<SettingsViewModel>("settings", false);
    show<TabsViewModel>("tabs");
    auto settings = show<SettingsViewModel>("settings");
    auto* tabs = dynamic_cast<TabBarController*>(host->rootViewController());
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->viewControllers().size(), 1u);
    EXPECT_EQ(tabs->tabBar().items()[0].title, "settings");
    journal->clear();
    EXPECT_TRUE(close(settings));
    EXPECT_TRUE(tabs->viewControllers().empty());
    EXPECT_EQ(journal->back(), "settings.Destroy(finishing)");

    // Has the same base as the other view models but no registration, so its type alone is the
    // reason for the refusal.
    class Unregistered : public JournalViewModel {
        using JournalViewModel::JournalViewModel;
    };
    show<Unregistered>("nobody", false);
}

// Detail is registered without wrapping, so the navigation controller found as root was supplied
// by the presenter for the push.
TEST_F(ViewPresenterTest, PushWithoutAStackStartsOne)
{
    show<DetailViewModel>("detail");
    auto* root = dynamic_cast<NavigationController*>(host->rootViewController());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->topViewController()->title(), "detail");
}

struct Channel {
    std::string name;
    bool operator==(const Channel&) const = default;
};

class BindingTest : public testing::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        window = std::make_shared<Window>(Rect{0, 0, 320, 600});
        table = std::make_shared<TableView>();
        table->setFrame({0, 0, 320, 600});
        window->addSubview(table);
        source = TableViewCollectionSource<Channel>::bind(
            *table, channels, "channel", [](TableViewCell& cell, const Channel& c, IndexPath) {
                cell.textLabel().setText(c.name);
            });
        window->layoutIfNeeded();
    }
    // Reads the table as a user would see it: time advances, layout settles, then the text of the
    // visible cells is collected in order. Rows outside the window are missing from the result, so
    // test lists must stay short enough to fit.
    std::vector<std::string> rows()
    {
        advance(1);
        window->layoutIfNeeded();
        std::vector<std::string> names;
        for (auto p : table->indexPathsForVisibleRows()) {
            // Checks two lookups against each other: the cell found for a path must map back to
            // that path, even after rows have shifted.
            EXPECT_EQ(table->indexPathForCell(*table->cellForRow(p)), p);
            names.push_back(table->cellForRow(p)->textLabel().text());
        }
        return names;
    }
    mvvm::ObservableCollection<Channel> channels{std::vector<Channel>{{"One"}, {"Two"}, {"Three"}}};
    std::shared_ptr<Window> window;
    std::shared_ptr<TableView> table;
    std::shared_ptr<TableViewCollectionSource<Channel>> source;
};

TEST_F(BindingTest, CollectionNotificationsBecomeRowUpdates)
{
    EXPECT_EQ(rows(), (Log{"One", "Two", "Three"}));
    channels.Insert(1, {"New"});
    EXPECT_EQ(rows(), (Log{"One", "New", "Two", "Three"}));
    channels.AddRange({{"Four"}, {"Five"}});
    EXPECT_EQ(rows(), (Log{"One", "New", "Two", "Three", "Four", "Five"}));
    channels.RemoveRange(2, 2);
    EXPECT_EQ(rows(), (Log{"One", "New", "Four", "Five"}));
    // The target index counts after the item has been taken out: without One three items are left,
    // so index 3 is the end.
    channels.Move(0, 3);
    EXPECT_EQ(rows(), (Log{"New", "Four", "Five", "One"}));
    channels.Set(1, {"Replaced"});
    EXPECT_EQ(rows(), (Log{"New", "Replaced", "Five", "One"}));
    channels.ReplaceWith({{"Fresh"}});
    EXPECT_EQ(rows(), (Log{"Fresh"}));
    channels.Clear();
    EXPECT_TRUE(rows().empty());
}

TEST_F(BindingTest, SelectionReportsTheItemAndCollectionsBindToo)
{
    std::vector<std::string> picked;
    source->onSelect = [&](const Channel& c, IndexPath) { picked.push_back(c.name); };
    // An index path gives the section first, then the row, so this picks the third row of section
    // 0.
    table->userSelectRow({0, 2});
    EXPECT_EQ(picked, (Log{"Three"}));

    auto flow = std::make_shared<CollectionViewFlowLayout>();
    auto grid = std::make_shared<CollectionView>(flow);
    grid->setFrame({0, 0, 320, 600});
    window->addSubview(grid);
    int configured = 0;
    auto gridSource = CollectionViewCollectionSource<Channel>::bind(
        *grid, channels, "poster",
        [&](CollectionViewCell&, const Channel&, IndexPath) { ++configured; });
    window->layoutIfNeeded();
    EXPECT_EQ(grid->indexPathsForVisibleItems().size(), 3u);
    channels.Add({"Four"});
    advance(1);
    window->layoutIfNeeded();
    EXPECT_EQ(grid->indexPathsForVisibleItems().size(), 4u);
    // The first layout configured three cells and the addition one. A total of seven would mean
    // that the insert had configured the whole grid again.
    EXPECT_EQ(configured, 4);
}

TEST(NeutralColor, ConvertsBothWays)
{
    const auto neutral = mvvm::Color::FromRgba8(10, 20, 30, 128);
    const Color color = ColorFromNeutral(neutral);
    EXPECT_EQ(color, Color::rgba8(10, 20, 30, 128));
    EXPECT_EQ(NeutralFromColor(color), neutral);
}

} // namespace
} // namespace tavlo::ui
