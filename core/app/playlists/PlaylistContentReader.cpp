#include "core/app/playlists/PlaylistContentReader.h"

#include "platform/async/RunOn.h"

#include <istream>
#include <stdexcept>
#include <streambuf>

namespace tavlo::app {

namespace {

// Reads a string in place, without the copy an istringstream makes.
class StringViewBuffer : public std::streambuf {
public:
    explicit StringViewBuffer(const std::string& text)
    {
        auto* begin = const_cast<char*>(text.data());
        setg(begin, begin, begin + text.size());
    }

protected:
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
    models::ChannelModel entry;
    entry.Integer1 = parsed.Index;
    entry.Text1 = std::move(parsed.DisplayName);
    entry.Text2 = std::move(parsed.Name);
    entry.Text3 = std::move(parsed.Url);
    entry.Text4 = std::move(parsed.Tag);
    entry.Text6 = std::move(parsed.Extra);
    return entry;
}

} // namespace

PlaylistContentReader::PlaylistContentReader(
    std::shared_ptr<ingest::IPlaylistFormatDetector> detector,
    std::shared_ptr<ingest::IPlaylistParserResolver> parsers)
    : detector_(std::move(detector)), parsers_(std::move(parsers))
{
    if (!detector_ || !parsers_)
        throw std::invalid_argument("PlaylistContentReader needs a format detector and parsers");
}

std::optional<std::int32_t> PlaylistContentReader::DetectFormat(const std::string& data) const
{
    StringViewBuffer buffer(data);
    std::istream stream(&buffer);
    std::optional<std::int32_t> kind;
    if (!detector_->DetectKind(stream, kind))
        return std::nullopt;
    return kind;
}

bool PlaylistContentReader::HasParser(std::int32_t format) const
{
    try {
        return parsers_->GetParser(format) != nullptr;
    } catch (const std::invalid_argument&) {
        return false;
    }
}

std::vector<ingest::ParsedGroup> PlaylistContentReader::Parse(const std::string& data,
                                                              std::int32_t format) const
{
    auto parser = parsers_->GetParser(format);
    if (!parser)
        throw std::invalid_argument("no playlist parser reads format " + std::to_string(format));
    StringViewBuffer buffer(data);
    std::istream stream(&buffer);
    return parser->Parse(stream);
}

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

async::Task<std::vector<PlaylistGroup>>
PlaylistContentReader::ReadAsync(std::shared_ptr<const std::string> data, std::int32_t format) const
{
    auto work = [this, data, format] { return Map(Parse(*data, format)); };
    auto groups = co_await async::RunOnPool(std::move(work));
    co_return groups;
}

} // namespace tavlo::app
