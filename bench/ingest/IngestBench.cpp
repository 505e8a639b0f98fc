// Measures the playlist and guide readers on generated files against floor passes (wc -l, a
// bare libxml2 reader loop) and libVLC's own playlist reader, each in its own process so that
// peak memory is its own. Prints times, throughput, peak memory and the ratios.
//
//   tavlo_ingest_bench [--entries N] [--guide-mb M] [--big-guide-mb G] [--dir D]

#include "bench/ingest/InputGenerator.h"
#include "bench/ingest/Measurement.h"
#include "core/ingest/AttributePlaylistParser.h"
#include "core/ingest/GuideDocumentParser.h"
#include "core/ingest/SimplePlaylistParser.h"

#include <fmt/format.h>
#include <libxml/xmlreader.h>

#ifdef TAVLO_BENCH_HAS_LIBVLC
#include <vlc/vlc.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;
using namespace tavlo;
using tavlo::bench::Measurement;

namespace {

// Each measurement of the normal-size files is taken this often and the best run kept.
constexpr int kRuns = 3;

// The sizes are counts of MiB, shifted left by 20 to get bytes. A bigGuideMiB of 0 leaves the big
// guide out, and an empty dir asks for a fresh temporary folder.
struct Options {
    std::int64_t entries = 200000;
    std::int64_t guideMiB = 77;
    std::int64_t bigGuideMiB = 0;
    fs::path dir;
};

// Arguments are read in pairs, a name and then its value. An unknown name or a value that stoll
// can't read ends the run with an exception before any file is generated.
Options ReadOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--entries")
            options.entries = std::stoll(value);
        else if (name == "--guide-mb")
            options.guideMiB = std::stoll(value);
        else if (name == "--big-guide-mb")
            options.bigGuideMiB = std::stoll(value);
        else if (name == "--dir")
            options.dir = value;
        else
            throw std::invalid_argument("unknown option " + name);
    }
    if (options.dir.empty()) {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and
        // afterwards pattern holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "tavlo-ingest-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder");
        options.dir = pattern;
    }
    // A folder given with --dir may be missing along with its parents. For a folder that already
    // exists this does nothing.
    fs::create_directories(options.dir);
    return options;
}

double MiB(const fs::path& path)
{
    return double(fs::file_size(path)) / (1024.0 * 1024.0);
}

void Print(std::string_view name, const Measurement& m, double sizeMiB)
{
    fmt::print("  {:<44} {:8.3f} s {:8.3f} s cpu {:8.1f} MiB/s {:7.1f} MiB peak {:>9}{}\n", name,
               m.Seconds, m.CpuSeconds, m.CpuSeconds > 0 ? sizeMiB / m.CpuSeconds : 0.0, m.PeakMiB,
               m.Count, m.Error.empty() ? "" : "  ERROR: " + m.Error);
}

// Processor-time ratio first (steady on a shared machine), wall-clock ratio beside it.
void Ratio(std::string_view what, const Measurement& a, const Measurement& b,
           std::string_view target)
{
    // Below 1 means that a took less time than b. The target is text for the reader: it is not
    // compared with the ratio, and missing it doesn't change the exit code.
    fmt::print("  {:<50} cpu {:7.3f}  wall {:7.3f}   ({})\n", what, a.CpuSeconds / b.CpuSeconds,
               a.Seconds / b.Seconds, target);
}

// Takes the entry number from the end of the url and rebuilds the other fields from it, so the
// check doesn't depend on the order of groups or entries. A url ending in /125 must come with tag
// "ch125.example" and group "Group 5, Europe", since 125 % 60 is 5. An entry adds 1 only when all
// its fields match. These formats must stay in step with the generator.
std::int64_t CheckAttributePlaylist(const std::vector<ingest::ParsedGroup>& groups)
{
    // Every entry must carry exactly what the generator wrote.
    std::int64_t right = 0;
    for (const auto& group : groups) {
        for (const auto& channel : group.Channels) {
            // value_or returns a temporary string, and binding it to a const reference keeps it
            // alive to the end of the loop body.
            const auto& url = channel.Url.value_or("");
            const auto slash = url.rfind('/');
            const auto i = std::stoll(url.substr(slash + 1));
            right += channel.Name == bench::ExpectedName(i) &&
                     channel.DisplayName == channel.Name &&
                     channel.Tag == fmt::format("ch{}.example", i) &&
                     channel.Extra ==
                         fmt::format("http://logo.example/img/{}.png?size=large&fmt=png", i) &&
                     group.Name == fmt::format("Group {}, Europe", i % 60);
        }
    }
    return right;
}

// Checks each entry as it arrives, as the list check does for a whole parse.
class CheckingSink : public ingest::PlaylistSink {
public:
    // Names are stored in order of arrival, and OnEntries uses GroupId as an index into them. This
    // relies on groups being numbered from 0 in the order they are announced, and on each being
    // announced before its entries.
    void OnGroup(ingest::ParsedGroup group) override { names_.push_back(*group.Name); }
    void OnEntries(std::span<ingest::ParsedChannel> entries) override
    {
        // Wraps each entry in a group of its own so that CheckAttributePlaylist can be reused
        // unchanged. This copies the entry and is slow, which does no harm because the sink runs
        // after the clock has stopped. A GroupId that was not announced makes at() throw.
        for (const auto& channel : entries) {
            ingest::ParsedGroup group;
            group.Name = names_.at(static_cast<std::size_t>(channel.GroupId));
            group.Channels.push_back(channel);
            right_ += CheckAttributePlaylist({group});
            ++entries_;
        }
    }
    std::int64_t Entries() const { return entries_; }
    std::int64_t Right() const { return right_; }

private:
    std::vector<std::string> names_;
    std::int64_t entries_ = 0;
    std::int64_t right_ = 0;
};

// What a store would do first with each entry: touch its texts.
class TouchingSink : public ingest::PlaylistSink {
public:
    void OnGroup(ingest::ParsedGroup) override {}
    void OnEntries(std::span<ingest::ParsedChannel> entries) override
    {
        // Reads both optionals without a test, so an entry must have a url and a name here.
        for (const auto& channel : entries)
            bytes_ += channel.Url->size() + channel.Name->size();
        entries_ += static_cast<std::int64_t>(entries.size());
    }
    // Making the result depend on bytes_ gives the summing in OnEntries a visible use, so the
    // optimiser can't drop it as dead work. Entries whose texts are all empty are reported as 0.
    std::int64_t Entries() const { return bytes_ > 0 ? entries_ : 0; }

private:
    std::int64_t entries_ = 0;
    std::size_t bytes_ = 0;
};

// Works like the attribute check but compares name and group alone. Groups here are runs of 500
// consecutive entries, so entry 1250 belongs to "Group 2".
std::int64_t CheckSimplePlaylist(const std::vector<ingest::ParsedGroup>& groups)
{
    std::int64_t right = 0;
    for (const auto& group : groups)
        for (const auto& channel : group.Channels) {
            const auto& url = channel.Url.value_or("");
            const auto i = std::stoll(url.substr(url.rfind('/') + 1));
            right += channel.Name == bench::ExpectedName(i) &&
                     group.Name == fmt::format("Group {}", i / 500);
        }
    return right;
}

std::int64_t BareReaderPass(const fs::path& path)
{
    // The same options as the guide reader: the floor any libxml2-based reader stands on.
    xmlTextReaderPtr reader =
        xmlReaderForFile(path.c_str(), nullptr,
                         XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_COMPACT |
                             XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!reader)
        throw std::runtime_error("cannot open " + path.string());
    std::int64_t nodes = 0;
    // Read returns 1 for each node, 0 at the end and -1 on an error, so a document that breaks off
    // ends the loop too, with the nodes counted so far. The count takes in text and end tags, and
    // so it is not comparable with the record counts of the guide parser.
    while (xmlTextReaderRead(reader) == 1)
        ++nodes;
    xmlFreeTextReader(reader);
    return nodes;
}

ingest::GuideDocumentParser MakeGuideParser()
{
    // Builds a new parser with its own checks and clock on each call, so no parser state passes
    // from one measurement to the next.
    return ingest::GuideDocumentParser(
        std::make_shared<ingest::ProgrammeGuideXmlParser>(
            std::make_shared<ingest::GuideProgrammeCheck>(), std::make_shared<base::SystemClock>()),
        std::make_shared<ingest::ChannelListXmlParser>(
            std::make_shared<ingest::GuideChannelCheck>()));
}

// Streams the guide through the sinks; nothing is kept.
std::int64_t StreamGuide(ingest::GuideXmlReader& reader)
{
    std::int64_t records = 0;
    std::int64_t bytes = 0;
    // Both callbacks write to the locals above by reference, so they are valid only until this
    // function returns.
    ingest::GuideChannelSink onChannel = [&](ingest::GuideChannel&&) { ++records; };
    ingest::GuideProgrammeSink onProgramme = [&](ingest::GuideProgramme&& programme) {
        ++records;
        bytes += static_cast<std::int64_t>(programme.Title->size());
    };
    MakeGuideParser().Read(reader, onChannel, onProgramme);
    // As in TouchingSink, the result depends on the bytes summed, so reading the titles can't be
    // optimised away. A guide without any title text counts as 0 records.
    return bytes > 0 ? records : 0;
}

#ifdef TAVLO_BENCH_HAS_LIBVLC
// State shared between the setup step, which fills vlc, and VlcParse, which uses it and fills the
// rest. The title is a fixed array rather than a string so that its bytes can be written to a pipe
// as they are.
struct VlcRun {
    libvlc_instance_t* vlc = nullptr;
    std::int64_t right = 0;
    char firstTitle[256] = {};
};

// Needs run.vlc to be set. Returns the number of sub-items and adds to run.right those whose title
// is the expected one for their position. Because the match is by position, one missing or extra
// item makes the titles after it count as wrong.
std::int64_t VlcParse(VlcRun& run, const fs::path& path)
{
    libvlc_media_t* media = libvlc_media_new_path(run.vlc, path.c_str());
    if (libvlc_media_parse_with_options(media, libvlc_media_parse_local, 0) != 0)
        throw std::runtime_error("libVLC refused to parse");
    // Parsing runs on libVLC's own threads and the status stays 0 until it ends, whether in
    // success or failure. Polling each millisecond can add about that much to the wall time but
    // hardly any processor time.
    while (libvlc_media_get_parsed_status(media) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    libvlc_media_list_t* items = libvlc_media_subitems(media);
    bench::StopClock();
    std::int64_t count = 0;
    if (items) {
        // libVLC wants the list lock held while items are counted and fetched.
        libvlc_media_list_lock(items);
        count = libvlc_media_list_count(items);
        for (int i = 0; i < count; ++i) {
            libvlc_media_t* item = libvlc_media_list_item_at_index(items, i);
            char* title = libvlc_media_get_meta(item, libvlc_meta_Title);
            // A missing title is tested first and counts as wrong. The title is a heap copy and
            // the item a new reference, so both must be given back in each round.
            run.right += title && bench::ExpectedName(i) == title;
            if (i == 0 && title)
                std::snprintf(run.firstTitle, sizeof run.firstTitle, "%s", title);
            libvlc_free(title);
            libvlc_media_release(item);
        }
        libvlc_media_list_unlock(items);
        libvlc_media_list_release(items);
    }
    libvlc_media_release(media);
    return count;
}
#endif

} // namespace

int main(int argc, char** argv)
{
    const auto options = ReadOptions(argc, argv);
    // These four files are removed at the end by name, so a folder given with --dir should not
    // hold files of its own called this.
    const auto attributePath = options.dir / "attribute.m3u";
    const auto simplePath = options.dir / "simple.m3u";
    const auto guidePath = options.dir / "guide.xml";
    const auto guideGzPath = options.dir / "guide.xml.gz";
    fmt::print("Generating in {} ...\n", options.dir.string());
    bench::WritePlaylist(attributePath, bench::PlaylistKind::Attribute, options.entries);
    bench::WritePlaylist(simplePath, bench::PlaylistKind::Simple, options.entries);
    // The shift turns MiB into bytes: 77 << 20 is 80,740,352.
    const auto shape = bench::WriteGuide(guidePath, options.guideMiB << 20);
    bench::GzipFile(guidePath, guideGzPath, 6);
    fmt::print("  attribute playlist: {} entries, {:.1f} MiB; simple playlist: {:.1f} MiB\n",
               options.entries, MiB(attributePath), MiB(simplePath));
    fmt::print("  guide: {} channels, {} programmes, {:.1f} MiB ({:.1f} MiB gzip)\n\n",
               shape.Channels, shape.Programmes, MiB(guidePath), MiB(guideGzPath));

    fmt::print("Playlists\n");
    const auto wcAttribute = bench::Best(kRuns, [&] {
        return bench::MeasureCommand({"wc", "-l", attributePath.string()});
    });
    Print("wc -l (attribute playlist)", wcAttribute, MiB(attributePath));
    std::int64_t attributeRight = 0;
    // The body runs in a child process, so its changes to variables don't reach the parent, and
    // the returned number is the way back. With 200000 entries, all right, it returns 200000 *
    // 1000000000 + 200000; the remainder then gives the right entries and the quotient all
    // entries. This holds while the number of right entries stays below 1000000000.
    const auto attribute = bench::Best(kRuns, [&] {
        return bench::MeasureInChild([&] {
            std::ifstream file(attributePath, std::ios::binary);
            const auto groups = ingest::AttributePlaylistParser().Parse(file);
            // The clock stops before the entries are counted and checked, because the string
            // formatting in the check would otherwise be charged to the parser.
            bench::StopClock();
            std::int64_t entries = 0;
            for (const auto& group : groups)
                entries += static_cast<std::int64_t>(group.Channels.size());
            // Entries and right entries in one number, the parent splits them.
            return entries * 1000000000LL + CheckAttributePlaylist(groups);
        });
    });
    attributeRight = attribute.Count % 1000000000LL;
    // The split is done on a copy, so the row shows plain entries while attribute keeps the
    // timings for the ratios below.
    auto attributeShown = attribute;
    attributeShown.Count /= 1000000000LL;
    Print("AttributePlaylistParser", attributeShown, MiB(attributePath));
    // The streaming form: entries go to a sink in batches, nothing is kept. The timed pass
    // touches each entry; a second, untimed pass checks every entry.
    const auto attributeStreamed = bench::Best(kRuns, [&] {
        return bench::MeasureInChild([&] {
            std::ifstream file(attributePath, std::ios::binary);
            TouchingSink touching;
            ingest::AttributePlaylistParser().Parse(file, touching);
            bench::StopClock();
            std::ifstream again(attributePath, std::ios::binary);
            CheckingSink checking;
            ingest::AttributePlaylistParser().Parse(again, checking);
            // If the two passes disagree on the number of entries, 0 is returned, which shows up
            // as 0 entries and 0 right.
            return touching.Entries() == checking.Entries()
                       ? checking.Entries() * 1000000000LL + checking.Right()
                       : 0;
        });
    });
    const auto attributeStreamedRight = attributeStreamed.Count % 1000000000LL;
    auto attributeStreamedShown = attributeStreamed;
    attributeStreamedShown.Count /= 1000000000LL;
    Print("AttributePlaylistParser, entries to a sink", attributeStreamedShown, MiB(attributePath));
    const auto wcSimple = bench::Best(kRuns, [&] {
        return bench::MeasureCommand({"wc", "-l", simplePath.string()});
    });
    Print("wc -l (simple playlist)", wcSimple, MiB(simplePath));
    const auto simple = bench::Best(kRuns, [&] {
        return bench::MeasureInChild([&] {
            std::ifstream file(simplePath, std::ios::binary);
            const auto groups = ingest::SimplePlaylistParser().Parse(file);
            bench::StopClock();
            // Only the number of right entries is returned here, so no packing is needed and the
            // printed count can be compared directly with the number of entries.
            return CheckSimplePlaylist(groups);
        });
    });
    Print("SimplePlaylistParser (entries read right)", simple, MiB(simplePath));

#ifdef TAVLO_BENCH_HAS_LIBVLC
    VlcRun vlcRun;
    std::int64_t vlcRight = 0;
    // The pipe must exist before the children start so that they inherit it. It carries what
    // doesn't fit in the single returned count: the number of right titles and the first title.
    int pipeFds[2] = {-1, -1};
    const bool piped = pipe(pipeFds) == 0;
    // Every run writes the same figures to the pipe; the first are read.
    const auto vlc = bench::Best(kRuns, [&] {
        return bench::MeasureInChild(
            [&] {
                const auto count = VlcParse(vlcRun, attributePath);
                // VlcParse stops the clock once parsing is done, before it reads the titles.
                if (piped) {
                    // One run writes 8 + 256 = 264 bytes. Three runs stay far below what a pipe
                    // normally buffers, so the children don't block although the parent reads only
                    // after the last run. The parent reads the fields in this same order and with
                    // the same sizes.
                    auto ignored = write(pipeFds[1], &vlcRun.right, sizeof vlcRun.right);
                    ignored = write(pipeFds[1], vlcRun.firstTitle, sizeof vlcRun.firstTitle);
                    (void)ignored;
                }
                return count;
            },
            [&] {
                // Creates the instance in a separate callable, outside the measured body that
                // passes it to VlcParse.
                const char* args[] = {"--quiet", "--no-video", "--no-audio"};
                vlcRun.vlc = libvlc_new(3, args);
            });
    });
    if (piped) {
        // The parent's own write end must be closed before reading. While it is open, a read from
        // an empty pipe would wait forever instead of reporting the end.
        close(pipeFds[1]);
        // A short or failed read leaves -1 as the printed number of right titles, which can't be
        // mistaken for a real result of 0.
        if (read(pipeFds[0], &vlcRight, sizeof vlcRight) != sizeof vlcRight)
            vlcRight = -1;
        if (read(pipeFds[0], vlcRun.firstTitle, sizeof vlcRun.firstTitle) > 0)
            vlcRun.firstTitle[sizeof vlcRun.firstTitle - 1] = 0;
        close(pipeFds[0]);
    }
    Print("libVLC playlist reader (sub-items)", vlc, MiB(attributePath));
#endif

    fmt::print("\nGuide\n");
    const auto floor = bench::Best(
        kRuns, [&] { return bench::MeasureInChild([&] { return BareReaderPass(guidePath); }); });
    Print("bare xmlTextReaderRead loop", floor, MiB(guidePath));
    const auto streamed = bench::Best(kRuns, [&] {
        return bench::MeasureInChild([&] {
            auto reader = ingest::GuideXmlReader::ForFile(guidePath);
            return StreamGuide(*reader);
        });
    });
    Print("GuideDocumentParser, records to sinks", streamed, MiB(guidePath));
    // Same input as the sink run, but all records are held until the end, so the peak memory of
    // the two rows shows what the lists cost.
    const auto listed = bench::Best(kRuns, [&] {
        return bench::MeasureInChild([&] {
            auto reader = ingest::GuideXmlReader::ForFile(guidePath);
            const auto result = MakeGuideParser().Parse(*reader);
            return static_cast<std::int64_t>(result.Channels.size() + result.Programmes.size());
        });
    });
    Print("GuideDocumentParser, records in lists", listed, MiB(guidePath));
    const auto floorGz = bench::Best(
        kRuns, [&] { return bench::MeasureInChild([&] { return BareReaderPass(guideGzPath); }); });
    // The .gz rows are given the unpacked size, so their MiB/s can be compared with the rows for
    // the plain file.
    Print("bare xmlTextReaderRead loop (.gz)", floorGz, MiB(guidePath));
    const auto streamedGz = bench::Best(kRuns, [&] {
        return bench::MeasureInChild([&] {
            auto reader = ingest::GuideXmlReader::ForFile(guideGzPath);
            return StreamGuide(*reader);
        });
    });
    Print("GuideDocumentParser, sinks (.gz file)", streamedGz, MiB(guidePath));
    const auto streamedGzStream = bench::Best(kRuns, [&] {
        return bench::MeasureInChild([&] {
            // The reader draws from this stream, so the stream is declared first and thereby
            // destroyed last.
            std::ifstream file(guideGzPath, std::ios::binary);
            auto reader = ingest::GuideXmlReader::ForStream(file);
            return StreamGuide(*reader);
        });
    });
    Print("GuideDocumentParser, sinks (.gz stream)", streamedGzStream, MiB(guidePath));

    // Declared outside the block because the ratios at the end need them. The big guide is
    // measured once per reader, without the best of kRuns.
    Measurement bigFloor;
    Measurement bigStreamed;
    double bigMiB = 0;
    if (options.bigGuideMiB > 0) {
        const auto bigPath = options.dir / "big-guide.xml";
        const auto bigShape = bench::WriteGuide(bigPath, options.bigGuideMiB << 20);
        bigMiB = MiB(bigPath);
        fmt::print("\nBig guide: {} programmes, {:.1f} MiB\n", bigShape.Programmes, bigMiB);
        bigFloor = bench::MeasureInChild([&] { return BareReaderPass(bigPath); });
        Print("bare xmlTextReaderRead loop", bigFloor, bigMiB);
        bigStreamed = bench::MeasureInChild([&] {
            auto reader = ingest::GuideXmlReader::ForFile(bigPath);
            return StreamGuide(*reader);
        });
        Print("GuideDocumentParser, records to sinks", bigStreamed, bigMiB);
        // Must go here, since the clean-up at the end doesn't name this file and the folder can't
        // be removed while it is there.
        fs::remove(bigPath);
    }

    fmt::print("\nRatios\n");
#ifdef TAVLO_BENCH_HAS_LIBVLC
    Ratio("attribute playlist parse / libVLC reader", attribute, vlc, "target < 0.1");
    fmt::print("  {:<50} {:>11}   (of {})\n", "entries read right: ours", attributeRight,
               options.entries);
    fmt::print("  {:<50} {:>11}   (of {})\n", "entries read right: libVLC titles", vlcRight,
               options.entries);
    fmt::print("  libVLC's title of entry 0: \"{}\" (written: \"{}\")\n", vlcRun.firstTitle,
               bench::ExpectedName(0));
    Ratio("attribute playlist parse to a sink / libVLC reader", attributeStreamed, vlc,
          "target <= 0.1");
#endif
    fmt::print("  {:<50} {:>11}   (of {})\n", "entries read right, sink form",
               attributeStreamedRight, options.entries);
    Ratio("attribute playlist parse / wc -l", attribute, wcAttribute, "floor");
    Ratio("attribute playlist parse to a sink / wc -l", attributeStreamed, wcAttribute,
          "target <= 10");
    Ratio("simple playlist parse / wc -l", simple, wcSimple, "floor");
    Ratio("guide parse (sinks) / bare reader", streamed, floor, "target <= 1.2");
    Ratio("guide parse (lists) / bare reader", listed, floor, "lists cost memory");
    Ratio("guide parse .gz file / bare reader .gz", streamedGz, floorGz, "target <= 1.2");
    Ratio("guide parse .gz stream / bare reader .gz", streamedGzStream, floorGz, "target <= 1.2");
    // Without a big guide both measurements are still empty, and a ratio of them would mean
    // nothing.
    if (options.bigGuideMiB > 0) {
        Ratio("big guide parse / bare reader", bigStreamed, bigFloor, "target <= 1.2");
        fmt::print("  {:<50} {:7.1f} MiB   (target < 64)\n", "big guide parse peak memory",
                   bigStreamed.PeakMiB);
    }
    fs::remove(attributePath);
    fs::remove(simplePath);
    fs::remove(guidePath);
    fs::remove(guideGzPath);
    // Removes the folder only when it is left empty (a folder given with --dir may hold more).
    std::error_code ignored;
    // The error_code form reports a folder that isn't empty through its argument, where the plain
    // form would throw and end a finished run as a failure.
    fs::remove(options.dir, ignored);
    return 0;
}
