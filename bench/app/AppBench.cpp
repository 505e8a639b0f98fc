// The playlist work end to end: a generated attribute playlist served from 127.0.0.1 is
// downloaded, detected, parsed, mapped and stored by the coordinator, stage by stage and as a
// whole, each in its own process (its own peak memory), against floors measured in the same run:
// the curl command line downloading the same address to /dev/null, a bare prepared insert of as
// many rows into a table without a key index, the bare download into memory and the bare parse.
// The server runs in a process of its own, so no peak counts its copy of the file. Prints times,
// peak memory and the ratio of the whole to the sum of the floors; then the whole update of a
// 1,000,000-entry playlist (time and peak), and the import of a generated programme guide of
// M MiB (77 by default) from the same server into the programme table (time and peak), against
// curl downloading it.
//
//   tavlo_bench_app [--entries N] [--big-entries N] [--guide-mb M] [--runs N] [--dir D]

#include "bench/ingest/InputGenerator.h"
#include "bench/ingest/Measurement.h"
#include "core/app/CoreServiceRegistration.h"
#include "core/app/guide/GuideImporter.h"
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
#include <stdexcept>
#include <thread>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace tavlo;
using tavlo::bench::Measurement;

namespace {

// What the command line can change. The defaults stand for an argument that is left out, and a
// size of 0 skips its whole case in main, including the generation of its file.
struct Options {
    std::int64_t entries = 200000;
    // 0 leaves the large case out.
    std::int64_t bigEntries = 1000000;
    // 0 leaves the guide out.
    std::int64_t guideMiB = 77;
    int runs = 3;
    // Empty until ReadOptions has run, which then fills in a fresh temporary folder. The generated
    // inputs, the bare databases and the services' data folder all go under it.
    fs::path dir;
};

Options ReadOptions(int argc, char** argv)
{
    Options options;
    // Arguments are taken as pairs of name and value, so the step is 2 and the loop stops when no
    // value can follow. With `--runs 5 --entries 1000`, i is 1 and then 3. An unknown name throws,
    // so a misspelt option cannot pass for a default.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--entries")
            options.entries = std::stoll(value);
        else if (name == "--big-entries")
            options.bigEntries = std::stoll(value);
        else if (name == "--guide-mb")
            options.guideMiB = std::stoll(value);
        else if (name == "--runs")
            options.runs = std::stoi(value);
        else if (name == "--dir")
            options.dir = value;
        else
            throw std::invalid_argument("unknown option " + name);
    }
    if (options.dir.empty()) {
        // mkdtemp replaces the six X's in place, so the string has to be writable, and afterwards
        // `pattern` itself holds the name of the folder that was created.
        std::string pattern = (fs::temp_directory_path() / "tavlo-app-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder from " + pattern);
        options.dir = pattern;
    }
    return options;
}

std::string ReadFile(const fs::path& path)
{
    // A file that cannot be opened gives an empty string here, not an exception. The stream buffer
    // is copied whole, byte for byte because of the binary mode.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Serves the files of a folder from 127.0.0.1 in a process of its own, read from the file in
// pieces as they are sent (no copy of a whole file in memory), until it is stopped.
class Server {
public:
    // Forks the server and learns its port through a pipe. The constructor returns once the child
    // has bound a port, so an Address made afterwards already has the right number.
    explicit Server(const fs::path& folder)
    {
        int ports[2];
        if (pipe(ports) != 0)
            throw std::runtime_error("no pipe for the server");
        // Empties the output buffer before the fork, so the child does not start with a copy of
        // text the parent has yet to print.
        std::fflush(stdout);
        child_ = fork();
        if (child_ == 0) {
            close(ports[0]);
            httplib::Server server;
            // The pattern takes one name of word characters ending in .m3u or .xml, such as
            // /big.m3u. A benchmark file with a hyphen or a subfolder in its name would not match
            // and could not be fetched. The first capture is the name without its leading slash.
            server.Get(R"(/(\w+\.(m3u|xml)))", [folder](const httplib::Request& req,
                                                        httplib::Response& res) {
                const auto path = folder / req.matches[1].str();
                // Looked up at each request, so files written after the server has started, such
                // as big.m3u and guide.xml, are served too.
                if (!fs::exists(path)) {
                    res.status = 404;
                    return;
                }
                // The provider below is called after this handler has returned, so it shares
                // ownership of the open file. A local stream would be gone by then.
                auto file = std::make_shared<std::ifstream>(path, std::ios::binary);
                res.set_content_provider(
                    fs::file_size(path), "audio/x-mpegurl",
                    [file](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                        // One buffer per serving thread, kept between calls. A call sends at most
                        // 256 KiB of the `length` still wanted, and the library asks again from
                        // the new offset: a file of 600 KiB goes out as 256, 256 and 88 KiB.
                        // Returning false when nothing was read ends the transfer instead of
                        // asking for the same offset again.
                        static thread_local std::vector<char> piece(256 * 1024);
                        file->seekg(std::streamoff(offset));
                        file->read(piece.data(), std::streamsize(std::min(length, piece.size())));
                        sink.write(piece.data(), std::size_t(file->gcount()));
                        return file->gcount() > 0;
                    });
            });
            // The system chooses a free port, so two benchmarks can run side by side. The number
            // is known once the bind is done and must be sent before listen_after_bind, which does
            // not return while the server runs.
            const int port = server.bind_to_any_port("127.0.0.1");
            if (write(ports[1], &port, sizeof port) != sizeof port)
                _exit(1);
            close(ports[1]);
            server.listen_after_bind();
            // The child leaves with _exit, not by returning, as otherwise it would go on into the
            // parent's main and run its destructors.
            _exit(0);
        }
        // The parent has to close its own write end before it reads. Otherwise a child that died
        // without sending a port would leave the read waiting for ever, since the pipe would still
        // have a writer.
        close(ports[1]);
        // This also catches a failed fork: no child holds the write end, the read returns 0 and
        // the constructor throws. The destructor then does not run, so kill is not called with the
        // -1 that fork returned.
        if (read(ports[0], &port_, sizeof port_) != sizeof port_)
            throw std::runtime_error("the server did not start");
        close(ports[0]);
    }
    ~Server()
    {
        // The server loop has no end of its own, so it is stopped by a signal. Waiting for the
        // child afterwards collects its exit status, so no zombie is left.
        kill(child_, SIGTERM);
        waitpid(child_, nullptr, 0);
    }
    std::string Address(const std::string& file) const
    {
        return "http://127.0.0.1:" + std::to_string(port_) + "/" + file;
    }

private:
    pid_t child_ = -1;
    int port_ = 0;
};

class NullLogger : public base::ILogger {
public:
    // Lets warnings and errors through and turns the rest away. They go to stderr, apart from the
    // results on stdout.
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
    // Starts from an empty folder, so what an earlier run stored cannot turn an add into a reload
    // or make the database larger. The variable is set before the services are registered and
    // built, as they take their data folder from it.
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

// Saves a playlist record with the address in Text3 and returns the record the repository gives
// back. Callers work with that result, whose Id the stored groups and entries refer to.
models::ServiceRecordK NewPlaylist(di::ServiceProvider& services, const std::string& address)
{
    models::ServiceRecordK record;
    record.Text1 = "Bench";
    record.Text3 = address;
    return async::SyncWait(services.Resolve<app::PlaylistRepository>()->SaveAsync(record, {}));
}

// With the search index, the names are also indexed in a trigram FTS5 index before the commit,
// in one statement: the least an import whose name search stays in step with its rows can cost.
enum class SearchIndex { Without, InStep };
// Inserts the parsed entries in one transaction through a single prepared statement and returns
// their number. The groups leave no rows of their own. Id is a plain column with no primary key,
// so no key index has to be kept up. The search index is an external content table: it stores the
// trigrams and reads the names from Items by rowid.
std::int64_t BareInsert(const fs::path& file, const std::vector<ingest::ParsedGroup>& groups,
                        SearchIndex searchIndex = SearchIndex::Without)
{
    fs::remove(file);
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                 "CREATE TABLE Items (Id TEXT, Name TEXT, Title TEXT, Address TEXT,"
                 " Tag TEXT, Logo TEXT, Owner TEXT, Position INTEGER); BEGIN;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Items VALUES (?, ?, ?, ?, ?, ?, ?, ?)", -1, &insert,
                       nullptr);
    const std::string owner = base::Guid::NewGuid().ToString();
    std::int64_t count = 0;
    // The texts are bound without a copy, which holds because they live in `groups`, and that
    // outlives the statement. An entry without a value gives NULL, not an empty text.
    auto bind = [&](int index, const std::optional<std::string>& text) {
        if (text)
            sqlite3_bind_text(insert, index, text->data(), int(text->size()), SQLITE_STATIC);
        else
            sqlite3_bind_null(insert, index);
    };
    for (const auto& group : groups) {
        for (const auto& channel : group.Channels) {
            const auto key = base::Guid::NewSequential().ToString();
            // This one is copied by SQLite: a binding stays in place after sqlite3_reset, while
            // `key` ends with its pass of the loop. The owner is declared outside the loops and
            // can be bound without a copy.
            sqlite3_bind_text(insert, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
            bind(2, channel.Name);
            bind(3, channel.DisplayName);
            bind(4, channel.Url);
            bind(5, channel.Tag);
            bind(6, channel.Extra);
            sqlite3_bind_text(insert, 7, owner.data(), int(owner.size()), SQLITE_STATIC);
            // The position runs on across the groups: two groups of three entries get 0 to 5, not
            // 0 to 2 twice. After the loops the same counter is the number of rows.
            sqlite3_bind_int64(insert, 8, count);
            sqlite3_step(insert);
            sqlite3_reset(insert);
            ++count;
        }
    }
    sqlite3_finalize(insert);
    // A failed index would make this floor look cheaper than it is.
    if (searchIndex == SearchIndex::InStep &&
        sqlite3_exec(db,
                     "CREATE VIRTUAL TABLE ItemsSearch USING fts5(Name, content='Items',"
                     " content_rowid='rowid', tokenize='trigram');"
                     "INSERT INTO ItemsSearch (rowid, Name) SELECT rowid, Name FROM Items;",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("the name index: ") + sqlite3_errmsg(db));
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return count;
}

// Holds the file's text and the stream's own copy of it while the groups are built, so the peak of
// the bare parse includes both besides the parsed result.
std::vector<ingest::ParsedGroup> ParseFile(const fs::path& file)
{
    const std::string text = ReadFile(file);
    std::istringstream stream(text);
    return ingest::AttributePlaylistParser().Parse(stream);
}

// One line per measurement, with fixed widths so the columns line up. A failed one prints its
// error and no figures, as they would mean nothing. The last column is whatever the measured
// function returned, so for the downloads the number under `rows` is a count of bytes.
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
    const int runs = options.runs;
    // The name has to fit the server's address pattern, and it is repeated in the Address call
    // below.
    const fs::path playlist = options.dir / "list.m3u";
    bench::WritePlaylist(playlist, bench::PlaylistKind::Attribute, options.entries);
    fmt::print("{} entries, {:.1f} MiB attribute playlist, folder {}\n", options.entries,
               double(fs::file_size(playlist)) / (1024.0 * 1024.0), options.dir.string());
    // Other work on the machine shifts the times, so the load is printed here and again at the end
    // for comparison. Where the file does not exist, the line is left out.
    if (std::FILE* load = std::fopen("/proc/loadavg", "r")) {
        char text[128] = {};
        if (std::fgets(text, sizeof text, load))
            fmt::print("load average at the start: {}", text);
        std::fclose(load);
    }
    // Started once the playlist is on disk and kept for all the cases below. It is declared in
    // main's own scope, so its destructor stops the child when main returns.
    const Server server(options.dir);
    const auto address = server.Address("list.m3u");

    const auto curl = bench::Best(runs, [&] {
        return bench::MeasureCommand({"curl", "-s", "-o", "/dev/null", address});
    });
    const auto download = bench::Best(runs, [&] {
        return bench::MeasureInChild([&] {
            net::HttpClient client;
            client.SetTimeout(base::TimeSpan());
            net::HttpRequestMessage request;
            request.Address = address;
            auto response = async::SyncWait(client.SendAsync(request, {}));
            // The clock is stopped while the response is still alive, which keeps freeing the body
            // out of the download time.
            bench::StopClock();
            return std::int64_t(response.Body.size());
        });
    });
    const auto parse = bench::Best(runs, [&] {
        return bench::MeasureInChild([&] {
            const auto groups = ParseFile(playlist);
            // Stopped before the entries are counted and the groups are freed, neither of which
            // belongs to parsing.
            bench::StopClock();
            std::int64_t count = 0;
            for (const auto& group : groups)
                count += std::int64_t(group.Channels.size());
            return count;
        });
    });
    // Shared by the two functions handed to MeasureInChild: the second fills it and the first
    // inserts from it. The parse therefore stays apart from the insert that is being measured.
    std::vector<ingest::ParsedGroup> parsed;
    const auto insert = bench::Best(runs, [&] {
        return bench::MeasureInChild([&] { return BareInsert(options.dir / "bare.db", parsed); },
                                     [&] { parsed = ParseFile(playlist); });
    });
    const auto indexedInsert = bench::Best(runs, [&] {
        return bench::MeasureInChild(
            [&] {
                return BareInsert(options.dir / "bare-indexed.db", parsed, SearchIndex::InStep);
            },
            [&] { parsed = ParseFile(playlist); });
    });

    // Null until the second function of a measurement has built it, so a measured function that
    // uses `services` needs such a setup function beside it.
    std::shared_ptr<di::ServiceProvider> services;
    const auto stageDownload = bench::Best(runs, [&] {
        return bench::MeasureInChild(
            [&] {
                auto source = services->Resolve<app::HttpPlaylistSource>();
                // The source writes the playlist into this pipe while the thread below reads from
                // it. SyncWait holds up the calling thread until the download is over, so the
                // reading has to happen on another one.
                auto pipe = std::make_shared<app::PlaylistBytePipe>(app::kMaxPlaylistBytes);
                std::int64_t bytes = 0;
                // Drained as the parser would drain it, without parsing.
                std::thread drain([&] {
                    std::istream stream(pipe.get());
                    char chunk[64 * 1024];
                    // The last read usually comes up short and puts the stream in a failed state
                    // although it delivered bytes, hence the second condition. A body of 150 KiB
                    // arrives as 64, 64 and 22 KiB, and the fourth read delivers nothing and ends
                    // the loop.
                    while (stream.read(chunk, sizeof chunk) || stream.gcount() > 0)
                        bytes += stream.gcount();
                    pipe->StopReading();
                });
                async::SyncWait(
                    source->StreamAsync(address, "", "", app::kMaxPlaylistBytes, pipe, {}));
                // The thread adds to `bytes`, so the total is final, and may be read here, once
                // the thread has been joined.
                drain.join();
                bench::StopClock();
                return bytes;
            },
            [&] { services = BuildServices(options.dir / "data"); });
    });
    // Read from disk by the setup function, so the stage below works on a text already in memory.
    std::shared_ptr<const std::string> text;
    const auto stageRead = bench::Best(runs, [&] {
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
    // The setup saves the playlist and parses its content into these two, and the measured
    // function then stores the content under that playlist.
    models::ServiceRecordK stored;
    std::vector<app::PlaylistGroup> content;
    const auto stageStore = bench::Best(runs, [&] {
        return bench::MeasureInChild(
            [&] {
                // Groups and entries get their keys here, inside the measured function, so making
                // them counts as part of the stage. Both point at the playlist: an entry's
                // OwnerKey is the playlist's Id, not its group's.
                for (auto& group : content) {
                    group.Id = base::Guid::NewSequential();
                    group.PlaylistId = stored.Id;
                    for (auto& entry : *group.Entries) {
                        entry.Id = base::Guid::NewSequential();
                        entry.OwnerKey = stored.Id;
                    }
                }
                auto repository = services->Resolve<app::PlaylistRepository>();
                // The content is moved away, so it cannot be stored twice. The setup function
                // reads it anew for the next run.
                async::SyncWait(repository->ReplaceContentAsync(stored, std::move(content), {}));
                bench::StopClock();
                // This stage counts nothing, so its line in the results shows 0 rows.
                return std::int64_t(0);
            },
            [&] {
                services = BuildServices(options.dir / "data");
                auto reader = services->Resolve<app::PlaylistContentReader>();
                auto data = std::make_shared<const std::string>(ReadFile(playlist));
                // The record needs some address, but this stage does not download from it, as its
                // content comes from the file on disk.
                stored = NewPlaylist(*services, "http://127.0.0.1/none");
                content = async::SyncWait(reader->ReadAsync(data)).Groups;
            });
    });
    // The whole add of a playlist from its address; the count of entries stored. With
    // `reload`, the playlist is added first (untimed) and the measured update is its reload.
    enum class Update { Add, Reload };
    auto update = [&](const std::string& from, Update kind) {
        auto coordinator = services->Resolve<app::AppCoordinator>();
        auto record = NewPlaylist(*services, from);
        // Restarted once the coordinator is resolved and the record is saved, so the time begins
        // with the update itself.
        bench::RestartClock();
        auto outcome = async::SyncWait(coordinator->AddOrReloadAsync(record, {}));
        if (kind == Update::Reload) {
            bench::RestartClock();
            // The same record is passed again, so the coordinator meets a playlist whose content
            // it has just stored.
            outcome = async::SyncWait(coordinator->AddOrReloadAsync(record, {}));
        }
        bench::StopClock();
        // Throws instead of returning a count, so an update that gave up early cannot pass for a
        // fast one.
        if (!outcome.Loaded())
            throw std::runtime_error("the update failed: " + outcome.Reason);
        return std::int64_t(outcome.EntryCount);
    };
    auto fresh = [&] { services = BuildServices(options.dir / "data"); };
    const auto whole = bench::Best(runs, [&] {
        return bench::MeasureInChild([&] { return update(address, Update::Add); }, fresh);
    });
    const auto reload = bench::Best(runs, [&] {
        return bench::MeasureInChild([&] { return update(address, Update::Reload); }, fresh);
    });
    // A local file is parsed as it is read, without the whole body in memory.
    const auto wholeLocal = bench::Best(runs, [&] {
        // A file path in place of an http address, so neither the server nor the HTTP client takes
        // part in this one.
        return bench::MeasureInChild([&] { return update(playlist.string(), Update::Add); }, fresh);
    });

    fmt::print("\nFloors\n");
    Print("curl to /dev/null", curl);
    Print("bare insert, no key index", insert);
    Print("bare insert with a trigram name index", indexedInsert);
    Print("bare download (HttpClient)", download);
    Print("bare parse (AttributePlaylistParser)", parse);
    fmt::print("\nStages of the playlist work\n");
    Print("download (HttpPlaylistSource)", stageDownload);
    Print("detect + parse + map", stageRead);
    Print("store (ReplaceContentAsync)", stageStore);
    Print("whole update (AddOrReloadAsync)", whole);
    Print("whole reload of the same playlist", reload);
    Print("whole update from the local file", wholeLocal);
    // The least the update has to do is fetch the bytes and write the rows. With 0.1 s for curl,
    // 0.4 s for the insert and 0.9 s for the whole, the ratio printed is 0.9 / 0.5, or 1.80x. The
    // targets in the text are for the reader: nothing here compares against them, and the exit
    // code stays 0 when one is missed.
    const double floors = curl.Seconds + insert.Seconds;
    const double floorsCpu = curl.CpuSeconds + insert.CpuSeconds;
    fmt::print("\nwhole update / (curl + bare insert): {:.2f}x wall ({:.3f} s / {:.3f} s), "
               "{:.2f}x cpu ({:.3f} s / {:.3f} s); target at most 2x, under 1.5 s, peak {:.0f} "
               "MiB (target under 200)\n",
               whole.Seconds / floors, whole.Seconds, floors, whole.CpuSeconds / floorsCpu,
               whole.CpuSeconds, floorsCpu, whole.PeakMiB);
    // Any import that keeps a name search index in step costs at least this.
    fmt::print("least with the name index in step / (curl + bare insert): {:.2f}x wall, {:.2f}x "
               "cpu\n",
               (curl.Seconds + indexedInsert.Seconds) / floors,
               (curl.CpuSeconds + indexedInsert.CpuSeconds) / floorsCpu);

    if (options.bigEntries > 0) {
        const fs::path big = options.dir / "big.m3u";
        bench::WritePlaylist(big, bench::PlaylistKind::Attribute, options.bigEntries);
        fmt::print("\n{} entries, {:.1f} MiB attribute playlist\n", options.bigEntries,
                   double(fs::file_size(big)) / (1024.0 * 1024.0));
        // Measured once, without repeats, whatever --runs says.
        const auto bigWhole = bench::MeasureInChild(
            [&] { return update(server.Address("big.m3u"), Update::Add); }, fresh);
        Print("whole update, large playlist", bigWhole);
        fmt::print("large playlist peak {:.0f} MiB (target under 256)\n", bigWhole.PeakMiB);
    }
    if (options.guideMiB > 0) {
        const fs::path guide = options.dir / "guide.xml";
        // The size is passed in bytes: the default of 77 MiB becomes 80,740,352. The returned
        // shape tells what was really generated, and the lines below print that.
        const auto shape = bench::WriteGuide(guide, options.guideMiB * 1024 * 1024);
        fmt::print("\nguide: {} channels, {} programmes, {:.1f} MiB\n", shape.Channels,
                   shape.Programmes, double(shape.Bytes) / (1024.0 * 1024.0));
        const auto guideAddress = server.Address("guide.xml");
        const auto guideCurl = bench::Best(runs, [&] {
            return bench::MeasureCommand({"curl", "-s", "-o", "/dev/null", guideAddress});
        });
        // Downloaded, read and stored as the guide refresh does it.
        const auto guideImport = bench::Best(runs, [&] {
            return bench::MeasureInChild(
                [&] {
                    app::GuideSource source;
                    source.Key = "bench-guide";
                    source.Name = "Bench";
                    source.Address = guideAddress;
                    auto importer = services->Resolve<app::GuideImporter>();
                    // The import returns how many programmes it stored, which is set against the
                    // number generated in the last line about the guide.
                    const auto stored = async::SyncWait(importer->ImportAsync(source, {}));
                    bench::StopClock();
                    return stored;
                },
                fresh);
        });
        Print("curl to /dev/null, guide", guideCurl);
        Print("guide import (GuideImporter)", guideImport);
        fmt::print("guide import: {} of {} programmes stored, {:.3f} s wall, {:.3f} s cpu (target "
                   "under 1.5 s), peak {:.0f} MiB (target under 64)\n",
                   guideImport.Count, shape.Programmes, guideImport.Seconds, guideImport.CpuSeconds,
                   guideImport.PeakMiB);
    }
    if (std::FILE* load = std::fopen("/proc/loadavg", "r")) {
        char text[128] = {};
        if (std::fgets(text, sizeof text, load))
            fmt::print("load average at the end: {}", text);
        std::fclose(load);
    }
    fs::remove_all(options.dir);
    return 0;
}
