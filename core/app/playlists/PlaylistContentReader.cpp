/*
 * Turns playlist bytes into finished entries in one pass. The stream reader detects the format and
 * feeds a mapping sink, which checks each entry, corrects its title, sets its kind and passes
 * batches to a target. The other reading forms wrap that one: the string form supplies a stream
 * over the text, and the collecting form supplies a target that gathers groups. Parser and sink
 * write to one report, from which the skip and change counts are taken. Detecting, parsing and
 * mapping can also be run as separate steps, without the entry check.
 */
#include "core/app/playlists/PlaylistContentReader.h"

#include "core/data/MappingProfiles.h"
#include "core/ingest/NumberedTitle.h"
#include "core/models/ChannelModelFields.h"
#include "platform/async/RunOn.h"

#include <istream>
#include <span>
#include <stdexcept>
#include <streambuf>
#include <unordered_map>

namespace tavlo::app {

namespace {

// Reads a string in place, without the copy an istringstream makes.
class StringViewBuffer : public std::streambuf {
public:
    // The buffer points into the caller's text, which must outlive it and stay unchanged. The cast
    // only satisfies setg, which wants a mutable pointer; no put area is set.
    explicit StringViewBuffer(const std::string& text)
    {
        auto* begin = const_cast<char*>(text.data());
        setg(begin, begin, begin + text.size());
    }

protected:
    // The base class refuses every seek, so without this override tellg and seekg would fail. The
    // end itself is a valid target; anything outside the text returns -1 and leaves the position
    // alone. In a text of 10 characters read up to 4, an offset of -1 from the current position
    // gives 3.
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction,
                     std::ios_base::openmode) override
    {
        char* target = direction == std::ios_base::beg   ? eback() + offset
                       : direction == std::ios_base::cur ? gptr() + offset
                                                         : egptr() + offset;
        if (target < eback() || target > egptr())
            return pos_type(off_type(-1));
        setg(eback(), target, egptr());
        return pos_type(target - eback());
    }
    pos_type seekpos(pos_type position, std::ios_base::openmode mode) override
    {
        return seekoff(off_type(position), std::ios_base::beg, mode);
    }
};

models::ChannelModel ToEntry(ingest::ParsedChannel&& parsed)
{
    models::PlaylistEntry entry;
    models::Position(entry) = parsed.Index;
    models::AlternativeName(entry) = std::move(parsed.DisplayName);
    models::Name(entry) = std::move(parsed.Name);
    models::StreamAddress(entry) = std::move(parsed.Url);
    models::GuideKey(entry) = std::move(parsed.Tag);
    models::LogoAddress(entry) = std::move(parsed.Extra);
    // Needs the name, the alternative name and the guide key already set. The kind is decided
    // afterwards, from the entry with its corrected name and numbers.
    PlaylistContentReader::CorrectTitle(entry);
    models::Kind(entry) = models::ToInt(data::ContentKindOf(entry));
    return entry;
}

// Finishes the parser's entries batch by batch and hands them on, so that only one batch of
// parsed entries is held at a time, never the bytes.
class EntryMappingSink : public ingest::PlaylistSink {
public:
    // Target and report are held by reference and must outlive the sink.
    EntryMappingSink(IPlaylistEntrySink& target, PlaylistOrigin origin, ingest::ParseReport& report)
        : target_(target), origin_(origin), report_(report)
    {}

    void OnGroup(ingest::ParsedGroup group) override
    {
        // Maps the parser's group id to the order of announcement, which is the index the target
        // uses: ids 7 and 3, announced in that order, become 0 and 1.
        positions_[group.Id] = groupCount_++;
        target_.OnGroup(std::move(group.Name));
    }

    void OnEntries(std::span<ingest::ParsedChannel> entries) override
    {
        // Set before the checks, so a batch whose entries are all left out still counts as handed
        // over.
        touched_ = true;
        batch_.clear();
        batch_.reserve(entries.size());
        for (auto& parsed : entries) {
            // Must run before the entry is moved from below. Its skips are added to the parser's
            // own in the shared report.
            const auto verdict = PlaylistEntryCheck::Check(parsed, origin_);
            if (verdict.SkipReason) {
                report_.Skip(0, *verdict.SkipReason);
                continue;
            }
            if (verdict.Changed)
                ++report_.Changed;
            const auto position = positions_.find(parsed.GroupId);
            // A group must be announced before its entries. This error is not an invalid_argument,
            // so the handler in Read does not mistake it for an unreadable format.
            if (position == positions_.end())
                throw std::logic_error("an entry names group " + std::to_string(parsed.GroupId) +
                                       ", which was never announced");
            batch_.push_back(GroupedEntry{position->second, ToEntry(std::move(parsed))});
        }
        // Counts only the entries that passed the check; this total later decides whether the
        // playlist has any entries. The batch is reused, so the target must take what it needs
        // during the call.
        entryCount_ += batch_.size();
        if (!batch_.empty())
            target_.OnEntries(batch_);
    }

    // Whether the parser handed anything over.
    bool Touched() const { return touched_ || groupCount_ > 0; }
    std::size_t EntryCount() const { return entryCount_; }

private:
    IPlaylistEntrySink& target_;
    PlaylistOrigin origin_;
    ingest::ParseReport& report_;
    std::unordered_map<std::int32_t, std::size_t> positions_;
    std::vector<GroupedEntry> batch_;
    std::size_t groupCount_ = 0;
    std::size_t entryCount_ = 0;
    bool touched_ = false;
};

// Collects the finished entries into groups.
class GroupCollector : public IPlaylistEntrySink {
public:
    explicit GroupCollector(std::vector<PlaylistGroup>& groups) : groups_(groups) {}

    void OnGroup(std::optional<std::string> name) override
    {
        PlaylistGroup group;
        group.Name = std::move(name);
        // Creates an empty list instead of none, which the append in OnEntries relies on.
        group.Entries.emplace();
        groups_.push_back(std::move(group));
    }
    void OnEntries(std::span<GroupedEntry> entries) override
    {
        // The index is valid because groups are appended in the order in which the mapping sink
        // numbers them. Entries are moved out of the batch, not copied.
        for (auto& entry : entries)
            groups_[entry.Group].Entries->push_back(std::move(entry.Entry));
    }

private:
    std::vector<PlaylistGroup>& groups_;
};

// With 3 skipped lines the text reads "no entries found: 3 lines skipped", followed by the first
// sample's reason if there is one.
std::string NoEntriesReason(const ingest::ParseReport& report)
{
    std::string reason = "no entries found: " + std::to_string(report.Skipped) + " lines skipped";
    if (!report.Samples.empty())
        reason += ", first: " + report.Samples.front().Reason;
    return reason;
}

} // namespace

PlaylistContentReader::PlaylistContentReader(
    std::shared_ptr<ingest::IPlaylistFormatDetector> detector,
    std::shared_ptr<ingest::IPlaylistParserResolver> parsers)
    : detector_(std::move(detector)), parsers_(std::move(parsers)), stream_(detector_, parsers_)
{
    if (!detector_ || !parsers_)
        throw std::invalid_argument("PlaylistContentReader needs a format detector and parsers");
}

std::optional<std::int32_t> PlaylistContentReader::DetectFormat(const std::string& data) const
{
    StringViewBuffer buffer(data);
    std::istream stream(&buffer);
    std::optional<std::int32_t> kind;
    // An empty result can also come from a detector that succeeds without setting a kind.
    if (!detector_->DetectKind(stream, kind))
        return std::nullopt;
    return kind;
}

// Works in two steps: first a better name is chosen, then a numbered title found in the
// alternative name overrides it. With name and guide key "news1" and alternative name "News One",
// the name becomes "News One". Two absent values compare equal, so an entry with neither name nor
// key also takes its alternative name.
void PlaylistContentReader::CorrectTitle(models::PlaylistEntry& entry)
{
    // A name that only repeats the guide key says less than the line's own text.
    if (models::Name(entry) == models::GuideKey(entry) &&
        models::Name(entry) != models::AlternativeName(entry))
        models::Name(entry) = models::AlternativeName(entry);
    std::optional<ingest::NumberedTitle> title;
    try {
        title = ingest::NumberedTitleParser::ParseNumberedTitle(
            models::AlternativeName(entry).value_or(""));
    } catch (const std::invalid_argument&) {
        // A number too large for a season or episode: the line keeps its name.
        title.reset();
    }
    // Name and both numbers are set together or not at all. A title parsed with the numbers 2 and
    // 5 gives season 2, episode 5 and a name without them.
    if (title && title->IsValid()) {
        models::Name(entry) = title->Title;
        models::SeasonNumber(entry) = title->First;
        models::EpisodeNumber(entry) = title->Second;
    }
}

std::vector<ingest::ParsedGroup> PlaylistContentReader::Parse(const std::string& data,
                                                              std::int32_t format,
                                                              ingest::ParseReport* report) const
{
    // A format without a parser throws here, whereas Read reports it as not a playlist.
    auto parser = parsers_->GetParser(format);
    if (!parser)
        throw std::invalid_argument("no playlist parser reads format " + std::to_string(format));
    StringViewBuffer buffer(data);
    std::istream stream(&buffer);
    return parser->Parse(stream, report);
}

// Takes the parsed groups by value and moves their texts out. No entry is checked against an
// origin here, so none is left out and the result can hold more entries than Read gives.
std::vector<PlaylistGroup> PlaylistContentReader::Map(std::vector<ingest::ParsedGroup> parsed)
{
    std::vector<PlaylistGroup> groups;
    groups.reserve(parsed.size());
    for (auto& source : parsed) {
        PlaylistGroup group;
        group.Name = std::move(source.Name);
        group.Entries.emplace();
        group.Entries->reserve(source.Channels.size());
        for (auto& channel : source.Channels)
            group.Entries->push_back(ToEntry(std::move(channel)));
        // Entries are built; the parsed ones can go before the next group is mapped.
        source.Channels = {};
        groups.push_back(std::move(group));
    }
    return groups;
}

PlaylistReading PlaylistContentReader::Read(const std::string& data, PlaylistOrigin origin) const
{
    StringViewBuffer buffer(data);
    std::istream stream(&buffer);
    return Read(stream, origin);
}

PlaylistReading PlaylistContentReader::Read(std::istream& stream, PlaylistOrigin origin) const
{
    PlaylistReading reading;
    GroupCollector collector(reading.Groups);
    auto read = Read(stream, collector, origin);
    // The inner call returns the counts and the failure, while the collector filled the groups of
    // the local reading. On failure those are dropped, so a playlist with named but empty groups
    // returns no groups.
    read.Groups = read.Failure ? std::vector<PlaylistGroup>() : std::move(reading.Groups);
    return read;
}

// All other reading forms end here. A target may already have received groups when a failure is
// returned or an exception leaves, so it must not treat them as final before this returns without
// a failure.
PlaylistReading PlaylistContentReader::Read(std::istream& stream, IPlaylistEntrySink& target,
                                            PlaylistOrigin origin) const
{
    PlaylistReading reading;
    ingest::ParseReport report;
    EntryMappingSink sink(target, origin, report);
    std::optional<std::int32_t> format;
    try {
        format = stream_.Read(stream, sink, &report);
    } catch (const std::invalid_argument&) {
        // No parser reads the detected format: the stream reader says so before it hands
        // anything over.
        if (sink.Touched())
            throw;
        format.reset();
    }
    if (!format) {
        reading.Failure = "not a playlist";
        return reading;
    }
    reading.Recognised = true;
    reading.EntryCount = sink.EntryCount();
    reading.Skipped = report.Skipped;
    reading.Changed = report.Changed;
    if (!report.Samples.empty())
        reading.FirstSkipReason = report.Samples.front().Reason;
    // Recognised stays true here, which tells an empty playlist from bytes that are no playlist.
    // If all 5 parsed entries are refused by the check, this failure is set too.
    if (reading.EntryCount == 0)
        reading.Failure = NoEntriesReason(report);
    return reading;
}

async::Task<PlaylistReading>
PlaylistContentReader::ReadAsync(std::shared_ptr<const std::string> data) const
{
    // The captured pointer keeps the text alive on the pool, but the reader itself is captured as
    // a bare pointer and must outlive the task. No origin is passed, so the entries are checked as
    // a server's.
    auto work = [this, data] { return Read(*data); };
    auto reading = co_await async::RunOnPool(std::move(work));
    co_return reading;
}

async::Task<PlaylistReading>
PlaylistContentReader::ReadAsync(std::shared_ptr<std::streambuf> source) const
{
    auto work = [this, source] {
        // The stream does not own its buffer; the captured pointer keeps the source alive until
        // the read ends. A source that waits for data blocks this pool thread meanwhile.
        std::istream stream(source.get());
        return Read(stream);
    };
    auto reading = co_await async::RunOnPool(std::move(work));
    co_return reading;
}

} // namespace tavlo::app
