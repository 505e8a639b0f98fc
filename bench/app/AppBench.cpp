// The playlist work end to end: a generated attribute playlist served from 127.0.0.1 is
// downloaded, detected, parsed, mapped and stored by the coordinator, stage by stage and as a
// whole, each in its own process (its own peak memory), against three floors measured in the
// same run: the bare download into memory, the bare parse, and bare SQLite inserts of as many
// rows. Prints times, peak memory and the ratio of the whole to the sum of the floors.
//
//   tavlo_bench_app [--entries N] [--dir D]

#include "bench/ingest/InputGenerator.h"
#include "bench/ingest/Measurement.h"
#include "core/app/CoreServiceRegistration.h"
#include "core/app/playlists/AppCoordinator.h"
#include "core/ingest/AttributePlaylistParser.h"
#include "net/HttpClient.h"
#include "platform/async/SyncWait.h"
#include "platform/mvvm/RecordingDialogService.h"

#include <fmt/format.h>
#include <httplib.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <istream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace tavlo;
using tavlo::bench::Measurement;

namespace {

constexpr int kRuns = 3;

struct Options {
    std::int64_t entries = 200000;
    fs::path dir;
};

Options ReadOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--entries")
            options.entries = std::stoll(value);
        else if (name == "--dir")
            options.dir = value;
        else
            throw std::invalid_argument("unknown option " + name);
    }
    if (options.dir.empty()) {
        std::string pattern = (fs::temp_directory_path() / "tavlo-app-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder from " + pattern);
        options.dir = pattern;
    }
    return options;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Serves the playlist file from 127.0.0.1 on a port of its own; started inside each child.
class Server {
public:
    explicit Server(const fs::path& file) : body_(ReadFile(file))
    {
        server_.Get("/list.m3u", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(body_, "audio/x-mpegurl");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::yield();
        body_.shrink_to_fit();
    }
    ~Server()
    {
        server_.stop();
        thread_.join();
    }
    std::string Address() const
    {
        return "http://127.0.0.1:" + std::to_string(port_) + "/list.m3u";
    }

private:
    std::string body_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

class NullLogger : public base::ILogger {
public:
    bool IsEnabled(base::LogLevel level) const override { return level >= base::LogLevel::Warning; }
    void Write(base::LogLevel, std::string_view message) override
    {
        fmt::print(stderr, "{}\n", message);
    }
};
class NullLoggers : public base::ILoggerFactory {
public:
    std::shared_ptr<base::ILogger> CreateLogger(std::string_view) override
    {
        return std::make_shared<NullLogger>();
    }
};
class CountingSink : public models::INotificationSink {
public:
    async::Task<void> ShowAsync(models::NotificationMessage message,
                                async::CancellationToken) override
    {
        Last = message.Body;
        co_return;
    }
    std::string Last;
};

// The core's services as the application registers them, over a database in `dataDir`.
std::shared_ptr<di::ServiceProvider> BuildServices(const fs::path& dataDir)
{
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    setenv("XDG_DATA_HOME", dataDir.c_str(), 1);
    di::ServiceCollection services;
    services.AddInstance<base::ILoggerFactory>(std::make_shared<NullLoggers>());
    services.AddInstance<base::IClock>(std::make_shared<base::SystemClock>());
    services.AddInstance<models::INotificationSink>(std::make_shared<CountingSink>());
    services.AddInstance<mvvm::IDialogService>(std::make_shared<mvvm::RecordingDialogService>());
    app::CoreServiceRegistration::AddCoreServices(services);
    return services.Build();
}

models::ServiceRecordK NewPlaylist(di::ServiceProvider& services, const std::string& address)
{
    models::ServiceRecordK record;
    record.Text1 = "Bench";
    record.Text3 = address;
    return async::SyncWait(services.Resolve<app::PlaylistRepository>()->SaveAsync(record, {}));
}

std::int64_t BareInsert(const fs::path& file, const std::vector<ingest::ParsedGroup>& groups)
{
    fs::remove(file);
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                 "CREATE TABLE Items (Id TEXT PRIMARY KEY, Name TEXT, Title TEXT, Address TEXT,"
                 " Tag TEXT, Logo TEXT, Owner TEXT, Position INTEGER); BEGIN;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Items VALUES (?, ?, ?, ?, ?, ?, ?, ?)", -1, &insert,
                       nullptr);
    const std::string owner = base::Guid::NewGuid().ToString();
    std::int64_t count = 0;
    auto bind = [&](int index, const std::optional<std::string>& text) {
        if (text)
            sqlite3_bind_text(insert, index, text->data(), int(text->size()), SQLITE_STATIC);
        else
            sqlite3_bind_null(insert, index);
    };
    for (const auto& group : groups) {
        for (const auto& channel : group.Channels) {
            const auto key = base::Guid::NewSequential().ToString();
            sqlite3_bind_text(insert, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
            bind(2, channel.Name);
            bind(3, channel.DisplayName);
            bind(4, channel.Url);
            bind(5, channel.Tag);
            bind(6, channel.Extra);
            sqlite3_bind_text(insert, 7, owner.data(), int(owner.size()), SQLITE_STATIC);
            sqlite3_bind_int64(insert, 8, count);
            sqlite3_step(insert);
            sqlite3_reset(insert);
            ++count;
        }
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return count;
}

std::vector<ingest::ParsedGroup> ParseFile(const fs::path& file)
{
    const std::string text = ReadFile(file);
    std::istringstream stream(text);
    return ingest::AttributePlaylistParser().Parse(stream);
}

void Print(const char* name, const Measurement& m)
{
    if (!m.Error.empty()) {
        fmt::print("{:<34} failed: {}\n", name, m.Error);
        return;
    }
    fmt::print("{:<34} {:>8.3f} s wall {:>8.3f} s cpu {:>8.1f} MiB peak {:>9} rows\n", name,
               m.Seconds, m.CpuSeconds, m.PeakMiB, m.Count);
}

} // namespace

int main(int argc, char** argv)
{
    const auto options = ReadOptions(argc, argv);
    const fs::path playlist = options.dir / "playlist.m3u";
    bench::WritePlaylist(playlist, bench::PlaylistKind::Attribute, options.entries);
    fmt::print("{} entries, {:.1f} MiB attribute playlist, folder {}\n", options.entries,
               double(fs::file_size(playlist)) / (1024.0 * 1024.0), options.dir.string());

    std::shared_ptr<Server> server;
    auto serve = [&] { server = std::make_shared<Server>(playlist); };

    const auto download = bench::Best(kRuns, [&] {
        return bench::MeasureInChild(
            [&] {
                net::HttpClient client;
                client.SetTimeout(base::TimeSpan());
                net::HttpRequestMessage request;
                request.Address = server->Address();
                auto response = async::SyncWait(client.SendAsync(request, {}));
                bench::StopClock();
                return std::int64_t(response.Body.size());
            },
            serve);
    });
    const auto parse = bench::Best(kRuns, [&] {
        return bench::MeasureInChild([&] {
            const auto groups = ParseFile(playlist);
            bench::StopClock();
            std::int64_t count = 0;
            for (const auto& group : groups)
                count += std::int64_t(group.Channels.size());
            return count;
        });
    });
    std::vector<ingest::ParsedGroup> parsed;
    const auto insert = bench::Best(kRuns, [&] {
        return bench::MeasureInChild([&] { return BareInsert(options.dir / "bare.db", parsed); },
                                     [&] { parsed = ParseFile(playlist); });
    });

    std::shared_ptr<di::ServiceProvider> services;
    const auto stageDownload = bench::Best(kRuns, [&] {
        return bench::MeasureInChild(
            [&] {
                auto source = services->Resolve<app::HttpPlaylistSource>();
                auto pipe = std::make_shared<app::PlaylistBytePipe>(app::kMaxPlaylistBytes);
                std::int64_t bytes = 0;
                // Drained as the parser would drain it, without parsing.
                std::thread drain([&] {
                    std::istream stream(pipe.get());
                    char chunk[64 * 1024];
                    while (stream.read(chunk, sizeof chunk) || stream.gcount() > 0)
                        bytes += stream.gcount();
                    pipe->StopReading();
                });
                async::SyncWait(source->StreamAsync(server->Address(), "", "",
                                                    app::kMaxPlaylistBytes, pipe, {}));
                drain.join();
                bench::StopClock();
                return bytes;
            },
            [&] {
                serve();
                services = BuildServices(options.dir / "data");
            });
    });
    std::shared_ptr<const std::string> text;
    const auto stageRead = bench::Best(kRuns, [&] {
        return bench::MeasureInChild(
            [&] {
                auto reader = services->Resolve<app::PlaylistContentReader>();
                auto reading = async::SyncWait(reader->ReadAsync(text));
                bench::StopClock();
                return std::int64_t(reading.EntryCount);
            },
            [&] {
                services = BuildServices(options.dir / "data");
                text = std::make_shared<const std::string>(ReadFile(playlist));
            });
    });
    models::ServiceRecordK stored;
    std::vector<app::PlaylistGroup> content;
    const auto stageStore = bench::Best(kRuns, [&] {
        return bench::MeasureInChild(
            [&] {
                for (auto& group : content) {
                    group.Id = base::Guid::NewSequential();
                    group.PlaylistId = stored.Id;
                    for (auto& entry : *group.Entries) {
                        entry.Id = base::Guid::NewSequential();
                        entry.OwnerKey = stored.Id;
                    }
                }
                auto repository = services->Resolve<app::PlaylistRepository>();
                async::SyncWait(repository->ReplaceContentAsync(stored, std::move(content), {}));
                bench::StopClock();
                return std::int64_t(0);
            },
            [&] {
                services = BuildServices(options.dir / "data");
                auto reader = services->Resolve<app::PlaylistContentReader>();
                auto data = std::make_shared<const std::string>(ReadFile(playlist));
                stored = NewPlaylist(*services, "http://127.0.0.1/none");
                content = async::SyncWait(reader->ReadAsync(data)).Groups;
            });
    });
    // The whole add of a playlist from its address; the count of entries stored.
    auto update = [&](const std::string& address) {
        auto coordinator = services->Resolve<app::AppCoordinator>();
        auto record = NewPlaylist(*services, address);
        async::SyncWait(coordinator->AddOrReloadAsync(record, {}));
        bench::StopClock();
        auto entries = async::SyncWait(
            services->Resolve<app::PlaylistRepository>()->GetEntriesAsync(*record.Id, {}));
        const auto state = services->Resolve<app::PlaylistRepository>()->GetState(*record.Id);
        if (state != app::PlaylistState::Ready)
            throw std::runtime_error("the playlist did not end ready");
        return std::int64_t(entries.size());
    };
    const auto whole = bench::Best(kRuns, [&] {
        return bench::MeasureInChild([&] { return update(server->Address()); },
                                     [&] {
                                         serve();
                                         services = BuildServices(options.dir / "data");
                                     });
    });
    // A local file is parsed as it is read, without the whole body in memory.
    const auto wholeLocal = bench::Best(kRuns, [&] {
        return bench::MeasureInChild([&] { return update(playlist.string()); },
                                     [&] { services = BuildServices(options.dir / "data"); });
    });

    fmt::print("\nFloors\n");
    Print("bare download (HttpClient)", download);
    Print("bare parse (AttributePlaylistParser)", parse);
    Print("bare insert (sqlite3, one transaction)", insert);
    fmt::print("\nStages of the playlist work\n");
    Print("download (HttpPlaylistSource)", stageDownload);
    Print("detect + parse + map", stageRead);
    Print("store (one transaction swap)", stageStore);
    Print("whole update (AddOrReloadAsync)", whole);
    Print("whole update from the local file", wholeLocal);
    const double floors = download.Seconds + parse.Seconds + insert.Seconds;
    const double floorsCpu = download.CpuSeconds + parse.CpuSeconds + insert.CpuSeconds;
    fmt::print("\nwhole / sum of floors: {:.2f}x wall ({:.3f} s / {:.3f} s), {:.2f}x cpu\n",
               whole.Seconds / floors, whole.Seconds, floors, whole.CpuSeconds / floorsCpu);
    fs::remove_all(options.dir);
    return 0;
}
