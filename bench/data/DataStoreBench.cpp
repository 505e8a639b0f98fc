// Measures the data store's heavy paths against bare SQLite in the same run and prints the
// ratios: saving 200,000 channel models, searching them, and today's programmes of 500 channels.
// Run from a release build: build/release/bench/data/tavlo_bench_data

#include "core/data/DataService.h"
#include "core/data/LocalDatabase.h"
#include "core/data/LocalDatabaseOptions.h"
#include "core/data/LocalStore3.h"
#include "core/data/PlaylistContentService.h"
#include "core/data/ProgrammeStore.h"
#include "platform/async/SyncWait.h"
#include "platform/base/RecordingLoggerFactory.h"

#include <sqlite3.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string_view>

using namespace tavlo;
namespace m = tavlo::models;

namespace {

// The label of the mapping time below spells out 200000 itself, so it has to change together with
// this number.
constexpr int kChannels = 200'000;
constexpr int kGuideChannels = 500;
constexpr int kSearches = 50;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Processor time of the whole process (every thread, user and system): on a machine that others
// share, steadier than the wall clock.
double CpuSeconds()
{
    // User and system time are added up, whole seconds and microseconds apart: 1.6 s of user and
    // 0.7 s of system time give 1 + 1.3 = 2.3 s. With several threads at work the result can grow
    // faster than the wall clock.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Wall and processor seconds of one span.
struct Span {
    double Wall = 0;
    double Cpu = 0;
};

// Both starting values have to be taken together just before the work, or the two figures cover
// different spans.
Span Since(Clock::time_point start, double cpuStart)
{
    return {Seconds(start), CpuSeconds() - cpuStart};
}

// A folder of its own for the databases, removed with everything in it when the object goes. In
// main it is declared before the database, so it is destroyed after it and the files are closed by
// then.
class TempFolder : public data::DatabaseFolderSource {
public:
    TempFolder()
        : path_(std::filesystem::temp_directory_path() /
                ("tavlo-bench-" + std::to_string(std::random_device{}())))
    {
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() override { std::filesystem::remove_all(path_); }
    std::filesystem::path DatabaseFolder() const override { return path_; }

private:
    std::filesystem::path path_;
};

// Makes the models from the given generator, so with the fixed seed in main the words, addresses
// and episode numbers are the same in each run. The owner keys are new each time.
std::vector<m::ChannelModel> MakeChannels(std::mt19937& random)
{
    static const char* kWords[] = {"News",   "Sport", "Movie", "Kids",  "Music",  "Docs",
                                   "Cinema", "World", "Local", "Drama", "Comedy", "Nature"};
    std::vector<m::ChannelModel> channels(kChannels);
    std::vector<base::Guid> owners;
    for (int i = 0; i < 40; ++i)
        owners.push_back(base::Guid::NewSequential());
    for (int i = 0; i < kChannels; ++i) {
        auto& c = channels[i];
        c.Integer1 = i;
        // Kinds take turns: 0 is live, 1 a movie, 2 a series, 3 live again. The kind is set
        // through the address, as no other field names it.
        const char* kind = i % 3 == 0 ? "live" : (i % 3 == 1 ? "movie" : "series");
        c.Text1 = std::string(kWords[random() % 12]) + " Group";
        // Two random words and the index, such as "News Sport 42". The index makes the names
        // unique, and the search terms further down are made to fit this pattern.
        c.Text2 = std::string(kWords[random() % 12]) + " " + kWords[random() % 12] + " " +
                  std::to_string(i);
        c.Text3 = "http://provider.example:8080/" + std::string(kind) + "/user/pass/" +
                  std::to_string(random()) + ".ts";
        // 5,000 different guide keys over 200,000 channels, so 40 channels share each one.
        c.Text4 = "guide." + std::to_string(i % 5000);
        c.Text5 = "http://img.example/logo/" + std::to_string(i) + ".png";
        // Just the series get the two numbers, from 1 to 9 and from 1 to 20. Live channels and
        // movies leave them empty and are stored with NULL there.
        if (i % 3 == 2) {
            c.OptionalInteger1 = 1 + static_cast<int>(random() % 9);
            c.OptionalInteger2 = 1 + static_cast<int>(random() % 20);
        }
        c.Flag = i % 50 == 0;
        // A playlist's groups arrive one after the other.
        c.OwnerKey = owners[static_cast<std::size_t>(i) * owners.size() / kChannels];
    }
    return channels;
}

// Accepts the three codes that mean success, so one check serves both sqlite3_exec and
// sqlite3_step, which answers DONE or ROW. Anything else throws with the database's own message,
// so a floor is not measured on failed inserts.
void Check(int code, sqlite3* db, const char* what)
{
    if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

// The same rows through a bare prepared statement into a table without a key index. With the
// search index, each transaction also indexes its rows' names in a trigram FTS5 index, as any
// store whose name search stays in step with its rows must: the least such a save can cost.
enum class SearchIndex { Without, InStep };
// Returns the time of the transactions alone. The path has to be new, since the table is created
// without asking whether it exists, and callers use a different file name for each variant.
Span BareInsert(const std::filesystem::path& path, const std::vector<data::ChannelEntity>& rows,
                SearchIndex searchIndex = SearchIndex::Without)
{
    sqlite3* db = nullptr;
    Check(sqlite3_open(path.c_str(), &db), db, "open");
    for (const char* pragma :
         {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL",
          "CREATE TABLE Bare (Id TEXT, ContentKind INTEGER, Number1 INTEGER, Number2 INTEGER, "
          "Text1 TEXT, Name TEXT, Text3 TEXT, Text4 TEXT, Text5 TEXT, Text6 TEXT, Text7 TEXT, "
          "Flag INTEGER, IsAvailable INTEGER, IsHidden INTEGER, UpdatedAt INTEGER, OwnerKey TEXT, "
          "Position INTEGER)"})
        Check(sqlite3_exec(db, pragma, nullptr, nullptr, nullptr), db, pragma);
    if (searchIndex == SearchIndex::InStep)
        Check(
            sqlite3_exec(db,
                         "CREATE VIRTUAL TABLE BareSearch USING fts5(Name, content='Bare', "
                         "content_rowid='rowid', tokenize='trigram');"
                         // The store's own settings of the index.
                         "INSERT INTO BareSearch (BareSearch, rank) VALUES ('automerge', 16);"
                         "INSERT INTO BareSearch (BareSearch, rank) VALUES ('hashsize', 16777216)",
                         nullptr, nullptr, nullptr),
            db, "create the search index");
    sqlite3_stmt* insert = nullptr;
    Check(
        sqlite3_prepare_v2(db,
                           "INSERT INTO Bare VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?)",
                           -1, &insert, nullptr),
        db, "prepare");
    // SQLite has to copy these texts, because some are temporaries: the string made by
    // r.Id.ToString() is gone at the end of the binding statement, before the row is inserted.
    auto text = [&](int index, const std::optional<std::string>& value) {
        if (value)
            sqlite3_bind_text(insert, index, value->c_str(), static_cast<int>(value->size()),
                              SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(insert, index);
    };
    // Takes plain integers and flags as well as optional ones, since they convert to an optional
    // on the way in. An empty one is stored as NULL.
    auto integer = [&](int index, const std::optional<std::int64_t>& value) {
        if (value)
            sqlite3_bind_int64(insert, index, *value);
        else
            sqlite3_bind_null(insert, index);
    };
    // Started after the tables are created and the statement is prepared, so the figure covers the
    // rows, their index entries and the commits.
    const auto start = Clock::now();
    const double cpuStart = CpuSeconds();
    // One transaction per 500 rows, as in the store: 1,200 rows make 500, 500 and 200. The table
    // is new and nothing is deleted, so rowids count up from 1 and the rows of the part that
    // begins at `first` are those above it. For `first` = 500 these are rowids 501 to 1,000.
    for (std::size_t first = 0; first < rows.size(); first += 500) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (std::size_t i = first; i < std::min(rows.size(), first + 500); ++i) {
            const auto& r = rows[i];
            text(1, r.Id.ToString());
            integer(2, r.ContentKind);
            integer(3, r.Number1);
            integer(4, r.Number2);
            text(5, r.Text1);
            text(6, r.Name);
            text(7, r.Text3);
            text(8, r.Text4);
            text(9, r.Text5);
            text(10, r.Text6);
            text(11, r.Text7);
            integer(12, r.Flag);
            integer(13, r.IsAvailable);
            integer(14, r.IsHidden);
            integer(15,
                    r.UpdatedAt ? std::optional<std::int64_t>(r.UpdatedAt->Ticks()) : std::nullopt);
            text(16, r.OwnerKey.ToString());
            integer(17, r.Position);
            Check(sqlite3_step(insert), db, "insert");
            // The statement must be reset before the next row, as SQLite refuses new bindings on
            // one that has been stepped and not reset.
            sqlite3_reset(insert);
        }
        // The transaction's own rows: an external-content index reads its rowids from the table.
        if (searchIndex == SearchIndex::InStep)
            Check(sqlite3_exec(db,
                               ("INSERT INTO BareSearch (rowid, Name) SELECT rowid, Name FROM Bare "
                                "WHERE rowid > " +
                                std::to_string(first))
                                   .c_str(),
                               nullptr, nullptr, nullptr),
                  db, "index");
        Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    }
    // Taken before the database is closed, so work done on closing is not part of the floor.
    const auto spent = Since(start, cpuStart);
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return spent;
}

// Common terms (a word of every sixth name), rare terms (one name or a handful) and terms that
// match nothing; each searched over all kinds and over live entries. Wall and processor time per
// query.
std::vector<std::pair<std::string, Span>> MeasureSearches(data::LocalStore3& store,
                                                          std::size_t& found)
{
    // A label for the report and the terms whose times are averaged under it.
    struct Terms {
        const char* what;
        std::vector<const char*> texts;
    };
    // The terms follow from how MakeChannels builds the names. "77777" fits the names ending in
    // 77777 and 177777, "sport 12" those with Sport as second word and an index starting with 12.
    // The last set has letters and a percent sign that no name contains in that form.
    const Terms termSets[] = {
        {"common", {"news", "sport", "Movie", "cinema", "sport 12"}},
        {"rare", {"Drama 12345", "Kids News 99", "77777", "Local 1999"}},
        {"no match", {"zzz", "qqqq", "100%", "nothing here"}},
    };
    std::vector<std::pair<std::string, Span>> searchTimes;
    for (const auto& set : termSets) {
        // The empty kind searches all entries, the other one just the live third of them.
        for (const auto kind :
             {std::optional<m::ContentKind>(), std::optional(m::ContentKind::Live)}) {
            const auto start = Clock::now();
            const double cpuStart = CpuSeconds();
            int queries = 0;
            // The rounds are repeated over the whole list of terms, so the five common terms make
            // 250 queries and the four of each other set 200. The time is divided by that number,
            // which gives an average over unlike terms.
            for (int i = 0; i < kSearches; ++i)
                for (const char* text : set.texts) {
                    // The sizes are added up across all searches and printed at the end, so the
                    // results are really used and a search that finds nothing at all would show.
                    found += async::SyncWait(
                                 store.SearchAsync(std::string(text), kind, std::nullopt, {}))
                                 .size();
                    ++queries;
                }
            const auto spent = Since(start, cpuStart);
            searchTimes.emplace_back(std::string(set.what) + (kind ? ", live only" : ", all kinds"),
                                     Span{spent.Wall / queries, spent.Cpu / queries});
        }
    }
    return searchTimes;
}

} // namespace

int main(int argc, char** argv)
{
    // --save-only stops after the saves (for a profile of the write path, which then comes last).
    const bool saveOnly = argc > 1 && std::string_view(argv[1]) == "--save-only";
    if (std::FILE* load = std::fopen("/proc/loadavg", "r")) {
        char text[128] = {};
        if (std::fgets(text, sizeof text, load))
            std::printf("load average at the start: %s", text);
        std::fclose(load);
    }
    // The fixed seed keeps the words and numbers alike from run to run, so the times can be
    // compared.
    std::mt19937 random(42);
    auto folder = std::make_shared<TempFolder>();
    auto options = std::make_shared<data::LocalDatabaseOptions>(folder);
    auto loggers = std::make_shared<base::RecordingLoggerFactory>();
    auto clock = std::make_shared<base::SystemClock>();
    auto mapper = std::make_shared<data::Mapper>(clock);
    auto database = std::make_shared<data::LocalDatabase>(options, loggers);
    auto messages = std::make_shared<base::Messenger>();
    data::DataService<data::ChannelEntity, m::ChannelModel> channels(database, options, mapper,
                                                                     loggers, messages);

    const auto models = MakeChannels(random);
    // The models are mapped to rows before the call, so the bare insert does not include the
    // mapping. SaveAllAsync further down starts from the models and does include it, and so does
    // the ratio between the two.
    const Span bare = BareInsert(folder->DatabaseFolder() / "bare.db",
                                 mapper->MapList<data::ChannelEntity>(models));
    const Span bareIndexed =
        BareInsert(folder->DatabaseFolder() / "bare-indexed.db",
                   mapper->MapList<data::ChannelEntity>(models), SearchIndex::InStep);

    {
        // Splits the save into its two parts, mapping and writing, to show where the time goes.
        const auto mapStart = Clock::now();
        auto entities = mapper->MapList<data::ChannelEntity>(models);
        std::printf("map 200000 channel models to rows:             %.3f s\n", Seconds(mapStart));
        const auto writeStart = Clock::now();
        async::SyncWait(channels.WriteInBatchesAsync(entities));
        std::printf("write those rows in 500-row transactions:      %.3f s\n", Seconds(writeStart));
        // Empties the table again, so the content import below does not start beside 200,000 rows
        // from this step.
        database->GetConnection().Execute("DELETE FROM Channels");
    }
    // The same models as one playlist's content, the way an import stores them: written beside
    // the stored content in parts of 4,096 and swapped in at the end, then once more as its
    // reload (keys kept by address, the old rows and their index entries removed).
    data::PlaylistContentService content(database, mapper);
    const auto playlistKey = base::Guid::NewSequential();
    // Turns the flat list into groups, starting a new one when the owner differs from that of the
    // last group. This needs the owners in runs, which gives 40 groups of 5,000. The model's owner
    // becomes the group's key, and the item itself is given the playlist as owner.
    auto asContent = [&] {
        std::vector<data::PlaylistContentGroup> groups;
        for (const auto& model : models) {
            if (groups.empty() || groups.back().Group.Id != model.OwnerKey) {
                data::PlaylistContentGroup group;
                group.Group.Id = model.OwnerKey;
                group.Group.OwnerId = playlistKey;
                group.Group.Text1 = model.Text1;
                groups.push_back(std::move(group));
            }
            auto item = model;
            // New keys at each call, so the second import brings the same addresses under other
            // keys, as a reload does.
            item.Id = base::Guid::NewSequential();
            item.OwnerKey = playlistKey;
            groups.back().Items.push_back(std::move(item));
        }
        return groups;
    };
    m::ServiceRecordK playlistRecord;
    playlistRecord.Id = playlistKey;
    playlistRecord.Text1 = "Bench";
    // Stores the content in three steps that must keep this order: open the staging, write all
    // parts to it, swap it in. The groups are built by the caller before the clock starts. Returns
    // the processor time up to the swap, and the span of the whole.
    auto stageAndSwap = [&](std::vector<data::PlaylistContentGroup> groups) {
        const auto start = Clock::now();
        const double cpuStart = CpuSeconds();
        auto staging = async::SyncWait(content.BeginStagingAsync(playlistKey));
        std::vector<data::PlaylistContentGroup> part;
        std::size_t inPart = 0;
        for (auto& group : groups) {
            // A part may end in the middle of a group, so a piece carries its group's record along
            // with some of its items.
            data::PlaylistContentGroup piece{group.Group, {}};
            for (auto& item : group.Items) {
                piece.Items.push_back(std::move(item));
                // The count runs on across groups. With groups of 5,000, the first part has 4,096
                // items of the first group, and the second has its other 904 and 3,192 of the
                // next. In all, 48 full parts are written and a last one of 3,392.
                if (++inPart == 4096) {
                    part.push_back(std::move(piece));
                    async::SyncWait(staging->WriteAsync(std::move(part), {}));
                    part = {};
                    // Starts again with the same group record, so that the rest of the items still
                    // arrive under their own group.
                    piece = data::PlaylistContentGroup{group.Group, {}};
                    inPart = 0;
                }
            }
            part.push_back(std::move(piece));
        }
        // Writes what is left after the last full part. Without it the final 3,392 entries would
        // be missing from the playlist.
        async::SyncWait(staging->WriteAsync(std::move(part), {}));
        const double staged = CpuSeconds() - cpuStart;
        async::SyncWait(content.SwapInAsync(*staging, playlistRecord, {}));
        return std::pair(staged, Since(start, cpuStart));
    };
    const auto [firstStaged, firstContent] = stageAndSwap(asContent());
    // The same playlist key as in the call before, so this one meets the stored content and has to
    // replace it.
    const auto [reloadStaged, reloadContent] = stageAndSwap(asContent());
    // Searched as the import leaves the entries, and again below as the save leaves them (one
    // transaction per 500 rows, so the search index in many small segments).
    data::LocalStore3 store(database, mapper);
    std::size_t found = 0;

    const auto contentSearchTimes = MeasureSearches(store, found);
    // The save below is measured on empty tables, like the bare insert it is compared with, so the
    // imported content goes first.
    database->GetConnection().Execute("DELETE FROM Channels");
    database->GetConnection().Execute("DELETE FROM Owners");

    const auto saveStart = Clock::now();
    const double saveCpuStart = CpuSeconds();
    const auto saved = async::SyncWait(channels.SaveAllAsync(models, {}));
    const Span save = Since(saveStart, saveCpuStart);
    // A save that left rows out would look faster than it is, so a short result ends the
    // benchmark.
    if (saved.size() != models.size())
        throw std::runtime_error("not every channel was saved");
    if (saveOnly) {
        std::printf("save %d channel models (500-row transactions): %.3f s wall, %.3f s cpu\n",
                    kChannels, save.Wall, save.Cpu);
        std::printf("bare prepared insert, no key index:            %.3f s wall, %.3f s cpu\n",
                    bare.Wall, bare.Cpu);
        return 0;
    }

    // Prints how SQLite would carry out the plain search, without running it. The value just fills
    // the statement's parameter. Column 3 of a query plan is its readable description.
    database->GetConnection().ForEachRow(
        "EXPLAIN QUERY PLAN " +
            data::LocalStore3::BuildSearchStatement(m::ContentKind::Live, std::nullopt, {}),
        {std::string("%x%")},
        [](const data::Statement& row) { std::printf("plan: %s\n", row.GetText(3).c_str()); });
    // The same for the statement that works through the search index, so the two plans can be read
    // one after the other.
    database->GetConnection().ForEachRow(
        "EXPLAIN QUERY PLAN " +
            data::LocalStore3::BuildIndexedSearchStatement(m::ContentKind::Live, std::nullopt, {}),
        {std::string("[1, 2, 3]"), std::string("%xyz%")},
        [](const data::Statement& row) { std::printf("plan: %s\n", row.GetText(3).c_str()); });
    const auto searchTimes = MeasureSearches(store, found);

    // 500 channels with a programme every 30 minutes over three days around now.
    const auto now = clock->UtcNow();
    std::vector<data::ProgrammeEntity> programmes;
    // Slots count half hours from local midnight: -48 to -1 are yesterday, 0 to 47 today and 48 to
    // 95 tomorrow. That makes 144 programmes a channel and 72,000 in all, so the query for today
    // has to pick its rows from among others.
    for (int c = 0; c < kGuideChannels; ++c)
        for (int slot = -48; slot < 96; ++slot) {
            data::ProgrammeEntity p;
            p.Id = base::Guid::NewSequential();
            // The same form of key as in the queries below, which would find nothing if the two
            // differed.
            p.Text1 = "guide." + std::to_string(c);
            p.Text2 = "Programme " + std::to_string(slot);
            p.Start = now.LocalMidnightUtc() + base::TimeSpan::FromMinutes(30.0 * slot);
            p.Stop = p.Start + base::TimeSpan::FromMinutes(30);
            programmes.push_back(p);
        }
    data::DataService<data::ProgrammeEntity, m::ProgrammeModel> guide(database, options, mapper,
                                                                      loggers, messages);
    async::SyncWait(guide.WriteInBatchesAsync(programmes));
    data::ProgrammeStore programmeStore(database, options, mapper, clock);
    const auto todayStart = Clock::now();
    std::size_t todays = 0;
    // One query per channel, one after the other. The time printed is the sum for all 500, not the
    // time of a single query.
    for (int c = 0; c < kGuideChannels; ++c)
        todays +=
            async::SyncWait(programmeStore.GetForTodayAsync("guide." + std::to_string(c))).size();
    const double today = Seconds(todayStart);

    std::printf("save %d channel models (500-row transactions): %.3f s wall, %.3f s cpu\n",
                kChannels, save.Wall, save.Cpu);
    std::printf("bare prepared insert, no key index:            %.3f s wall, %.3f s cpu\n",
                bare.Wall, bare.Cpu);
    // Values above 1 are what the store adds to the bare insert: 1.8 s against 1.0 s prints as
    // 1.80. The targets are text for the reader and are not enforced.
    std::printf(
        "ratio save / bare:                             %.2f wall, %.2f cpu (target <= 2)\n",
        save.Wall / bare.Wall, save.Cpu / bare.Cpu);
    std::printf("bare insert with a trigram name index in step:  %.3f s wall, %.3f s cpu, ratio "
                "%.2f cpu to the bare insert (the least any save with such an index costs)\n",
                bareIndexed.Wall, bareIndexed.Cpu, bareIndexed.Cpu / bare.Cpu);
    // Compared by processor time with the bare insert without an index. The staging figure is part
    // of the total, so the difference between the two is the cost of the swap.
    std::printf("as a playlist's content (staged, then swapped): %.3f s wall, %.3f s cpu (staging "
                "%.3f s cpu), ratio %.2f cpu\n",
                firstContent.Wall, firstContent.Cpu, firstStaged, firstContent.Cpu / bare.Cpu);
    std::printf("its reload (keys kept, old rows removed):      %.3f s wall, %.3f s cpu (staging "
                "%.3f s cpu), ratio %.2f cpu\n",
                reloadContent.Wall, reloadContent.Cpu, reloadStaged, reloadContent.Cpu / bare.Cpu);
    // Goes through both passes in the same format, so a line for the imported state can be set
    // against its twin for the saved state. The lists are passed as pointers, which avoids copying
    // them into the pairs.
    for (const auto& [where, times] :
         {std::pair("as imported", &contentSearchTimes), std::pair("as saved", &searchTimes)})
        for (const auto& [what, span] : *times)
            std::printf("search over %d entries %s, %-22s %.3f ms per query, %.3f ms cpu (target "
                        "< 2)\n",
                        kChannels, where, (what + ":").c_str(), span.Wall * 1000, span.Cpu * 1000);
    std::printf(
        "today's programmes of %d channels:            %.1f ms (%zu entries, target < 100)\n",
        kGuideChannels, today * 1000, todays);
    // The sum over both passes of searches. With the same data and terms it should stay the same
    // from run to run, so a change points to a search that finds something else.
    std::printf("(%zu search results)\n", found);
    if (std::FILE* load = std::fopen("/proc/loadavg", "r")) {
        char text[128] = {};
        if (std::fgets(text, sizeof text, load))
            std::printf("load average at the end: %s", text);
        std::fclose(load);
    }
    return 0;
}
