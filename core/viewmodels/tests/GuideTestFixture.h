#pragma once

#include "ChannelItemFakes.h"

#include "core/app/GuideLayoutMetrics.h"
#include "core/app/jobs/DownloadServices.h"
#include "core/data/DataService.h"
#include "core/data/DownloadDataService.h"
#include "core/data/Entities.h"
#include "core/data/LocalDatabase.h"
#include "core/data/LocalDatabaseOptions.h"
#include "core/data/LocalStore2.h"
#include "core/data/LocalStore3.h"
#include "core/data/LocalStore5.h"
#include "core/data/Mapper.h"
#include "core/data/ProgrammeDataService.h"
#include "core/data/ProgrammeStore.h"
#include "core/models/ChannelModelFields.h"
#include "core/viewmodels/items/ChannelItemViewModel.h"
#include "core/viewmodels/lists/ListServices.h"
#include "core/viewmodels/screens/ProgrammeActions.h"
#include "core/viewmodels/screens/RecordingServices.h"
#include "core/viewmodels/stores/GuideStoreServices.h"
#include "platform/async/MainThread.h"
#include "platform/async/SyncWait.h"
#include "platform/base/Messenger.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "platform/di/ServiceCollection.h"
#include "platform/mvvm/NavigationService.h"
#include "platform/mvvm/RecordingDialogService.h"
#include "platform/mvvm/TestPresenter.h"
#include "testing/ScopedTimeZone.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>

namespace tavlo::viewmodels::testing {

// An XMLTV guide: for each channel `count` programmes of `length` back to back from `from`,
// titled "<channel> <n>" and described "About <n>".
inline std::string XmlTvGuide(base::DateTime from, const std::vector<std::string>& channels,
                              int count, base::TimeSpan length)
{
    // "20260310120000 +0000"
    auto time = [](base::DateTime at) {
        std::string digits;
        for (const char c : at.ToIsoString().substr(0, 19))
            if (c >= '0' && c <= '9')
                digits += c;
        return digits + " +0000";
    };
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv>\n";
    for (const auto& channel : channels)
        xml += "<channel id=\"" + channel + "\"><display-name>" + channel +
               "</display-name></channel>\n";
    for (const auto& channel : channels)
        for (int n = 0; n < count; ++n) {
            const auto start = from + base::TimeSpan(length.Ticks() * n);
            xml += "<programme start=\"" + time(start) + "\" stop=\"" + time(start + length) +
                   "\" channel=\"" + channel + "\"><title>" + channel + " " + std::to_string(n) +
                   "</title><desc>About " + std::to_string(n) + "</desc></programme>\n";
        }
    return xml + "</tv>\n";
}

class FolderSource : public data::DatabaseFolderSource {
public:
    explicit FolderSource(std::filesystem::path folder) : folder_(std::move(folder)) {}
    std::filesystem::path DatabaseFolder() const override { return folder_; }
    std::filesystem::path folder_;
};

// Answers each key with a number of programmes later today; can fail or answer nothing.
class FakeGuideFetcher : public IGuideFetcher {
public:
    struct Request {
        std::vector<std::string> Keys;
        base::DateTime From;
        base::DateTime To;
    };
    async::Task<std::optional<GuideFetchResponse>>
    FetchGuideAsync(std::vector<std::string> keys, base::DateTime from, base::DateTime to,
                    async::CancellationToken) override
    {
        const auto index = Requests.size();
        Requests.push_back({keys, from, to});
        if (Fail)
            throw std::runtime_error("no answer from http://user:hunter2@127.0.0.1:9/guide");
        if (EmptyRequests.count(index))
            co_return std::nullopt;
        GuideFetchResponse response;
        response.Programmes.emplace();
        for (const auto& key : keys)
            for (int n = 0; n < ProgrammesPerKey; ++n) {
                models::ProgrammeModel programme;
                programme.Text1 = key;
                programme.Text2 = "Fetched " + std::to_string(n);
                programme.Start = from + base::TimeSpan::FromHours(12 + n);
                programme.Stop = programme.Start + base::TimeSpan::FromHours(1);
                response.Programmes->push_back(programme);
            }
        co_return response;
    }

    std::vector<Request> Requests;
    std::set<std::size_t> EmptyRequests;
    int ProgrammesPerKey = 0;
    bool Fail = false;
};

// Forwards to the real channel source unless told to fail.
class SwitchableChannelSource : public IGuideChannelSource {
public:
    explicit SwitchableChannelSource(std::shared_ptr<IGuideChannelSource> inner)
        : inner_(std::move(inner))
    {}
    async::Task<std::optional<std::vector<models::ChannelModel>>>
    GetChannelsAsync(base::Guid groupId, async::CancellationToken token) override
    {
        if (Fail)
            throw std::runtime_error("channels unavailable");
        if (AnswerNone)
            co_return std::nullopt;
        auto inner = inner_;
        auto channels = co_await inner->GetChannelsAsync(groupId, token);
        co_return channels;
    }
    bool Fail = false;
    bool AnswerNone = false;

private:
    std::shared_ptr<IGuideChannelSource> inner_;
};

// Forwards to the real state rows and notes each status written.
class RecordingStateWriter : public IRefreshStateWriter {
public:
    explicit RecordingStateWriter(std::shared_ptr<IRefreshStateWriter> inner)
        : inner_(std::move(inner))
    {}
    async::Task<models::ServiceRecordA>
    SaveAsync(models::ServiceRecordA record, async::CancellationToken token, bool flag) override
    {
        Statuses.push_back(record.Integer1);
        auto inner = inner_;
        auto stored = co_await inner->SaveAsync(std::move(record), token, flag);
        co_return stored;
    }
    std::vector<std::int32_t> Statuses;

private:
    std::shared_ptr<IRefreshStateWriter> inner_;
};

class FakeOpenService : public IOpenService {
public:
    async::Task<void> OpenAsync(OpenRequest request, async::CancellationToken) override
    {
        Requests.push_back(std::move(request));
        co_return;
    }
    std::vector<OpenRequest> Requests;
};

class FakeActionPresenter : public IProgrammeActionPresenter {
public:
    async::Task<void> ShowProgrammeActions(ProgrammeActions actions) override
    {
        Shown.push_back(std::move(actions));
        co_return;
    }
    std::vector<ProgrammeActions> Shown;
};

// The recording services around the stored downloads: a fixed folder, transfers noted.
class FakeRecordings : public IRecordingFolderProvider,
                       public IFileSuffixProvider,
                       public IRecordingScheduler {
public:
    async::Task<std::string> GetRecordingFolderAsync() override { co_return "/recordings"; }
    std::string GetFileSuffix(std::string) override { return ".ts"; }
    async::Task<void> ScheduleAsync(std::string address, std::string, std::string, base::DateTime,
                                    base::DateTime,
                                    std::shared_ptr<models::EventSourceRecord>) override
    {
        Scheduled.push_back(std::move(address));
        co_return;
    }
    bool Cancel(std::string address) override
    {
        Cancelled.push_back(std::move(address));
        return true;
    }
    std::vector<std::string> Scheduled;
    std::vector<std::string> Cancelled;
};

// A real database in a temporary folder, the guide's stores over it, Berlin time and a clock
// standing still on a summer morning.
class GuideTest : public ::testing::Test {
protected:
    using StateWriter = GuideStoreServices::StateWriter;

    inline static const base::Guid kGroup =
        base::Guid::Parse("0190a000-0000-7000-8000-000000000001");
    inline static const base::Guid kOtherGroup =
        base::Guid::Parse("0190a000-0000-7000-8000-000000000002");

    GuideTest()
    {
        auto database = database_;
        auto mapper = mapper_;
        channelStore_ = std::make_shared<data::LocalStore3>(database, mapper);
        programmeStore_ =
            std::make_shared<data::ProgrammeStore>(database, options_, mapper, clock_);
        programmeWriter_ = std::make_shared<data::ProgrammeDataService>(database, options_, mapper,
                                                                        loggers_, messages_);
        guide_ = std::make_shared<GuideStoreServices>(
            channelStore_, programmeStore_, programmeWriter_,
            std::make_shared<data::LocalStore2>(database, mapper),
            std::make_shared<StateWriter>(database, options_, mapper, loggers_, messages_));
        channels_ = std::make_shared<SwitchableChannelSource>(guide_);
        downloads_ = std::make_shared<app::StoredDownloads>(
            std::make_shared<data::LocalStore5>(database, mapper),
            std::make_shared<data::DownloadDataService>(database, options_, mapper, loggers_,
                                                        messages_));
        states_ = std::make_shared<RecordingStateWriter>(guide_);
        di::ServiceCollection services;
        RegisterChannelItems(services, guide_);
        provider_ = services.Build();
        navigation_ = std::make_shared<mvvm::NavigationService>(*provider_, testPresenter_);
    }

    // Lets reloads that a test's store changes started finish while the services they use
    // still exist.
    void TearDown() override
    {
        while (async::MainThread::Instance().RunOneFor(std::chrono::milliseconds(100)) > 0) {
        }
    }

    static std::string GuideKeyOf(int index) { return "guide." + std::to_string(index); }
    static std::string AddressOf(int index)
    {
        return "http://127.0.0.1:9/live/" + std::to_string(index) + ".ts";
    }
    static double PointsPerMinute() { return app::GuideLayoutMetrics::PointsPerMinute(); }

    base::DateTime Midnight() const { return clock_->UtcNow().LocalMidnightUtc(); }

    // Live channels of `group` with programmes of `length` (an hour unless given) back to back
    // from today's local midnight on.
    void SeedChannels(base::Guid group, int count, int programmesPerChannel,
                      base::TimeSpan length = base::TimeSpan::FromHours(1))
    {
        auto& db = database_->GetConnection();
        auto seed = [&] {
            for (int n = 0; n < count; ++n) {
                const int index = next_++;
                data::ChannelEntity channel;
                channel.Id = base::Guid::NewSequential();
                channel.Name = "Channel " + std::to_string(index);
                channel.Text3 = AddressOf(index);
                channel.Text4 = GuideKeyOf(index);
                channel.OwnerKey = group;
                channel.Position = index;
                channel.IsAvailable = true;
                db.Insert(channel);
                for (int p = 0; p < programmesPerChannel; ++p) {
                    data::ProgrammeEntity programme;
                    programme.Id = base::Guid::NewSequential();
                    programme.Text1 = GuideKeyOf(index);
                    programme.Text2 = "Programme " + std::to_string(p);
                    programme.Start = Midnight() + base::TimeSpan(length.Ticks() * p);
                    programme.Stop = programme.Start + length;
                    db.Insert(programme);
                }
            }
        };
        db.RunInTransaction(seed);
    }

    template <typename T> T Wait(async::Task<T> task) { return async::SyncWait(std::move(task)); }
    void Wait(async::Task<void> task) { async::SyncWait(std::move(task)); }

    tavlo::testing::ScopedTimeZone zone_{"Europe/Berlin"};
    tavlo::testing::TempDir dir_;
    std::shared_ptr<data::LocalDatabaseOptions> options_ =
        std::make_shared<data::LocalDatabaseOptions>(std::make_shared<FolderSource>(dir_.Path()));
    std::shared_ptr<base::RecordingLoggerFactory> loggers_ =
        std::make_shared<base::RecordingLoggerFactory>();
    std::shared_ptr<base::ManualClock> clock_ = std::make_shared<base::ManualClock>(
        base::DateTime(2026, 6, 10, 10, 30, 0, base::DateTimeKind::Utc));
    std::shared_ptr<data::Mapper> mapper_ = std::make_shared<data::Mapper>(clock_);
    std::shared_ptr<base::Messenger> messages_ = std::make_shared<base::Messenger>();
    std::shared_ptr<data::LocalDatabase> database_ =
        std::make_shared<data::LocalDatabase>(options_, loggers_);
    std::shared_ptr<data::LocalStore3> channelStore_;
    std::shared_ptr<data::ProgrammeStore> programmeStore_;
    std::shared_ptr<data::ProgrammeDataService> programmeWriter_;
    std::shared_ptr<GuideStoreServices> guide_;
    std::shared_ptr<SwitchableChannelSource> channels_;
    std::shared_ptr<app::StoredDownloads> downloads_;
    std::shared_ptr<RecordingStateWriter> states_;
    std::shared_ptr<FakeGuideFetcher> fetcher_ = std::make_shared<FakeGuideFetcher>();
    std::shared_ptr<FakeOpenService> opener_ = std::make_shared<FakeOpenService>();
    std::shared_ptr<FakeActionPresenter> presenter_ = std::make_shared<FakeActionPresenter>();
    std::shared_ptr<FakeRecordings> recordings_ = std::make_shared<FakeRecordings>();
    std::shared_ptr<mvvm::RecordingDialogService> dialogs_ =
        std::make_shared<mvvm::RecordingDialogService>();
    std::shared_ptr<mvvm::TestPresenter> testPresenter_ = std::make_shared<mvvm::TestPresenter>();
    std::shared_ptr<di::ServiceProvider> provider_;
    std::shared_ptr<mvvm::NavigationService> navigation_;
    int next_ = 0;
};

} // namespace tavlo::viewmodels::testing
