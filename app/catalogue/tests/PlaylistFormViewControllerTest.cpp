/*
 * Drives the playlist forms as a user would: focus a field, insert text, tap done. Each form is
 * built over a real view model from NewForm, which shares the fixture's recording store and
 * dialogs, so a test sees the outcome as an alert message or a saved record. Typing has to reach
 * the view model, and changes in the view model have to reach the fields. Edit and picker view
 * models are prepared or initialised before their form is created.
 */
#include "app/catalogue/forms/AddPlaylistCodeViewController.h"
#include "app/catalogue/forms/AddPlaylistFreeIptvViewController.h"
#include "app/catalogue/forms/AddPlaylistUrlViewController.h"
#include "app/catalogue/forms/AddPlaylistXtreamCodesViewController.h"

#include "CatalogueTestSupport.h"
#include "core/viewmodels/screens/FormTextKeys.h"
#include "platform/async/SyncWait.h"

namespace tavlo::catalogue {
namespace {

using Kind = mvvm::RecordingDialogService::Kind;
namespace text = viewmodels::form_text;

class PlaylistFormViewControllerTest : public shell::testing::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Each message key is registered with itself as its text, so an alert can be compared with
        // the key and does not depend on wording.
        for (const char* key :
             {text::kFormErrorTitle, text::kFormNameMissing, text::kFormAddressMissing,
              text::kFormPasswordTooShort, text::kFormUserNameMissing, text::kFormRecordMissing})
            resources_->Add("", key, key);
    }
    // Fits the view models that share this constructor; the picker's needs one more argument and
    // is built in its own test.
    template <typename TViewModel> std::shared_ptr<TViewModel> NewForm()
    {
        return std::make_shared<TViewModel>(store_, loggers_, navigation_, dialogs_, texts_);
    }
    // Messages of both alert kinds, oldest first, so back() is the latest one.
    std::vector<std::string> AlertMessages() const
    {
        std::vector<std::string> messages;
        for (const auto& call : dialogs_->Calls())
            if (call.CallKind == Kind::Alert || call.CallKind == Kind::AlertAsync)
                messages.push_back(call.Message);
        return messages;
    }
    void TapDone(PlaylistFormViewController& form)
    {
        form.BarButtons().done->trigger();
        // The work behind the button goes on through the main queue, so alerts and saved records
        // are there only once it is idle.
        shell::testing::RunMainUntilIdle();
    }
    std::shared_ptr<testing::RecordingFormStore> store_ =
        std::make_shared<testing::RecordingFormStore>();
};

TEST_F(PlaylistFormViewControllerTest, TheAddressFormCollectsTheRecordAndDoneChecksIt)
{
    auto vm = NewForm<viewmodels::AddPlaylistUrlViewModel>();
    auto form = std::make_shared<AddPlaylistUrlViewController>(vm, Services());
    Show(form);
    EXPECT_TRUE(form->NameField().isFirstResponder()) << "the keyboard opens on the name";
    EXPECT_EQ(form->AddressField().keyboardType(), ui::KeyboardType::Url);
    EXPECT_EQ(form->BarButtons().close->systemItem(), ui::BarButtonSystemItem::Close);
    EXPECT_EQ(form->BarButtons().done->systemItem(), ui::BarButtonSystemItem::Done);

    // Name and address are both missing here, yet one alert appears: the check stops at the name.
    TapDone(*form);
    EXPECT_EQ(AlertMessages(), std::vector<std::string>{text::kFormNameMissing});

    form->NameField().insertText("Living room");
    TapDone(*form);
    EXPECT_EQ(AlertMessages().back(), text::kFormAddressMissing);

    // Focus moves first, as it does when a user types into the next field.
    form->AddressField().becomeFirstResponder();
    form->AddressField().insertText("http://127.0.0.1:8080/list.m3u");
    EXPECT_EQ(vm->Form()->Name(), "Living room");
    EXPECT_EQ(vm->Form()->Address(), "http://127.0.0.1:8080/list.m3u");
    // With both fields filled the checks pass and the record goes to the store.
    TapDone(*form);
    ASSERT_EQ(store_->Saved.size(), 1u);
    EXPECT_EQ(models::PlaylistName(store_->Saved[0]), "Living room");
}

TEST_F(PlaylistFormViewControllerTest, RowsAreSixtyPointsHighAndEightApartFromTheTop)
{
    auto form = std::make_shared<AddPlaylistXtreamCodesViewController>(
        NewForm<viewmodels::AddPlaylistXtreamCodesViewModel>(), Services());
    Show(form);
    const auto& rows = form->Rows().Rows();
    ASSERT_EQ(rows.size(), 4u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // 60 points of row and 8 of gap make a step of 68, so the four rows start at 0, 68, 136
        // and 204.
        EXPECT_DOUBLE_EQ(rows[i].stack->frame().minY(), 68.0 * double(i));
        EXPECT_DOUBLE_EQ(rows[i].stack->frame().height(), 60);
    }
}

TEST_F(PlaylistFormViewControllerTest, TheXtreamCodesRowsFollowTheViewModelBothWays)
{
    auto vm = NewForm<viewmodels::AddPlaylistXtreamCodesViewModel>();
    auto form = std::make_shared<AddPlaylistXtreamCodesViewController>(vm, Services());
    Show(form);
    form->ServerField().becomeFirstResponder();
    form->ServerField().insertText("http://127.0.0.1:8080");
    form->UserNameField().becomeFirstResponder();
    form->UserNameField().insertText("anna");
    EXPECT_EQ(vm->ServerAddress(), "http://127.0.0.1:8080");
    EXPECT_EQ(vm->ServerUserName(), "anna");
    EXPECT_TRUE(form->PasswordField().isSecureTextEntry());

    // The other direction: a value set in the view model shows up in the field without typing.
    vm->SetServerPassword("s3cret!");
    EXPECT_EQ(form->PasswordField().text(), "s3cret!");
    // value_or makes a missing address count as empty, so either one fails.
    EXPECT_NE(vm->Form()->Address().value_or(""), "") << "the view model built the address";
}

TEST_F(PlaylistFormViewControllerTest, TheCodeFormHidesThePasswordAndChecksItsLength)
{
    auto vm = NewForm<viewmodels::AddPlaylistCodeViewModel>();
    auto form = std::make_shared<AddPlaylistCodeViewController>(vm, Services());
    Show(form);
    EXPECT_EQ(form->CodeField().keyboardType(), ui::KeyboardType::Url);
    EXPECT_TRUE(form->PasswordField().isSecureTextEntry());
    form->NameField().insertText("Family");
    form->CodeField().becomeFirstResponder();
    form->CodeField().insertText("ABC123");
    form->PasswordField().becomeFirstResponder();
    form->PasswordField().insertText("1234");
    // The code has no field of its own in the record; it is kept as the user name.
    EXPECT_EQ(vm->Form()->UserName(), "ABC123");
    TapDone(*form);
    // Name and code are filled in, so the four-character password is what the check stops at.
    EXPECT_EQ(AlertMessages().back(), text::kFormPasswordTooShort);
    EXPECT_TRUE(store_->Saved.empty());
}

TEST_F(PlaylistFormViewControllerTest, TheEditFormShowsTheStoredPlaylistAndLocksALocalFile)
{
    struct Case {
        std::string address;
        bool editable;
    };
    // A file address and an absolute path both count as local and lock the field. Text that is
    // neither stays editable, so the user can correct it.
    const Case cases[] = {{"http://127.0.0.1/list.m3u", true},
                          {"file:///home/anna/list.m3u", false},
                          {"/home/anna/list.m3u", false},
                          {"not an address", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        auto vm = NewForm<viewmodels::EditPlaylistUrlViewModel>();
        models::PlaylistRecord stored;
        stored.Id = base::Guid::NewGuid();
        models::PlaylistName(stored) = "Stored";
        models::PlaylistAddress(stored) = c.address;
        // The stored record goes in before the form exists, so the fields have their text when
        // first shown.
        vm->Prepare(stored);
        auto form = std::make_shared<EditPlaylistUrlViewController>(vm, Services());
        Show(form);
        EXPECT_EQ(form->NameField().text(), "Stored");
        EXPECT_EQ(form->AddressField().text(), c.address);
        EXPECT_EQ(form->AddressField().isEnabled(), c.editable);
    }
}

// Services(false) leaves the palette out. Colours are compared with those of fresh controls, so
// the test follows the toolkit's defaults instead of repeating them.
TEST_F(PlaylistFormViewControllerTest, WithoutAPaletteTheFormsKeepTheToolkitColours)
{
    auto form = std::make_shared<AddPlaylistUrlViewController>(
        NewForm<viewmodels::AddPlaylistUrlViewModel>(), Services(false));
    Show(form);
    EXPECT_EQ(form->Rows().Rows()[0].caption->textColor(), ui::Label().textColor());
    EXPECT_EQ(form->NameField().textColor(), ui::TextField().textColor());
    EXPECT_EQ(form->view().backgroundColor(), ui::Color::systemBackground());
}

TEST_F(PlaylistFormViewControllerTest, TheFreeListPickerOpensOverItsRowAndPickingKeepsItOpen)
{
    // The recording store is passed twice: it takes the saved record, and it also serves as the
    // last argument.
    auto vm = std::make_shared<viewmodels::AddPlaylistFreeIptvViewModel>(
        store_, loggers_, navigation_, dialogs_, texts_, store_);
    // Finished before the form is built, so the picker has its entries when it opens.
    async::SyncWait(vm->InitializeAsync());
    auto form = std::make_shared<AddPlaylistFreeIptvViewController>(vm, Services());
    Show(form);
    EXPECT_TRUE(form->Picker().isHidden());

    form->ValueLabelTapped();
    window_->layoutIfNeeded();
    EXPECT_FALSE(form->Picker().isHidden());
    // The picker and the keyboard exclude each other: opening the picker ends typing, and typing
    // closes the picker again at the end of the test.
    EXPECT_FALSE(form->NameField().isFirstResponder());
    const auto& listRow = form->Rows().Rows()[1];
    EXPECT_DOUBLE_EQ(form->Picker().frame().height(), 210);
    // Measured in root coordinates, because the picker and the caption need not share a parent
    // view.
    EXPECT_DOUBLE_EQ(form->Picker().frameInRoot().minY(),
                     listRow.caption->frameInRoot().maxY() + 8);

    // Row 1 of component 0. The choice has to reach both the view model and the label in the row.
    form->PickerModel().didSelectRow(form->Picker(), 1, 0);
    EXPECT_EQ(vm->SelectedEntry()->Key, "pt");
    EXPECT_EQ(form->ValueLabel().text(), "Canais em português");
    EXPECT_FALSE(form->Picker().isHidden()) << "the picker stays open after a choice";

    form->NameField().becomeFirstResponder();
    EXPECT_TRUE(form->Picker().isHidden()) << "typing the name closes the picker";
}

} // namespace
} // namespace tavlo::catalogue
