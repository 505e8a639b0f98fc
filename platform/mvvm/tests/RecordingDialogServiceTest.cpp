/*
 * Checks the dialog service double that other tests use in place of real dialogs. A test scripts
 * answers on the recorder, calls it through IDialogService as application code would, and then
 * reads back what was asked. Confirmations and prompts use up their scripted answers in order and
 * fall back to a refusal, while a scripted sheet choice runs the action of the matching option.
 */
#include "platform/mvvm/RecordingDialogService.h"
#include "platform/async/SyncWait.h"

#include <gtest/gtest.h>

namespace tavlo::mvvm {
namespace {

using Kind = RecordingDialogService::Kind;

TEST(RecordingDialogServiceTest, ConfirmationsAnswerFromTheScriptThenNo)
{
    RecordingDialogService recorder;
    IDialogService& dialogs = recorder;
    recorder.ScriptConfirm(true);
    recorder.ScriptConfirm(false);
    recorder.ScriptConfirm(true);
    std::vector<bool> answers;
    // Four questions meet three scripted answers. The first three give true, false, true in script
    // order, and the last finds the script empty and gets false.
    for (int i = 0; i < 4; ++i)
        answers.push_back(async::SyncWait(dialogs.ConfirmAsync("Remove?", "Remove")));
    EXPECT_EQ(answers, (std::vector<bool>{true, false, true, false}));
    const auto calls = recorder.CallsOf(Kind::Confirm);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].Message, "Remove?");
    EXPECT_EQ(calls[0].Title, "Remove");
}

TEST(RecordingDialogServiceTest, PromptsRecordTheirConfigAndAnswerFromTheScript)
{
    RecordingDialogService recorder;
    IDialogService& dialogs = recorder;
    recorder.ScriptPrompt(PromptResult{true, "1234"});
    PromptConfig config;
    config.Title = "Code";
    config.Placeholder = "code";
    config.Input = InputType::Password;
    const auto first = async::SyncWait(dialogs.PromptAsync(config));
    // The single scripted answer was used by the first prompt, so this one comes back with Ok
    // false, yet it is still recorded.
    const auto second = async::SyncWait(dialogs.PromptAsync(config));
    EXPECT_TRUE(first.Ok);
    EXPECT_EQ(first.Text, "1234");
    EXPECT_FALSE(second.Ok);
    const auto calls = recorder.CallsOf(Kind::Prompt);
    ASSERT_EQ(calls.size(), 2u);
    ASSERT_TRUE(calls[0].Prompt.has_value());
    EXPECT_EQ(calls[0].Prompt->Input, InputType::Password);
    // Pins the numeric value of the enumerator, so inserting or reordering entries before it
    // breaks this test.
    EXPECT_EQ(static_cast<int>(calls[0].Prompt->Input), 5);
}

struct SheetCase {
    // Left empty when nothing is scripted; the sheet is then recorded but no action runs.
    std::optional<std::string> choice;
    std::vector<std::string> ran;
};

class OptionsSheetTest : public ::testing::TestWithParam<SheetCase> {};

TEST_P(OptionsSheetTest, RunsTheChosenOptionOnly)
{
    RecordingDialogService recorder;
    IDialogService& dialogs = recorder;
    std::vector<std::string> ran;
    OptionsSheet sheet;
    sheet.Options.push_back(SheetOption{"Play", [&] { ran.push_back("Play"); }});
    sheet.Options.push_back(SheetOption{"Remove", [&] { ran.push_back("Remove"); }});
    // An option may have no action. Choosing it is valid and simply runs nothing, as the Disabled
    // and Cancel cases show.
    sheet.Options.push_back(SheetOption{"Disabled", nullptr});
    sheet.Cancel = SheetOption{"Cancel", nullptr};
    if (GetParam().choice)
        recorder.ScriptSheetChoice(*GetParam().choice);
    dialogs.ShowOptionsSheet(sheet);
    EXPECT_EQ(ran, GetParam().ran);
    const auto calls = recorder.CallsOf(Kind::OptionsSheet);
    ASSERT_EQ(calls.size(), 1u);
    // The cancel entry is kept apart from Options but recorded after them, so it comes last here.
    // The list is the same whatever was chosen.
    EXPECT_EQ(calls[0].Texts, (std::vector<std::string>{"Play", "Remove", "Disabled", "Cancel"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, OptionsSheetTest,
                         ::testing::Values(SheetCase{std::nullopt, {}},
                                           SheetCase{"Remove", {"Remove"}},
                                           SheetCase{"Play", {"Play"}}, SheetCase{"Cancel", {}},
                                           SheetCase{"Disabled", {}}));

TEST(RecordingDialogServiceTest, UnknownScriptedChoiceIsAnError)
{
    RecordingDialogService recorder;
    IDialogService& dialogs = recorder;
    recorder.ScriptSheetChoice("Nope");
    // The sheet offers no option at all, so the scripted text cannot match. Throwing makes a
    // misspelt choice in a test visible instead of letting it pass as a dismissed sheet.
    EXPECT_THROW(dialogs.ShowOptionsSheet(OptionsSheet{}), std::logic_error);
}

TEST(RecordingDialogServiceTest, LoadingAlertsToastsAndNoticesAreRecordedInOrder)
{
    RecordingDialogService recorder;
    IDialogService& dialogs = recorder;
    dialogs.ShowLoading();
    EXPECT_TRUE(recorder.IsLoadingShown());
    dialogs.HideLoading();
    EXPECT_FALSE(recorder.IsLoadingShown());
    dialogs.Alert("Failed", "Error", "OK");
    async::SyncWait(dialogs.AlertAsync("Bad address", "Error"));
    dialogs.Toast("Saved");
    dialogs.ShowNotice("Too long", 1);
    // Reduces the calls to their kinds, so a single comparison checks both the order and that
    // nothing extra was recorded.
    std::vector<Kind> kinds;
    for (const auto& call : recorder.Calls())
        kinds.push_back(call.CallKind);
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::ShowLoading, Kind::HideLoading, Kind::Alert,
                                        Kind::AlertAsync, Kind::Toast, Kind::Notice}));
    // Indexes follow the call order above: 2 is the Alert, whose button text is kept, and 5 is the
    // notice, whose number is stored as text.
    EXPECT_EQ(recorder.Calls()[2].Texts, std::vector<std::string>{"OK"});
    EXPECT_EQ(recorder.Calls()[5].Texts, std::vector<std::string>{"1"});
}

} // namespace
} // namespace tavlo::mvvm
