/*
 * Checks the sending of playlist codes, both at the service and through the prompt of the
 * playlists screen. The fixture names a loopback API server in the preferences before it resolves
 * the screen's view model. SendCode scripts the prompt, runs the view model and returns the dialog
 * calls this caused, and their number and order tell how far the sending got. A code refused on
 * the screen leaves no request at the server, while one that goes out has the loading shown and
 * hidden before any answer.
 */
#include "RegisteredAppFixture.h"

#include "core/app/services/ServiceClientSupport.h"
#include "core/viewmodels/content/PlaylistsViewModel.h"
#include "core/viewmodels/services/ServicePlaylistCodes.h"
#include "net/tests/fake/FakeApiServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stop_token>

namespace tavlo::viewmodels {
namespace {

using DialogKind = mvvm::RecordingDialogService::Kind;
using testing::Wait;

constexpr const char* kPlaylistAddress = "http://lists.example.test/home.m3u";

// Playlist codes as the application registers them: over the loopback stand-in of the system's
// REST service named in the preferences, sent from the playlists screen's code prompt. Texts
// echo their keys.
class ServicePlaylistCodesTest : public ::testing::Test {
protected:
    ServicePlaylistCodesTest()
    {
        app_.Build();
        // Set before the view model is resolved, so that whatever is created along with it finds
        // the address in place.
        app_.Resolve<base::Preferences>()->Set(app::ServiceClientSupport::kServiceAddressKey,
                                               server_.BaseAddress());
        playlists_ = app_.Resolve<PlaylistsViewModel>();
    }

    // Each tile gets a new Id and so stands for a playlist of its own. State 0 is the default
    // because it is the one in which the code prompt is offered.
    static PlaylistsViewModel::Tile Tile(std::optional<std::string> address, std::int32_t state = 0)
    {
        models::ServiceRecordK playlist;
        playlist.Id = base::Guid::NewGuid();
        models::PlaylistName(playlist) = "Home";
        models::PlaylistAddress(playlist) = std::move(address);
        return std::make_shared<PlaylistTileItem>(
            std::move(playlist), PlaylistTileItem::kPlaylistKind, ContentCounts{10}, state);
    }
    // Answers the next prompt with `code`, sends it for `tile` and answers the dialogs shown.
    std::vector<mvvm::RecordingDialogService::Call> SendCode(const PlaylistsViewModel::Tile& tile,
                                                             const std::string& code,
                                                             async::CancellationToken token = {})
    {
        auto dialogs = app_.screen.dialogs;
        // Clearing first makes the returned calls start with this prompt, which is why tests can
        // rely on calls[0] being the prompt.
        dialogs->Clear();
        dialogs->ScriptPrompt({true, code});
        Wait(playlists_->SendCodeAsync(tile, token));
        return dialogs->Calls();
    }
    std::vector<net::fake::RecordedRequest> Sent() const
    {
        return server_.RequestsTo("/api/v1/playlist-codes");
    }

    net::fake::FakeApiServer server_;
    testing::RegisteredApp app_{{"SendCodeAction", "SendCodePromptTitle", "SendCodeTooShort",
                                 "SendCodeNoAddress", "SendCodeLocalFile", "SendCodeAlertTitle",
                                 "SendCodeAccepted", "SendCodeAcceptedTitle", "OptionsCancel"}};
    std::shared_ptr<PlaylistsViewModel> playlists_;
};

TEST_F(ServicePlaylistCodesTest, TheServiceAnswersAKnownCodeAndNamesWhyAnotherFailed)
{
    struct Case {
        const char* name;
        std::string code;
        std::optional<std::string> answer;
        const char* errorCode;
    };
    // The answer to the known code repeats the playlist address, which shows that the address
    // reached the server along with the code.
    const Case cases[] = {
        {"Known", net::fake::FakeApiServer::kKnownCode,
         std::string("paired with ") + kPlaylistAddress, ""},
        {"Unknown", "13579", std::nullopt, "unknown_code"},
    };
    auto codes = app_.Resolve<ICodeService>();
    // The cast proves that the registration supplies the implementation that talks to the service
    // and not some other ICodeService.
    ASSERT_NE(std::dynamic_pointer_cast<ServicePlaylistCodes>(codes), nullptr);
    for (const auto& c : cases) {
        const auto result = Wait(codes->SubmitAsync(kPlaylistAddress, c.code, {}));
        EXPECT_EQ(result.Data, c.answer) << c.name;
        EXPECT_EQ(result.Error ? result.Error->Code : std::string(), c.errorCode) << c.name;
    }
}

TEST(ServicePlaylistCodesWithoutServiceTest, WithoutAConfiguredServiceEveryCodeIsRefused)
{
    // A null service stands for a missing configuration. The refusal must come back as a result
    // with an error code, not as an exception.
    ServicePlaylistCodes codes(nullptr);
    const auto result = Wait(codes.SubmitAsync(kPlaylistAddress, "24680", {}));
    EXPECT_FALSE(result.Data.has_value());
    ASSERT_TRUE(result.Error.has_value());
    EXPECT_EQ(result.Error->Code, ServicePlaylistCodes::kNoServiceCode);
}

TEST_F(ServicePlaylistCodesTest, OnlyAnIdlePlaylistOffersTheCodePrompt)
{
    struct Case {
        const char* name;
        std::int32_t state;
        bool offered;
    };
    for (const auto& c :
         {Case{"State0", 0, true}, Case{"State1", 1, false}, Case{"State5", 5, false}}) {
        const auto tile = Tile(kPlaylistAddress, c.state);
        // The calls are cleared for each state, so the count of one sheet below refers to this
        // tile alone.
        app_.screen.dialogs->Clear();
        Wait(playlists_->ShowPlaylistActionsCommand()->ExecuteAsync(std::any(tile)));
        const auto sheets = app_.screen.dialogs->CallsOf(DialogKind::OptionsSheet);
        ASSERT_EQ(sheets.size(), 1u) << c.name;
        const auto& texts = sheets[0].Texts;
        EXPECT_EQ(std::ranges::count(texts, "SendCodeAction"), c.offered ? 1 : 0) << c.name;
        // The sheet and the command are asked separately and must agree, since the command can
        // also be run without going through the sheet.
        EXPECT_EQ(playlists_->SendCodeCommand()->CanExecute(std::any(tile)), c.offered) << c.name;
    }
}

TEST_F(ServicePlaylistCodesTest, ACodeThatCannotBeSentIsRefusedBeforeAnyRequest)
{
    struct Case {
        const char* name;
        std::string code;
        std::optional<std::string> address;
        const char* message;
    };
    // Each case has a single cause: short codes come with a good address, bad addresses with a
    // code of sufficient length. The limit lies between four and five characters and counts
    // characters, not bytes; the "NoAddress" code has five characters in nine bytes. Its literal
    // is split because the hex escape would otherwise swallow the digit 1 that follows. The
    // upper-case case shows that the scheme is compared without regard to case.
    const Case cases[] = {
        {"Empty", "", kPlaylistAddress, "SendCodeTooShort"},
        {"FourCharacters", "1234", kPlaylistAddress, "SendCodeTooShort"},
        // Five characters in more than five bytes are long enough.
        {"NoAddress",
         "\xc3\xa4\xc3\xb6\xc3\xbc\xc3\x9f"
         "1",
         std::nullopt, "SendCodeNoAddress"},
        {"RelativeAddress", "24680", "lists/home.m3u", "SendCodeNoAddress"},
        {"LocalFile", "24680", "file:///home/user/home.m3u", "SendCodeLocalFile"},
        {"LocalFileUpperCase", "24680", "FILE:/home/user/home.m3u", "SendCodeLocalFile"},
    };
    for (const auto& c : cases) {
        const auto calls = SendCode(Tile(c.address), c.code);
        // Exactly two calls also means that the loading was never shown, so the refusal came
        // before any sending began.
        ASSERT_EQ(calls.size(), 2u) << c.name << ": the prompt, then one alert";
        EXPECT_EQ(calls[0].CallKind, DialogKind::Prompt) << c.name;
        // The code is asked for like a password, so that it is masked while being typed.
        EXPECT_EQ(calls[0].Prompt->Input, mvvm::InputType::Password) << c.name;
        EXPECT_EQ(calls[1].CallKind, DialogKind::Alert) << c.name;
        EXPECT_EQ(calls[1].Message, c.message) << c.name;
        EXPECT_EQ(calls[1].Title, "SendCodeAlertTitle") << c.name;
    }
    // Checked once after the loop, because the server's record covers all the cases together.
    EXPECT_TRUE(Sent().empty());

    // No answer is scripted this time, so the prompt counts as cancelled. One call, the prompt
    // itself, means that no alert follows.
    app_.screen.dialogs->Clear();
    Wait(playlists_->SendCodeAsync(Tile(kPlaylistAddress), {}));
    EXPECT_EQ(app_.screen.dialogs->Calls().size(), 1u) << "a cancelled prompt ends quietly";
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ServicePlaylistCodesTest, TheServicesAnswerIsShownAndTheLoadingHiddenWhateverTheOutcome)
{
    struct Case {
        const char* name;
        std::string code;
        DialogKind shown;
        std::string message;
        const char* title;
    };
    // The two outcomes differ in their dialog as well as their text: success shows the
    // application's own message through AlertAsync, while a refusal shows the words the server
    // sent through Alert.
    const Case cases[] = {
        {"Accepted", net::fake::FakeApiServer::kKnownCode, DialogKind::AlertAsync,
         "SendCodeAccepted", "SendCodeAcceptedTitle"},
        {"Refused", "13579", DialogKind::Alert, "no such code for this playlist",
         "SendCodeAlertTitle"},
    };
    for (const auto& c : cases) {
        // Without this the second case would also count the first one's request, and the check for
        // exactly one would fail.
        server_.ClearRequests();
        const auto calls = SendCode(Tile(kPlaylistAddress), c.code);
        ASSERT_EQ(calls.size(), 4u) << c.name << ": prompt, loading shown, hidden, answer";
        EXPECT_EQ(calls[1].CallKind, DialogKind::ShowLoading) << c.name;
        // The loading must be gone before the answer appears, so that it does not stay up behind
        // or over the dialog.
        EXPECT_EQ(calls[2].CallKind, DialogKind::HideLoading) << c.name;
        EXPECT_EQ(calls[3].CallKind, c.shown) << c.name;
        EXPECT_EQ(calls[3].Message, c.message) << c.name;
        EXPECT_EQ(calls[3].Title, c.title) << c.name;
        EXPECT_FALSE(app_.screen.dialogs->IsLoadingShown()) << c.name;
        const auto sent = Sent();
        ASSERT_EQ(sent.size(), 1u) << c.name;
        // The body is parsed before it is compared, so key order and spacing do not matter, but a
        // missing or additional field does.
        EXPECT_EQ(nlohmann::json::parse(sent[0].Body),
                  (nlohmann::json{{"address", kPlaylistAddress}, {"code", c.code}}))
            << c.name;
    }
    // The code is a credential: no log line carries it.
    for (const auto& line : app_.screen.logs->Lines())
        EXPECT_EQ(line.message.find(net::fake::FakeApiServer::kKnownCode), std::string::npos)
            << line.message;
}

TEST_F(ServicePlaylistCodesTest, AFailureOfTheRequestIsLoggedAndEndsWithTheLoadingHidden)
{
    // The token is cancelled before sending starts, so the failure does not depend on how quickly
    // the server answers.
    std::stop_source cancelled;
    cancelled.request_stop();
    const auto calls = SendCode(Tile(kPlaylistAddress), "24680", cancelled.get_token());
    // There is no fourth call: the user gets no alert for this failure, which is only logged.
    // Hiding the loading must therefore happen on the failing path as well.
    ASSERT_EQ(calls.size(), 3u) << "prompt, loading shown and hidden; nothing thrown";
    EXPECT_EQ(calls[1].CallKind, DialogKind::ShowLoading);
    EXPECT_EQ(calls[2].CallKind, DialogKind::HideLoading);
    EXPECT_FALSE(app_.screen.dialogs->IsLoadingShown());
    const auto lines = app_.screen.logs->Lines();
    // Level and text must match on the same line, so an unrelated error next to a harmless mention
    // of the code does not satisfy the check.
    EXPECT_TRUE(std::ranges::any_of(lines, [](const auto& line) {
        return line.level == base::LogLevel::Error &&
               line.message.find("playlist code could not be sent") != std::string::npos;
    }));
}

} // namespace
} // namespace tavlo::viewmodels
