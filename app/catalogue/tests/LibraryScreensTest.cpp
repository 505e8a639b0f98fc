/*
 * Checks how the library's screens are registered, without showing them. One call fills a fresh
 * registry, then a table of expected presentations is compared with it entry by entry. The detail
 * screen's sheet and its refusal of a foreign view model are checked last.
 */
#include "app/catalogue/LibraryScreens.h"
#include "core/viewmodels/content/VodChannelDetailPosterViewModel.h"
#include "core/viewmodels/content/VodChannelDetailViewModel.h"
#include "platform/ui/presenters/ViewControllerRegistry.h"

#include <gtest/gtest.h>

#include <typeindex>

namespace tavlo::catalogue {
namespace {

TEST(LibraryScreens, EveryLibraryViewModelHasItsScreenAndPlace)
{
    ui::ViewControllerRegistry registry;
    RegisterLibraryScreens(registry);
    using namespace viewmodels;
    using Kind = ui::PresentationKind;
    // std::type_index wraps the result of typeid so that it can be stored in the table and used as
    // the registry's key; std::type_info itself cannot be copied.
    struct Case {
        std::type_index type;
        Kind kind;
    };
    // The check runs one way: a type listed here must be registered with this kind, but an extra
    // registration that is not listed goes unnoticed. A new library screen needs its own row.
    const Case cases[] = {
        {typeid(VodChannelDetailViewModel), Kind::Modal},
        {typeid(VodChannelDetailPosterViewModel), Kind::Modal},
        {typeid(DownloadsTabsViewModel), Kind::Root},
        {typeid(RecentsTabsViewModel), Kind::Root},
        {typeid(FavouritesTabsViewModel), Kind::Root},
        {typeid(KindOneDownloadsViewModelE), Kind::TabChild},
        {typeid(DownloadsViewModelE), Kind::TabChild},
        {typeid(KindZeroViewModelB), Kind::TabChild},
        {typeid(KindOneViewModelB), Kind::TabChild},
        {typeid(KindTwoViewModelB), Kind::TabChild},
        {typeid(KindZeroViewModelD), Kind::TabChild},
        {typeid(KindOneViewModelD), Kind::TabChild},
        {typeid(KindTwoViewModelD), Kind::TabChild},
        {typeid(NewEntriesTabsViewModel), Kind::Push},
        {typeid(KindZeroViewModelC), Kind::TabChild},
        {typeid(KindOneViewModelC), Kind::TabChild},
        {typeid(KindTwoViewModelC), Kind::TabChild},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type.name());
        const auto* entry = registry.find(c.type);
        // An assertion and not an expectation, because the lines below read through the pointer.
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->attribute.kind, c.kind);
        // A tab child is picked from the tab bar, so it has to bring an image for it.
        if (c.kind == Kind::TabChild) {
            EXPECT_TRUE(entry->attribute.tabImage);
        }
        // The tab screens replace the content in a navigation stack of their own.
        if (c.kind == Kind::Root) {
            EXPECT_EQ(entry->attribute.wrapping, ui::NavigationWrapping::InNavigationController);
        }
    }
    const auto* detail = registry.find(typeid(VodChannelDetailViewModel));
    ASSERT_TRUE(detail);
    // The detail opens as a form sheet with a preferred size of 600 by 800.
    EXPECT_EQ(detail->attribute.modalStyle, ui::ModalPresentationStyle::FormSheet);
    EXPECT_EQ(detail->attribute.preferredContentSize.width, 600);
    EXPECT_EQ(detail->attribute.preferredContentSize.height, 800);
    // A view model of another type is refused, not shown as the wrong screen.
    auto other = std::make_shared<mvvm::ViewModel>(nullptr, nullptr);
    EXPECT_THROW(detail->factory(other), std::invalid_argument);
}

} // namespace
} // namespace tavlo::catalogue
