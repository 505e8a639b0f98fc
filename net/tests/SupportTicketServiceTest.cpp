#include "net/SupportTicketService.h"

#include "net/EncodingHelpers.h"
#include "net/tests/LoopbackServer.h"
#include "platform/async/SyncWait.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace tavlo::net {
namespace {

constexpr const char* kSecret = "desk-secret-token";

class Settings : public DeskSettings {
public:
    explicit Settings(std::string address) : address_(std::move(address)) {}
    std::string DeskAddress() const override { return address_; }
    std::string AccountName() const override { return "support@tavlo.example"; }
    std::string AccountSecret() const override { return kSecret; }
    std::string DeskIdentifier() const override { return "7"; }
    std::string RequestTypeIdentifier() const override { return "42"; }
    std::string DefaultReporter() const override { return "reporter@tavlo.example"; }

private:
    std::string address_;
};

class Folders : public TicketFolderProvider {
public:
    explicit Folders(std::filesystem::path path) : path_(std::move(path)) {}
    std::filesystem::path WorkingFolder() const override { return path_; }

private:
    std::filesystem::path path_;
};

// Writes a small archive into the working folder, or fails as told.
class Archiver : public TicketArchiver {
public:
    explicit Archiver(std::filesystem::path folder) : folder_(std::move(folder)) {}
    std::optional<std::filesystem::path> ZipLogFolder(const std::string& name) override
    {
        names.push_back(name);
        if (fail)
            return std::nullopt;
        std::filesystem::create_directories(folder_);
        std::ofstream(folder_ / name) << "PK zipped logs";
        return folder_ / name;
    }
    bool fail = false;
    std::vector<std::string> names;

private:
    std::filesystem::path folder_;
};

class Diagnostics : public DiagnosticsSource {
public:
    async::Task<std::string> GetDiagnosticsAsync(async::CancellationToken) override
    {
        co_return "Playlist: http://user:hunter2@iptv.example/get.php?username=user&password="
                  "hunter2\nSystem: Linux\n";
    }
};

class SupportTicketServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        desk.Post("/api/requests", [this](auto&, auto& res) {
            res.status = createStatus;
            res.set_content(createAnswer, "application/json");
        });
        desk.Post("/api/desks/7/attachments", [](const httplib::Request& req, auto& res) {
            nlohmann::json answer = {{"temporaryAttachments", nlohmann::json::array()}};
            for (std::size_t i = 0; i < req.files.size(); ++i)
                answer["temporaryAttachments"].push_back({{"id", "tmp-" + std::to_string(i)}});
            res.set_content(answer.dump(), "application/json");
        });
        desk.Post(R"(/api/requests/([^/]+)/attachments)",
                  [](auto&, auto& res) { res.set_content("{}", "application/json"); });
        desk.Start();
    }

    SupportTicketService Service(std::string address)
    {
        return SupportTicketService(std::make_shared<Settings>(std::move(address)),
                                    std::make_shared<Folders>(work), archiver,
                                    std::make_shared<Diagnostics>(), logs.CreateLogger("support"));
    }
    std::optional<std::string> Create(std::optional<std::string> reporter = std::nullopt)
    {
        auto service = Service(desk.Address());
        return async::SyncWait(
            service.CreateTicketAsync("Playback stalls", "After ten minutes", reporter, {}));
    }

    tavlo::testing::TempDir dir;
    std::filesystem::path work = dir / "work";
    std::shared_ptr<Archiver> archiver = std::make_shared<Archiver>(work);
    testing::LoopbackServer desk;
    base::RecordingLoggerFactory logs;
    int createStatus = 201;
    std::string createAnswer = R"({"key":"DESK-12"})";
};

TEST_F(SupportTicketServiceTest, CreatesTheRequestAndAttachesLogsAndDiagnostics)
{
    EXPECT_EQ(Create(), "DESK-12");
    EXPECT_EQ(archiver->names, std::vector<std::string>{SupportTicketService::kArchiveFileName});

    const auto requests = desk.Requests();
    ASSERT_EQ(requests.size(), 3u);
    const auto basic =
        "Basic " + EncodingHelpers::ToBase64(std::string("support@tavlo.example:") + kSecret);
    for (const auto& request : requests)
        EXPECT_EQ(request.Authorization, basic) << request.Path;

    const auto created = nlohmann::json::parse(requests[0].Body);
    EXPECT_EQ(created["deskId"], "7");
    EXPECT_EQ(created["requestTypeId"], "42");
    EXPECT_EQ(created["fields"]["summary"], "Playback stalls");
    EXPECT_EQ(created["fields"]["description"], "After ten minutes");
    EXPECT_EQ(created["reporter"], "reporter@tavlo.example");

    ASSERT_EQ(requests[1].Files.size(), 2u);
    EXPECT_EQ(requests[1].Files[0].first, SupportTicketService::kArchiveFileName);
    EXPECT_EQ(requests[1].Files[1].first, SupportTicketService::kDiagnosticsFileName);
    const auto& diagnostics = requests[1].Files[1].second;
    EXPECT_NE(diagnostics.find("System: Linux"), std::string::npos);
    EXPECT_EQ(diagnostics.find("hunter2"), std::string::npos) << diagnostics;

    EXPECT_EQ(requests[2].Path, "/api/requests/DESK-12/attachments");
    const auto attached = nlohmann::json::parse(requests[2].Body);
    EXPECT_EQ(attached["temporaryAttachmentIds"], nlohmann::json({"tmp-0", "tmp-1"}));
    EXPECT_FALSE(attached.contains("public"));
    EXPECT_FALSE(attached.contains("comment"));
    EXPECT_FALSE(logs.Contains(kSecret));
}

TEST_F(SupportTicketServiceTest, GivenReporterAndMissingArchive)
{
    archiver->fail = true;
    EXPECT_EQ(Create("someone@example.org"), "DESK-12");
    const auto requests = desk.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(requests[0].Body)["reporter"], "someone@example.org");
    ASSERT_EQ(requests[1].Files.size(), 1u);
    EXPECT_EQ(requests[1].Files[0].first, SupportTicketService::kDiagnosticsFileName);
}

TEST_F(SupportTicketServiceTest, RequestWithoutAKeyAttachesNothing)
{
    for (const auto& answer : {std::string("{}"), std::string(R"({"key":""})")}) {
        createAnswer = answer;
        EXPECT_FALSE(Create().has_value()) << answer;
    }
    EXPECT_EQ(desk.Requests().size(), 2u);
    EXPECT_TRUE(logs.Contains("without a key"));
}

TEST_F(SupportTicketServiceTest, DeskFailuresReachTheCallerWithoutCredentials)
{
    createStatus = 401;
    try {
        Create();
        FAIL() << "expected a refusal";
    } catch (const ServiceDeskError& error) {
        EXPECT_NE(std::string(error.what()).find("401"), std::string::npos);
        EXPECT_EQ(std::string(error.what()).find(kSecret), std::string::npos);
    }
    // Without a desk nothing is zipped or written before the refusal.
    const auto zipped = archiver->names.size();
    auto unconfigured = Service("");
    EXPECT_THROW(async::SyncWait(unconfigured.CreateTicketAsync("a", "b", std::nullopt, {})),
                 ServiceDeskError);
    EXPECT_EQ(archiver->names.size(), zipped);
    EXPECT_FALSE(logs.Contains(kSecret));
}

} // namespace
} // namespace tavlo::net
