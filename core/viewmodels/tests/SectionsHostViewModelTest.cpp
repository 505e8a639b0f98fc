#include "core/viewmodels/sections/SectionsHostViewModel.h"
#include "RegisteredAppFixture.h"

#include "core/viewmodels/sections/SectionListViewModels.h"
#include "testing/Waiting.h"

#include <gtest/gtest.h>

#include <typeindex>

namespace tavlo::viewmodels {
namespace {

using FilmsFirst =
    SectionsHostViewModel<KindZeroViewModelF, KindOneViewModelF, KindTwoViewModelF, 1>;

// The section tabs over the application's own registration.
class SectionsHostViewModelTest : public ::testing::Test {
protected:
    SectionsHostViewModelTest()
    {
        app_.Services()
            .AddTransient<FilmsFirst, FilmsFirst, base::ILoggerFactory, mvvm::NavigationService,
                          app::TextService>();
        app_.Build();
    }

    testing::RegisteredApp app_{{"MoviesTitle"}};
};

TEST_F(SectionsHostViewModelTest, ShowsTheThreeListsOnceInOrderAndThenChoosesItsTab)
{
    auto host = app_.Resolve<FilmsFirst>();
    EXPECT_EQ(host->Title(), "MoviesTitle");
    EXPECT_EQ(host->SelectedTab(), -1);
    std::vector<std::string> changes;
    auto watch = host->PropertyChanged().Subscribe(
        [&](const std::string& name) { changes.push_back(name); });
    host->ViewAppearing();
    ASSERT_TRUE(tavlo::testing::PumpMainUntil([&] { return host->SelectedTab() == 1; }));
    host->ViewAppearing();
    testing::RunMainUntilIdle();
    const auto& shown = app_.screen.presenter->ShowRequests();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].ViewModelType, std::type_index(typeid(KindZeroViewModelF)));
    EXPECT_EQ(shown[1].ViewModelType, std::type_index(typeid(KindOneViewModelF)));
    EXPECT_EQ(shown[2].ViewModelType, std::type_index(typeid(KindTwoViewModelF)));
    EXPECT_EQ(changes, std::vector<std::string>{FilmsFirst::kSelectedTabProperty});
}

} // namespace
} // namespace tavlo::viewmodels
