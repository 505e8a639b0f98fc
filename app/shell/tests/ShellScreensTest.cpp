/*
 * Tests the table that links view model types to screens. Registration fills a registry, a lookup
 * by the view model's typeid yields an entry, and that entry holds both the way of presentation
 * and a factory that makes the screen from a view model. The tests check the presentation and, for
 * some entries, run the factory to see which screen comes out.
 */
#include "ShellTestSupport.h"

#include "app/shell/ShellScreens.h"
#include "app/shell/landing/LandingViewController.h"
#include "app/shell/landing/WhatsNewViewController.h"
#include "core/viewmodels/content/EmptySettingsViewModel.h"
#include "core/viewmodels/content/IconMenuViewModel.h"
#include "core/viewmodels/content/SettingsSocialViewModel.h"
#include "core/viewmodels/screens/HostViewModels.h"

#include <gtest/gtest.h>

#include <typeindex>

namespace tavlo::shell {
namespace {

// Supplies the screen types that the menu view model takes as a template argument. The menu is
// built here but none of its targets are opened, so one plain type is enough.
struct Screens {
    using First = viewmodels::PlainScreenViewModel;
    using Second = viewmodels::PlainScreenViewModel;
    using Third = viewmodels::PlainScreenViewModel;
    using Fourth = viewmodels::PlainScreenViewModel;
    using Downloads = viewmodels::PlainScreenViewModel;
    using Last = viewmodels::PlainScreenViewModel;
};
using Menu = viewmodels::IconMenuViewModel<Screens>;

class ShellScreensTest : public testing::ShellScreenTest {};

TEST_F(ShellScreensTest, RegistersTheFixedScreensWhereTheyAreShown)
{
    MakeServices();
    ui::ViewControllerRegistry registry;
    RegisterShellScreens(registry, services.get());

    const auto* landing = registry.find(typeid(viewmodels::AppStartViewModel));
    ASSERT_NE(landing, nullptr);
    EXPECT_EQ(landing->attribute.kind, ui::PresentationKind::Root);
    // The collaborators are null because only the type of the resulting screen is checked, and its
    // view is not asked for.
    auto landingScreen = landing->factory(std::make_shared<viewmodels::AppStartViewModel>(
        loggers, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_NE(dynamic_cast<LandingViewController*>(landingScreen.get()), nullptr);

    const auto* whatsNew = registry.find(typeid(viewmodels::WhatsNewViewModel));
    ASSERT_NE(whatsNew, nullptr);
    EXPECT_EQ(whatsNew->attribute.kind, ui::PresentationKind::Modal);
    EXPECT_EQ(whatsNew->attribute.modalStyle, ui::ModalPresentationStyle::FullScreen);

    const auto* social = registry.find(typeid(viewmodels::SettingsSocialViewModel));
    ASSERT_NE(social, nullptr);
    EXPECT_EQ(social->attribute.kind, ui::PresentationKind::Push);
    auto page = social->factory(std::make_shared<viewmodels::SettingsSocialViewModel>(
        loggers, nullptr, app::CreateTextService()));
    // The view is asked for before the title is read, which also shows that the services given at
    // registration reach the page.
    page->view();
    EXPECT_EQ(page->title(), "Follow Us");
    EXPECT_NE(registry.find(typeid(viewmodels::EmptySettingsViewModel)), nullptr);
}

TEST_F(ShellScreensTest, TheMenuIsShownAsTheRootInsideTheSidebar)
{
    MakeServices();
    ui::ViewControllerRegistry registry;
    // The menu has a registration call of its own because its view model is a template, so the
    // caller names the type.
    RegisterMenuScreen<Menu>(registry, services.get());
    const auto* entry = registry.find(typeid(Menu));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->attribute.kind, ui::PresentationKind::Root);
    auto root = entry->factory(std::make_shared<Menu>(loggers, nullptr, app::CreateTextService(),
                                                      nullptr, nullptr, nullptr, nullptr, nullptr));
    // The factory returns the sidebar, not the menu itself. The menu has to be looked up inside
    // it, hence the two casts, with a null check before the second.
    auto* sidebar = dynamic_cast<SidebarViewController*>(root.get());
    ASSERT_NE(sidebar, nullptr);
    EXPECT_NE(dynamic_cast<MenuViewController<Menu>*>(sidebar->MenuViewController()), nullptr);
}

} // namespace
} // namespace tavlo::shell
