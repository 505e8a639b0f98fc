#include "net/ApiClient.h"
#include "net/tests/TestSupport.h"
#include "net/tests/fake/FakeApiServer.h"
#include "platform/async/SyncWait.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "testing/FileText.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace tavlo::net {
namespace {

using async::SyncWait;

using tavlo::testing::ReadFile;

class Services : public IElementLookup,
                 public IDefaultLanguageSource,
                 public ISessionService,
                 public IAccessTokenSource,
                 public IElementSource,
                 public IAddressChecker,
                 public DownloadFolderSource {
public:
    explicit Services(std::string folder) : folder_(std::move(folder)) {}

    async::Task<std::string> LookupAsync(std::string elementId, async::CancellationToken) override
    {
        looked.push_back(elementId);
        co_return elementId == "src-2" ? std::string("http://media.example.test/two.ts")
                                       : std::string();
    }
    std::string DefaultLanguage() const override { return "en"; }
    async::Task<void> RenewAsync(async::CancellationToken) override
    {
        ++renewals;
        co_return;
    }
    async::Task<std::string> DeviceTokenAsync(async::CancellationToken) override
    {
        co_return "device-7";
    }
    async::Task<std::optional<std::string>> AccessTokenAsync(async::CancellationToken) override
    {
        co_return "access-" + std::to_string(renewals);
    }
    std::vector<ApiRecordE> ElementsFor(const std::string& name) override
    {
        if (name != "Channel One")
            return {};
        return {ApiRecordE{"src-1", "", "", ""}, ApiRecordE{"src-2", "", "", ""},
                ApiRecordE{"src-3", "", "", ""}};
    }
    async::Task<bool> CheckAsync(std::string address, async::CancellationToken) override
    {
        checked.push_back(address);
        co_return address.find("dead") == std::string::npos;
    }
    std::string DownloadFolder() override { return folder_; }

    std::vector<std::string> looked;
    std::vector<std::string> checked;
    int renewals = 0;

private:
    std::string folder_;
};

class ApiClientTest : public ::testing::Test {
protected:
    ApiClientTest()
    {
        client = std::make_shared<ApiClient>(std::make_shared<testing::QuickFailFactory>(),
                                             std::make_shared<testing::TestSettings>(),
                                             std::make_shared<testing::TestConfiguration>(),
                                             std::make_shared<ApiRoutes>(server.BaseAddress()),
                                             services, services, loggers, services, services,
                                             services, services, services);
    }
    static std::string Api(const std::string& suffix) { return std::string("/api/v1") + suffix; }
    std::shared_ptr<ApiItem> Item(std::string key, std::optional<std::string> language = {})
    {
        auto item = std::make_shared<ApiItem>();
        item->Key = std::move(key);
        item->Language = std::move(language);
        return item;
    }

    fake::FakeApiServer server;
    tavlo::testing::TempDir folder;
    std::shared_ptr<Services> services = std::make_shared<Services>(folder.Path().string());
    std::shared_ptr<base::RecordingLoggerFactory> loggers =
        std::make_shared<base::RecordingLoggerFactory>();
    std::shared_ptr<ApiClient> client;
};

TEST(ApiRoutesTest, FifteenRoutesFourteenTexts)
{
    ApiRoutes routes("http://service.test/");
    std::set<std::string> texts;
    for (int r = 0; r <= int(ApiRoute::PlaylistCodes); ++r)
        texts.insert(routes.Route(ApiRoute(r)));
    EXPECT_EQ(texts.size(), 14u);
    EXPECT_EQ(routes.Route(ApiRoute::Reports), routes.Route(ApiRoute::ReportEvents));
    EXPECT_EQ(routes.Route(ApiRoute::Profile), "http://service.test/api/v1/profile");
}

TEST_F(ApiClientTest, ProfileAndFreePlaylists)
{
    const auto profile = SyncWait(client->GetProfileAsync({}));
    ASSERT_TRUE(profile.Data);
    EXPECT_EQ(profile.Data->Name, "Test User");
    const auto lists = SyncWait(client->GetFreePlaylistsAsync({}));
    ASSERT_TRUE(lists.Data);
    ASSERT_EQ(lists.Data->size(), 2u);
    EXPECT_EQ((*lists.Data)[1].Address, "http://lists.example.test/music.m3u");
}

TEST_F(ApiClientTest, ReauthenticatesThroughTheSessionAndSendsTheNewToken)
{
    server.QueueAnswers(Api("/profile"), {{401, "{}"}});
    const auto profile = SyncWait(client->GetProfileAsync({}));
    EXPECT_EQ(profile.StatusCode, 200);
    EXPECT_EQ(services->renewals, 1);
    const auto sent = server.RequestsTo(Api("/profile"));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].Headers.at("authorization"), "Bearer access-0");
    EXPECT_EQ(sent[1].Headers.at("authorization"), "Bearer access-1");
}

TEST_F(ApiClientTest, ScheduleIsGroupedByGroup)
{
    const base::DateTime date(2026, 12, 16, 20, 0, 0, base::DateTimeKind::Utc);
    const auto schedule = SyncWait(client->GetScheduleAsync("ch", 42, date));
    ASSERT_TRUE(schedule.Data);
    ASSERT_EQ(schedule.Data->size(), 2u);
    EXPECT_EQ(schedule.Data->at("ch-a").size(), 2u);
    EXPECT_EQ(schedule.Data->at("ch-a")[1].Name, "Sport");
    EXPECT_EQ(schedule.Data->at("ch-b").size(), 1u);
    const auto sent = server.RequestsTo(Api("/schedule"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Method, "POST");
    EXPECT_EQ(
        nlohmann::json::parse(sent[0].Body),
        nlohmann::json({{"value", 42}, {"date", "2026-12-16T20:00:00+00:00"}, {"text", "ch"}}));

    server.QueueAnswers(Api("/schedule"), {{500, R"({"code":"down","message":"later"})"}});
    const auto failed = SyncWait(client->GetScheduleAsync("ch", 42, date));
    EXPECT_FALSE(failed.Data);
    EXPECT_EQ(failed.StatusCode, 500);
    EXPECT_EQ(failed.Error->Code, "down");
}

TEST_F(ApiClientTest, ReportsUseOneRouteWithTwoMethods)
{
    const base::DateTime date(2026, 1, 2, 3, 4, 5, base::DateTimeKind::Utc);
    const auto playback = SyncWait(client->ReportPlaybackAsync("ch", 90, date, {}));
    EXPECT_EQ(playback.StatusCode, 200);
    EXPECT_TRUE(playback.HasData());
    const auto event = SyncWait(client->ReportEventAsync(
        std::nullopt, *DateTimeOffset::Parse("2026-01-02T04:04:05+01:00"), 7, {}));
    EXPECT_EQ(event.StatusCode, 200);
    const auto sent = server.RequestsTo(Api("/reports"));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].Method, "POST");
    EXPECT_EQ(sent[1].Method, "PUT");
    EXPECT_EQ(nlohmann::json::parse(sent[1].Body)["date"], "2026-01-02T04:04:05+01:00");
    EXPECT_TRUE(loggers->Contains("reporting event (unnamed)"));
}

TEST_F(ApiClientTest, LinkRequestsCarryTheirSignatureAndAnswerAnAddress)
{
    const auto link = SyncWait(client->GetStreamLinkAsync("news", "pl-1", "live", 5, {}));
    EXPECT_EQ(link.Data, "http://stream.example.test/live/news.ts");
    const auto catchup = SyncWait(client->GetCatchupLinkAsync("news", "pl-1", "live", 5, {}));
    EXPECT_EQ(catchup.Data, "http://catchup.example.test/live/news.ts");
    const auto none = SyncWait(client->GetStreamLinkAsync("none", "pl-1", "live", 5, {}));
    EXPECT_FALSE(none.Data);
    EXPECT_EQ(none.StatusCode, 200);
    const auto recording = SyncWait(client->ScheduleRecordingAsync("news", {}, "pl-1", "live", 5));
    EXPECT_EQ(recording.Data->Name, "recording of news");

    const auto sent = server.RequestsTo(Api("/stream-links"));
    ASSERT_FALSE(sent.empty());
    const auto body = nlohmann::json::parse(sent[0].Body);
    EXPECT_EQ(body["channel"], "news");
    EXPECT_EQ(body["playlist"], "pl-1");
    EXPECT_EQ(body["kind"], "live");
    EXPECT_EQ(body["value"], 5);
    ApiRecordD expected{"news", "", 5, "live", "pl-1"};
    EXPECT_EQ(body["signature"], ApiClient::Sign(expected));
    EXPECT_EQ(ApiClient::Sign(expected), "bmV3c3xsaXZlfHBsLTF8NQ");
    EXPECT_EQ(server.RequestsTo(Api("/recordings"))[0].Method, "PUT");
}

TEST_F(ApiClientTest, SyncIsNotImplemented)
{
    EXPECT_THROW(client->SyncAsync(), NotImplementedError);
}

struct ItemQueryCase {
    const char* name;
    std::string key;
    std::optional<std::string> language;
    std::string expectedLang;
    bool expectData;
};

class ApiClientItemQueryTest : public ApiClientTest,
                               public ::testing::WithParamInterface<ItemQueryCase> {};

TEST_P(ApiClientItemQueryTest, QueryAndItemSlot)
{
    const auto& c = GetParam();
    auto item = Item(c.key, c.language);
    const auto result = SyncWait(client->GetItemAsync(item, {}));
    EXPECT_EQ(result.Data, item);
    EXPECT_EQ(item->NoData, !c.expectData);
    EXPECT_EQ(item->Result.has_value(), c.expectData);
    const auto sent = server.RequestsTo(Api("/items"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Params.at("id"), c.key);
    EXPECT_EQ(sent[0].Params.at("lang"), c.expectedLang);
    EXPECT_EQ(result.StatusCode, c.expectData ? 200 : 404);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ApiClientItemQueryTest,
    ::testing::Values(ItemQueryCase{"DefaultLanguage", "k1", std::nullopt, "en", true},
                      ItemQueryCase{"OwnLanguage", "k1", "de", "de", true},
                      ItemQueryCase{"EscapedValues", "a b&c=d", "fr/ca", "fr/ca", true},
                      ItemQueryCase{"Missing", "missing", std::nullopt, "en", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ApiClientTest, DownloadsLandInTheFolderAndFailuresLeaveNoFile)
{
    const auto content = SyncWait(client->DownloadItemAsync(Item("k9"), {}));
    ASSERT_TRUE(content.Data);
    EXPECT_EQ(std::filesystem::path(*content.Data).parent_path(), folder.Path());
    EXPECT_EQ(ReadFile(*content.Data), "content of k9");
    const auto sent = server.RequestsTo(Api("/item-content/k9"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Headers.at("x-tavlo-client"), "tavlo-linux");
    EXPECT_EQ(sent[0].Headers.at("x-tavlo-api-version"), "1");

    const auto guide = SyncWait(client->DownloadGuideAsync("pl-1", std::nullopt, "evening", {}));
    ASSERT_TRUE(guide.Data);
    EXPECT_EQ(ReadFile(*guide.Data), "<tv playlist=\"pl-1\" lang=\"en\"/>");

    const auto missing = SyncWait(client->DownloadItemAsync(Item("missing"), {}));
    EXPECT_FALSE(missing.Data);
    EXPECT_EQ(missing.StatusCode, 404);
    EXPECT_EQ(missing.Error->Code, kErrorDownload);
    EXPECT_NE(missing.Error->Message.find("missing"), std::string::npos);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              2);
}

TEST_F(ApiClientTest, MultipartUploadCarriesTheFileAndOptionalDescription)
{
    const auto uploaded = SyncWait(client->UploadAsync(Item("k1"), std::string("my notes"), {}));
    EXPECT_EQ(uploaded.Data, "upload-1");
    const auto plain = SyncWait(client->UploadItemAsync(Item("k2"), {}));
    EXPECT_EQ(plain.Data->Id, "upload-2");
    const auto withEmpty = SyncWait(
        client->UploadFileAsync(Item("k3"), std::string(), server.Url(Api("/uploads")), {}));
    EXPECT_EQ(withEmpty.Data->Id, "upload-3");

    const auto uploads = server.RequestsTo(Api("/uploads"));
    ASSERT_EQ(uploads.size(), 2u);
    const auto& first = uploads[0];
    EXPECT_EQ(first.FormFields.at("file").Content, "content of k1");
    EXPECT_TRUE(first.FormFields.at("file").FileName.starts_with("item-"));
    EXPECT_EQ(first.FormFields.at("description").Content, "my notes");
    EXPECT_EQ(first.Headers.at("x-tavlo-device-token"), "device-7");
    EXPECT_EQ(first.Headers.at("x-tavlo-client"), "tavlo-linux");
    EXPECT_NE(first.Headers.at("content-type").find("multipart/form-data; boundary="),
              std::string::npos);
    EXPECT_EQ(uploads[1].FormFields.count("description"), 0u);
    const auto items = server.RequestsTo(Api("/items"));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].FormFields.count("description"), 0u);

    // Nothing to upload: the preparation's failure comes back and nothing is sent.
    const auto failed = SyncWait(client->UploadAsync(Item("missing"), std::nullopt, {}));
    EXPECT_FALSE(failed.Data);
    EXPECT_EQ(failed.StatusCode, 404);
    EXPECT_EQ(server.RequestsTo(Api("/uploads")).size(), 2u);
}

struct ResolveCase {
    const char* name;
    std::string argument;
    std::optional<std::string> data;
    std::string errorCode;
    std::vector<std::string> looked;
    std::vector<std::string> checked;
};

class ApiClientResolveTest : public ApiClientTest,
                             public ::testing::WithParamInterface<ResolveCase> {};

TEST_P(ApiClientResolveTest, ResolvesThenChecks)
{
    const auto& c = GetParam();
    const auto result = SyncWait(client->ResolveAddressAsync(c.argument, {}));
    EXPECT_EQ(result.Data, c.data);
    EXPECT_EQ(result.Error ? result.Error->Code : std::string(), c.errorCode);
    EXPECT_EQ(services->looked, c.looked);
    EXPECT_EQ(services->checked, c.checked);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ApiClientResolveTest,
    ::testing::Values(ResolveCase{"AddressAsItIs",
                                  "http://h.test/a.ts",
                                  "http://h.test/a.ts",
                                  "",
                                  {},
                                  {"http://h.test/a.ts"}},
                      ResolveCase{"FirstElementWithAnAddress",
                                  "Channel One",
                                  "http://media.example.test/two.ts",
                                  "",
                                  {"src-1", "src-2"},
                                  {"http://media.example.test/two.ts"}},
                      ResolveCase{"NoElements", "Unknown", std::nullopt, kErrorNoAddress, {}, {}},
                      ResolveCase{"Unreachable",
                                  "http://dead.test/a.ts",
                                  std::nullopt,
                                  kErrorUnreachable,
                                  {},
                                  {"http://dead.test/a.ts"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ApiClientTest, APlaylistCodeIsPostedWithItsAddressAndAnsweredWithTheServicesText)
{
    struct Case {
        const char* name;
        std::string code;
        std::optional<std::string> text;
        const char* errorCode;
        int status;
    };
    const Case cases[] = {
        {"Known", fake::FakeApiServer::kKnownCode, "paired with http://lists.test/a.m3u", "", 200},
        {"Unknown", "13579", std::nullopt, "unknown_code", 404},
    };
    for (const auto& c : cases) {
        server.ClearRequests();
        const auto result =
            SyncWait(client->SubmitCodeAsync("http://lists.test/a.m3u", c.code, {}));
        EXPECT_EQ(result.StatusCode, c.status) << c.name;
        EXPECT_EQ(result.Data ? std::optional(result.Data->Name) : std::nullopt, c.text) << c.name;
        EXPECT_EQ(result.Error ? result.Error->Code : std::string(), c.errorCode) << c.name;
        const auto requests = server.RequestsTo(Api("/playlist-codes"));
        ASSERT_EQ(requests.size(), 1u) << c.name;
        EXPECT_EQ(requests[0].Method, "POST") << c.name;
        EXPECT_EQ(nlohmann::json::parse(requests[0].Body),
                  (nlohmann::json{{"address", "http://lists.test/a.m3u"}, {"code", c.code}}))
            << c.name;
    }
}

TEST_F(ApiClientTest, CheckOfAnEmptyAddressNeverCallsTheChecker)
{
    const auto result = SyncWait(client->CheckAddressAsync("News", "", {}));
    EXPECT_FALSE(result.Data);
    EXPECT_EQ(result.Error->Code, kErrorNoAddress);
    EXPECT_NE(result.Error->Message.find("News"), std::string::npos);
    EXPECT_TRUE(services->checked.empty());
    const auto ok = SyncWait(client->CheckAddressAsync("News", "http://h.test/n.ts", {}));
    EXPECT_EQ(ok.StatusCode, 200);
    EXPECT_EQ(ok.Data, "http://h.test/n.ts");
}

} // namespace
} // namespace tavlo::net

namespace tavlo::net {
namespace {

TEST_F(ApiClientTest, LogsCarryNoCredentials)
{
    SyncWait(
        client->ResolveAddressAsync("http://alice:hunter2@dead.test/live/alice/hunter2/1.ts", {}));
    SyncWait(
        client->ResolveAddressAsync("http://h.test/get.php?username=alice&password=hunter2", {}));
    SyncWait(client->SubmitCodeAsync("http://h.test/a.m3u", "hunter2", {}));
    ASSERT_FALSE(loggers->Lines().empty());
    for (const auto& line : loggers->Lines())
        EXPECT_EQ(line.message.find("hunter2"), std::string::npos) << line.message;
}

} // namespace
} // namespace tavlo::net
