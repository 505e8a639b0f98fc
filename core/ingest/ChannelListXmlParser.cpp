/*
 * Walks the channel part of a guide with one forward-only reader and turns channel elements into
 * records. Read finds the elements, ReadChannel consumes one and leaves the reader on the node
 * after it, and the shared check decides whether the record goes to the sink or is reported as
 * skipped. Parse is Read with a vector as its sink; the ParseAsync forms run Parse on the pool,
 * without a report.
 */
#include "core/ingest/ChannelListXmlParser.h"

#include "core/ingest/GuideNames.h"
#include "core/ingest/detail/GuideText.h"
#include "core/ingest/detail/Text.h"
#include "platform/async/RunOn.h"
#include "platform/base/AsciiText.h"

#include <algorithm>

namespace tavlo::ingest {

using Node = GuideXmlReader::NodeType;

ChannelListXmlParser::ChannelListXmlParser(std::shared_ptr<IGuideChannelCheck> check)
    : check_(std::move(check))
{
    if (!check_)
        throw std::invalid_argument("ChannelListXmlParser needs a channel check");
}

// Each field keeps the first value found for it, so a second display name or icon changes nothing.
GuideChannel ChannelListXmlParser::ReadChannel(GuideXmlReader& reader) const
{
    GuideChannel channel;
    detail::Subtree sub(reader);
    while (sub.Next()) {
        const auto type = reader.Type();
        if (type == Node::Text) {
            // Text reached by this loop can fill the icon too, with each ':' turned into '_':
            // "a:b" gives "a_b".
            if (!channel.Icon) {
                std::string text(reader.Value().value_or(""));
                std::replace(text.begin(), text.end(), ':', '_');
                channel.Icon = std::string(detail::Trim(text));
            }
        } else if (type == Node::Element) {
            const auto name = reader.Name();
            if (name == guide::kNameElement) {
                // The value is read even when a name is already set, since reading it takes the
                // element's text out of this loop. Left there, the text would be seen as Text
                // above and could become the icon.
                auto value = detail::ElementValue(reader, sub);
                if (!channel.DisplayName)
                    channel.DisplayName = std::move(value);
            } else if (name == guide::kImageElement && reader.HasAttributes()) {
                if (!channel.Icon)
                    channel.Icon = detail::TrimmedAttribute(reader, guide::kImageAttribute);
            } else if (name == guide::kChannelElement && reader.HasAttributes()) {
                if (!channel.ChannelId)
                    channel.ChannelId = detail::TrimmedAttribute(reader, guide::kIdAttribute);
            }
        }
    }
    // Removing one character is enough because kTrailingText is one character long: "logo.png?"
    // becomes "logo.png".
    if (channel.Icon && channel.Icon->ends_with(guide::kTrailingText))
        channel.Icon->pop_back();
    if (channel.Icon &&
        base::StartsWithIgnoringAsciiCase(*channel.Icon, guide::kRejectedImagePrefix))
        channel.Icon.reset();
    // Past the end tag, or past the element itself when it was empty.
    reader.Read();
    // Only a comment directly after the end tag can supply a missing name; a line break between
    // the two is a node of its own and rules it out.
    if (reader.Type() == Node::Comment) {
        if (!channel.DisplayName)
            channel.DisplayName = std::string(detail::Trim(reader.Value().value_or("")));
        reader.Read();
    }
    return channel;
}

void ChannelListXmlParser::Read(GuideXmlReader& reader, const GuideChannelSink& sink,
                                ParseReport* report) const
{
    reader.Start();
    std::int64_t number = 0;
    while (!reader.AtEnd()) {
        if (reader.Type() != Node::Element) {
            reader.Read();
            continue;
        }
        const auto name = reader.Name();
        if (guide::IsContainer(name)) {
            reader.Read();
            continue;
        }
        if (name == guide::kProgrammeElement)
            return;
        if (name != guide::kChannelElement) {
            // Unknown elements (x-... extensions) do not end the channel list.
            if (report)
                report->Skip(reader.Line(), "unknown element <" + std::string(name) + ">");
            // The report comes before this call, which moves the reader and with it the line
            // number.
            reader.SkipElement();
            continue;
        }
        // Counts dropped channels too, so if the third one fails the check, it is reported as 3.
        ++number;
        // No Read() follows: ReadChannel has already moved on, and another step could pass over
        // the next channel.
        auto channel = ReadChannel(reader);
        if (check_->IsComplete(channel))
            sink(std::move(channel));
        else if (report)
            report->Skip(number, "channel without id or name");
    }
}

std::vector<GuideChannel> ChannelListXmlParser::Parse(GuideXmlReader& reader,
                                                      ParseReport* report) const
{
    std::vector<GuideChannel> channels;
    GuideChannelSink sink = [&channels](GuideChannel&& channel) {
        channels.push_back(std::move(channel));
    };
    Read(reader, sink, report);
    return channels;
}

// The coroutines below take copies of everything they use, made when ParseAsync is called, so
// they do not depend on the parser object living until they run.
namespace {

async::Task<std::vector<GuideChannel>> ParseStreamOnPool(std::shared_ptr<IGuideChannelCheck> check,
                                                         std::shared_ptr<std::istream> stream)
{
    // The reader uses the stream by reference; the captured pointer keeps the stream alive until
    // the reader is gone.
    auto work = [check, stream] {
        auto reader = GuideXmlReader::ForStream(*stream);
        return ChannelListXmlParser(check).Parse(*reader);
    };
    auto channels = co_await async::RunOnPool(std::move(work));
    co_return channels;
}

async::Task<std::vector<GuideChannel>> ParseReaderOnPool(std::shared_ptr<IGuideChannelCheck> check,
                                                         std::shared_ptr<GuideXmlReader> reader)
{
    // The parse moves this reader on a pool thread, so the caller must not use it until the task
    // ends.
    auto work = [check, reader] { return ChannelListXmlParser(check).Parse(*reader); };
    auto channels = co_await async::RunOnPool(std::move(work));
    co_return channels;
}

} // namespace

async::Task<std::vector<GuideChannel>>
ChannelListXmlParser::ParseAsync(std::shared_ptr<std::istream> stream,
                                 async::CancellationToken /*token*/) const
{
    return ParseStreamOnPool(check_, std::move(stream));
}

async::Task<std::vector<GuideChannel>>
ChannelListXmlParser::ParseAsync(std::shared_ptr<GuideXmlReader> reader,
                                 async::CancellationToken /*token*/) const
{
    return ParseReaderOnPool(check_, std::move(reader));
}

} // namespace tavlo::ingest
