/*
 * Tests push registration against a loopback hub: a base64 device token comes in, is turned into
 * hex, and is sent first to the unregister route and then to the registration route. The tests
 * share one hub, log recorder, notification center and registrar through the fixture, while each
 * builds its own service from a connection text. They also check what is kept when a step fails,
 * which values may appear in the log, how permission leads to remote registration, and how
 * connection texts are parsed.
 */
#include "net/PushRegistrationService.h"

#include "net/EncodingHelpers.h"
#include "net/PushRegistrationHelper.h"
#include "net/tests/LoopbackServer.h"
#include "platform/async/SyncWait.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tavlo::net {
namespace {

// A distinctive text, so that a search of the log shows whether the key was written there.
constexpr const char* kHubKey = "hub-secret-key";

class Settings : public PushHubSettings {
public:
    Settings(std::string connection, std::string hub)
        : connection_(std::move(connection)), hub_(std::move(hub))
    {}
    std::string ConnectionString() const override { return connection_; }
    std::string HubPath() const override { return hub_; }

private:
    std::string connection_;
    std::string hub_;
};

class PushRegistrationServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The status is read when a request arrives, so a test can still change unregisterStatus
        // after SetUp. A pattern has to match the whole path, so the shorter route below doesn't
        // take these requests.
        hub.Post("/hubs/tavlo/registrations/unregister", [this](auto&, auto& res) {
            res.status = unregisterStatus;
            res.set_content("{}", "application/json");
        });
        hub.Post("/hubs/tavlo/registrations",
                 [](auto&, auto& res) { res.set_content("{}", "application/json"); });
        // Comes after the routes and before any use of Connection, which needs the bound port.
        hub.Start();
    }

    std::unique_ptr<PushRegistrationService> Service(std::string connection)
    {
        return std::make_unique<PushRegistrationService>(
            logs.CreateLogger("push"), std::make_shared<Settings>(std::move(connection), "tavlo"),
            center, registrar);
    }
    std::string Connection() const
    {
        // The slash after the address is deliberate: the hub must still see paths that begin with
        // a single slash.
        return "Address=" + hub.Address() + "/;Key=" + std::string(kHubKey);
    }
    // True if a line of any level other than Debug contains the fragment. It separates values that
    // may be logged for debugging from those that must not appear in the log at all.
    bool LoggedAboveDebug(const std::string& fragment) const
    {
        for (const auto& line : logs.Lines())
            if (line.level != base::LogLevel::Debug &&
                line.message.find(fragment) != std::string::npos)
                return true;
        return false;
    }

    // Declared before the registrar, whose preferences file lies in this directory. Members are
    // built in this order and destroyed in reverse, so the directory outlasts its user.
    tavlo::testing::TempDir dir;
    testing::LoopbackServer hub;
    int unregisterStatus = 200;
    base::RecordingLoggerFactory logs;
    std::shared_ptr<device::NotificationCenter> center =
        std::make_shared<device::NotificationCenter>(std::make_shared<base::ManualClock>());
    std::shared_ptr<device::RemoteNotificationRegistrar> registrar =
        std::make_shared<device::RemoteNotificationRegistrar>(
            std::make_shared<base::Preferences>(dir / "prefs.conf"));
    // Sixteen bytes: four escapes and twelve characters. The byte 0xff can't occur in UTF-8, so
    // the token has to be handled as bytes and not as text. The base64 form below is built from
    // this member and must stay after it.
    const std::string tokenBytes = std::string("\x01\x02\xfe\xff token bytes", 16);
    const std::string tokenBase64 = EncodingHelpers::ToBase64(tokenBytes);
};

TEST_F(PushRegistrationServiceTest, UnregistersThenRegistersNativelyWithTheSameToken)
{
    auto service = Service(Connection());
    ASSERT_TRUE(service->IsHubConfigured());
    async::SyncWait(service->RegisterDeviceAsync(tokenBase64));

    const auto requests = hub.Requests();
    // Both requests must be there before they are indexed, and their order matters: the old
    // registration is removed before the new one is made.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Path, "/hubs/tavlo/registrations/unregister");
    EXPECT_EQ(requests[1].Path, "/hubs/tavlo/registrations");
    const auto hex = EncodingHelpers::ToHex(tokenBytes);
    for (const auto& request : requests) {
        EXPECT_EQ(request.Authorization, std::string("Bearer ") + kHubKey);
        // The hub gets the token in hex, here beginning with 0102feff, although the caller passed
        // base64.
        EXPECT_EQ(nlohmann::json::parse(request.Body)["deviceToken"], hex);
    }
    const auto registration = nlohmann::json::parse(requests[1].Body);
    EXPECT_EQ(registration["kind"], "native");
    EXPECT_TRUE(registration["tags"].empty());

    EXPECT_EQ(service->DeviceToken(), hex);
    // The token may be logged, but only at debug level. The hub key may not be logged at any
    // level.
    EXPECT_TRUE(logs.Contains(hex));
    EXPECT_FALSE(LoggedAboveDebug(hex));
    EXPECT_FALSE(logs.Contains(kHubKey));
}

TEST_F(PushRegistrationServiceTest, FailedUnregistrationSkipsRegistrationButKeepsTheToken)
{
    // A failed unregistration ends the sequence after one request and is logged, not thrown. The
    // normalized token is stored all the same, so it is not lost with the failed attempt.
    unregisterStatus = 500;
    auto service = Service(Connection());
    async::SyncWait(service->RegisterDeviceAsync(tokenBase64));
    ASSERT_EQ(hub.Requests().size(), 1u);
    EXPECT_TRUE(logs.Contains("Registering the device with the push hub failed"));
    EXPECT_TRUE(logs.Contains("status 500"));
    EXPECT_EQ(service->DeviceToken(), PushRegistrationHelper::NormalizeToken(tokenBase64));
    EXPECT_FALSE(logs.Contains(kHubKey));
}

TEST_F(PushRegistrationServiceTest, EmptyTokenIsLoggedAndIgnored)
{
    auto service = Service(Connection());
    // Stored beforehand to show that an absent or empty token leaves the earlier one in place
    // instead of clearing it.
    service->SetDeviceToken("earlier");
    for (const auto& token : std::vector<std::optional<std::string>>{std::nullopt, ""})
        async::SyncWait(service->RegisterDeviceAsync(token));
    EXPECT_TRUE(hub.Requests().empty());
    EXPECT_EQ(service->DeviceToken(), "earlier");
    EXPECT_TRUE(logs.Contains("No device token"));
}

TEST_F(PushRegistrationServiceTest, TokenThatIsNotBase64FailsWithoutQuotingIt)
{
    auto service = Service(Connection());
    try {
        // The spaces and the exclamation mark are outside the base64 alphabet, so decoding throws.
        async::SyncWait(service->RegisterDeviceAsync("not base64 secret!"));
        FAIL() << "expected a format error";
    } catch (const FormatError& error) {
        // The error text must not repeat the rejected input, since exception messages tend to end
        // up in logs.
        EXPECT_EQ(std::string(error.what()).find("secret"), std::string::npos);
    }
    // Decoding comes before sending and storing, so a bad token leaves no trace in either place.
    EXPECT_TRUE(hub.Requests().empty());
    EXPECT_FALSE(service->DeviceToken().has_value());
}

TEST_F(PushRegistrationServiceTest, NothingIsSentWithoutAConfiguredHub)
{
    // The texts stand for no setting at all, a key without an address, an unsupported scheme and
    // an empty address. None of them configures a hub, yet the token is still normalized and kept
    // each time.
    for (const auto& connection : {std::string(), std::string("Key=only-a-key"),
                                   std::string("ftp://hub.example"), std::string("Address=;")}) {
        auto service = Service(connection);
        EXPECT_FALSE(service->IsHubConfigured()) << connection;
        async::SyncWait(service->RegisterDeviceAsync(tokenBase64));
        EXPECT_EQ(service->DeviceToken(), PushRegistrationHelper::NormalizeToken(tokenBase64));
    }
    EXPECT_TRUE(hub.Requests().empty());
    EXPECT_FALSE(logs.Contains("only-a-key"));
}

TEST_F(PushRegistrationServiceTest, PermissionRegistersForRemoteNotificationsOnlyWhenGranted)
{
    auto granted = Service(Connection());
    EXPECT_TRUE(async::SyncWait(granted->RequestPermissionAsync()));
    EXPECT_TRUE(granted->IsPermissionGranted());
    EXPECT_TRUE(registrar->IsRegistered());

    // Has its own preferences file, so the registration made by the granted service above can't
    // show up here.
    auto otherRegistrar = std::make_shared<device::RemoteNotificationRegistrar>(
        std::make_shared<base::Preferences>(dir / "other.conf"));
    PushRegistrationService refused(logs.CreateLogger("push"),
                                    std::make_shared<Settings>(Connection(), "tavlo"),
                                    std::make_shared<device::NotificationCenter>(
                                        std::make_shared<base::ManualClock>(), nullptr,
                                        device::NotificationCenter::Permission::Denied),
                                    otherRegistrar);
    // Set to true first, so the later check proves that the refusal resets the flag and doesn't
    // merely leave it at its initial value.
    refused.SetIsPermissionGranted(true);
    EXPECT_FALSE(async::SyncWait(refused.RequestPermissionAsync()));
    EXPECT_FALSE(refused.IsPermissionGranted());
    EXPECT_FALSE(otherRegistrar->IsRegistered());
}

TEST_F(PushRegistrationServiceTest, MessagesReachSubscribersWithTheService)
{
    auto service = Service(Connection());
    // A message without subscribers must do no harm and is still logged. It isn't handed over
    // later either, as the final check expects only "refresh".
    service->ReceiveMessage("nobody listens");
    EXPECT_TRUE(logs.Contains("nobody listens"));
    std::vector<std::string> received;
    auto subscription = service->MessageReceived().Subscribe(
        [&](PushRegistrationService& sender, const std::string& text) {
            EXPECT_EQ(&sender, service.get());
            received.push_back(text);
        });
    service->ReceiveMessage("refresh");
    EXPECT_EQ(received, std::vector<std::string>{"refresh"});
}

TEST(PushHubConnectionTest, ParsesAddressAndKey)
{
    struct Case {
        // In the table an empty address means that the whole text is rejected, so the key of such
        // a row is not compared.
        std::string text;
        std::optional<std::string> address;
        std::string key;
    };
    const std::vector<Case> cases = {
        {"Address=https://hub.example/;Key=k1", "https://hub.example", "k1"},
        {" key = k2 ; ADDRESS = http://127.0.0.1:9/ ", "http://127.0.0.1:9", "k2"},
        {"https://hub.example/push", "https://hub.example/push", ""},
        {"", std::nullopt, ""},
        {"Key=k3", std::nullopt, ""},
        {"Address=file:///etc/passwd", std::nullopt, ""},
        // A key goes unencrypted only to this machine.
        {"Address=http://hub.example/;Key=k4", std::nullopt, ""},
        {"Address=http://127.0.0.1.hub.example/;Key=k5", std::nullopt, ""},
        {"Address=http://user@hub.example:80/;Key=k6", std::nullopt, ""},
        {"Address=http://localhost:8080/hub;Key=k7", "http://localhost:8080/hub", "k7"},
        {"Address=http://[::1]:9/;Key=k8", "http://[::1]:9", "k8"},
        {"http://hub.example/push", "http://hub.example/push", ""},
    };
    for (const auto& c : cases) {
        const auto parsed = PushHubConnection::Parse(c.text);
        // Stops at the first mismatch, so the expected address is read below only when it exists.
        ASSERT_EQ(parsed.has_value(), c.address.has_value()) << c.text;
        if (parsed) {
            EXPECT_EQ(parsed->Address, *c.address) << c.text;
            EXPECT_EQ(parsed->Key, c.key) << c.text;
        }
    }
}

TEST(PushRegistrationHelperTest, EqualBytesGiveEqualText)
{
    // The length is given because the first byte is zero and would otherwise end the string at
    // once.
    const auto base64 = EncodingHelpers::ToBase64(std::string("\x00\xab\x10", 3));
    EXPECT_EQ(PushRegistrationHelper::DecodeToken(base64), std::string("\x00\xab\x10", 3));
    // Each byte becomes two lower-case digits, leading zeros included, so 00 ab 10 gives six
    // characters. Equal tokens can therefore be compared as text.
    EXPECT_EQ(PushRegistrationHelper::NormalizeToken(base64), "00ab10");
    EXPECT_EQ(PushRegistrationHelper::FormatToken(std::string("\x00\xab\x10", 3)), "00ab10");
    EXPECT_THROW(PushRegistrationHelper::DecodeToken("***"), FormatError);
}

} // namespace
} // namespace tavlo::net
