/*
 * Checks how a view model joins a lead text with a text chosen by the current status. The tests
 * build it directly from a stub status source and the fixture's text resources, then read its
 * properties. The status changes on the shared stub after the view model exists, so the cases pass
 * only when the texts follow the source at the time of reading.
 */
#include "ViewModelTestFixture.h"

#include "core/viewmodels/content/StatusInfoViewModel.h"

namespace tavlo::viewmodels {
namespace {

class FixedStatus : public app::IStatusSource {
public:
    std::int32_t Value = 1;
    std::int32_t Status() const override { return Value; }
};

class StatusInfoViewModelTest : public testing::ViewModelTest {
protected:
    std::shared_ptr<StatusInfoViewModel> NewViewModel()
    {
        return std::make_shared<StatusInfoViewModel>(loggers_, navigation_, status_, texts_);
    }
    std::shared_ptr<FixedStatus> status_ = std::make_shared<FixedStatus>();
};

TEST_F(StatusInfoViewModelTest, EachTextIsItsLeadThenTheTextOfTheCurrentStatus)
{
    // The resources hold a backslash followed by the letter n, while the expected texts hold real
    // line breaks, so the view model has to convert them.
    resources_->Add("", "StatusInfoFirstText", "Your content\\nis here.\\n");
    resources_->Add("", "StatusInfoSecondText", "Playlists");
    resources_->Add("", "ReadyFirstInfo", "Everything\\nis ready.");
    struct Case {
        std::int32_t status;
        std::string first, second;
    };
    // With status 1 the lead's own final break and one more make the blank line before the status
    // text.
    const Case cases[] = {
        {1, "Your content\nis here.\n\nEverything\nis ready.", "Playlists"},
        // No text for the status: the lead alone, without a trailing line break.
        {2, "Your content\nis here.", "Playlists"},
        {77, "Your content\nis here.", "Playlists"},
    };
    auto vm = NewViewModel();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        status_->Value = c.status;
        EXPECT_EQ(vm->FirstText(), c.first);
        EXPECT_EQ(vm->SecondText(), c.second);
        EXPECT_TRUE(vm->HasSecondText());
    }
}

TEST_F(StatusInfoViewModelTest, WithoutASecondLeadOrStatusTextThereIsNoSecondText)
{
    // No text is added here, so missing resources have to read as empty.
    auto vm = NewViewModel();
    EXPECT_FALSE(vm->HasSecondText());
    EXPECT_TRUE(vm->FirstText().empty());
    EXPECT_EQ(StatusInfoViewModel::StatusName(1), "Ready");
    EXPECT_EQ(StatusInfoViewModel::StatusName(-1), "Unknown");
}

} // namespace
} // namespace tavlo::viewmodels
