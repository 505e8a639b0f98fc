#include "app/shell/settingsforms/SettingsCustomEpgViewController.h"

#include "ScreenTestSupport.h"

namespace tavlo::shell {
namespace {

using Vm = viewmodels::SettingsCustomEpgViewModel;

// One object fills three roles, so the fixture passes the same pointer three times. Its answers
// are fixed: adding returns the key it was given, checking returns a default-made result, and the
// number is 1.
class NoGuides : public viewmodels::ICustomGuideStore,
                 public viewmodels::ICustomGuideChecker,
                 public viewmodels::IGuideNumberSource {
public:
    async::Task<std::string> AddGuideAsync(std::string key, std::string, std::string,
                                           async::CancellationToken) override
    {
        co_return key;
    }
    async::Task<models::OperationResult<bool>> CheckGuideAsync(std::string, ingest::RefreshInterval,
                                                               viewmodels::GuideFileType,
                                                               std::optional<bool>,
                                                               async::CancellationToken) override
    {
        co_return models::OperationResult<bool>{};
    }
    std::int32_t GetNumber() override { return 1; }
};

class SettingsCustomEpgViewControllerTest : public testing::ScreenTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the lines below use members inherited from that
        // fixture.
        ScreenTest::SetUp();
        auto guides = std::make_shared<NoGuides>();
        vm_ = std::make_shared<Vm>(loggers_, navigation_, guides, dialogs_, guides, texts_, guides);
        screen_ = std::make_shared<SettingsCustomEpgViewController>(vm_, Services());
        Show(screen_);
    }
    // Rows are found by position: 0 is the name, 1 the address, 2 the refresh interval and 3 the
    // file type. The first two are used through field, the other two through value.
    const FormRow& Row(std::size_t index) const { return screen_->Rows().Rows()[index]; }
    std::shared_ptr<Vm> vm_;
    std::shared_ptr<SettingsCustomEpgViewController> screen_;
};

TEST_F(SettingsCustomEpgViewControllerTest, ValueLabelTapsShowOnePickerAtATime)
{
    auto& refresh = screen_->RefreshPicker();
    auto& fileType = screen_->FileTypePicker();
    EXPECT_TRUE(refresh.isHidden());
    EXPECT_TRUE(fileType.isHidden());
    EXPECT_TRUE(Row(0).field->isFirstResponder()) << "the keyboard opens on the first field";

    screen_->RefreshLabelTapped();
    EXPECT_FALSE(refresh.isHidden());
    EXPECT_FALSE(Row(0).field->isFirstResponder()) << "showing a picker closes the keyboard";
    // Tapping the other label swaps the pickers in one step, and tapping the same label again
    // closes its picker.
    screen_->FileTypeLabelTapped();
    EXPECT_TRUE(refresh.isHidden());
    EXPECT_FALSE(fileType.isHidden());
    screen_->FileTypeLabelTapped();
    EXPECT_TRUE(fileType.isHidden());

    screen_->RefreshLabelTapped();
    // Moving the focus is what hides the picker; no text has to be typed.
    Row(1).field->becomeFirstResponder();
    EXPECT_TRUE(refresh.isHidden()) << "starting to type hides the pickers";
}

TEST_F(SettingsCustomEpgViewControllerTest, PickingARowSetsTheChoiceAndHidesBothPickers)
{
    screen_->RefreshLabelTapped();
    auto& model = screen_->RefreshPickerModel();
    ASSERT_EQ(model.numberOfRows(screen_->RefreshPicker(), 0), 5);
    // The row comes before the component, so this picks row 3 of the five in component 0. Calling
    // the model directly stands for the wheel coming to rest there.
    model.didSelectRow(screen_->RefreshPicker(), 3, 0);
    EXPECT_EQ(vm_->SelectedSecondChoice(), ingest::RefreshInterval::Weekly);
    EXPECT_EQ(Row(2).value->text(), vm_->DisplayText(ingest::RefreshInterval::Weekly));
    EXPECT_TRUE(screen_->RefreshPicker().isHidden());

    screen_->FileTypeLabelTapped();
    auto& types = screen_->FileTypePickerModel();
    EXPECT_EQ(types.titleForRow(screen_->FileTypePicker(), 1, 0), "Gz");
    types.didSelectRow(screen_->FileTypePicker(), 1, 0);
    EXPECT_EQ(vm_->SelectedFirstChoice(), viewmodels::GuideFileType::Gz);
    EXPECT_EQ(Row(3).value->text(), "Gz");
    EXPECT_TRUE(screen_->FileTypePicker().isHidden());
}

TEST_F(SettingsCustomEpgViewControllerTest, PickersDockAtTheBottomAndRowsFollowEachOther)
{
    // The lower edge of the layout margins, which the picker's own lower edge has to meet.
    const double bottom = screen_->view().layoutMarginsGuide().layoutFrame().maxY();
    screen_->RefreshLabelTapped();
    // Frames are valid only after a layout pass, so it comes before they are read.
    window_->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(screen_->RefreshPicker().frame().height(), 210);
    EXPECT_DOUBLE_EQ(screen_->RefreshPicker().frame().maxY(), bottom);
    for (std::size_t i = 0; i < 4; ++i) {
        // Rows are 60 points high with 8 between them, which makes a step of 68: row 0 starts at 0
        // and row 3 at 204. The open picker must not move them.
        EXPECT_DOUBLE_EQ(Row(i).stack->frame().minY(), double(i) * 68);
        EXPECT_DOUBLE_EQ(Row(i).stack->frame().height(), 60);
    }
}

TEST_F(SettingsCustomEpgViewControllerTest, TypedTextsAndTheSwitchReachTheViewModel)
{
    // The name field needs no focus call, since it has the focus when the form opens. The address
    // field has to be focused first.
    Row(0).field->insertText("Sports");
    Row(1).field->becomeFirstResponder();
    Row(1).field->insertText("https://guide.example/sports.xml");
    EXPECT_EQ(vm_->Name(), "Sports");
    EXPECT_EQ(vm_->Address(), "https://guide.example/sports.xml");
    // A key press on the focused switch toggles it as a tap does.
    screen_->OptionSwitch().keyDown({"Space"});
    EXPECT_TRUE(vm_->Flag());
}

} // namespace
} // namespace tavlo::shell
