/*
 * Joins a channel parser and a programme parser over one reader, so that a whole guide is read in
 * a single pass. Parse collects both kinds of record into one result. The async forms differ in
 * how they obtain the reader, which they wrap in a factory and hand to ParseOnPool; there a new
 * parser object runs Parse on the pool, without a report.
 */
#include "core/ingest/GuideDocumentParser.h"

#include "platform/async/RunOn.h"

#include <functional>

namespace tavlo::ingest {

GuideDocumentParser::GuideDocumentParser(std::shared_ptr<IProgrammeGuideXmlParser> programmes,
                                         std::shared_ptr<IChannelListXmlParser> channels)
    : programmes_(std::move(programmes)), channels_(std::move(channels))
{
    if (!programmes_ || !channels_)
        throw std::invalid_argument("GuideDocumentParser needs a programme and a channel parser");
}

void GuideDocumentParser::Read(GuideXmlReader& reader, const GuideChannelSink& onChannel,
                               const GuideProgrammeSink& onProgramme, ParseReport* report) const
{
    // The order matters: the channel parser stops on the first programme element and the programme
    // parser goes on from there. A channel element that comes after the first programme is
    // therefore not seen by the channel parser.
    channels_->Read(reader, onChannel, report);
    programmes_->Read(reader, onProgramme, report);
}

CombinedParseResult GuideDocumentParser::Parse(GuideXmlReader& reader, ParseReport* report) const
{
    CombinedParseResult result;
    GuideChannelSink onChannel = [&result](GuideChannel&& channel) {
        result.Channels.push_back(std::move(channel));
    };
    GuideProgrammeSink onProgramme = [&result](GuideProgramme&& programme) {
        result.Programmes.push_back(std::move(programme));
    };
    Read(reader, onChannel, onProgramme, report);
    return result;
}

// The coroutine below takes copies of everything it uses, made when a ParseAsync is called, so
// it does not depend on the parser object living until it runs. `open` makes the reader on the
// pool thread.
namespace {

using ReaderFactory = std::function<std::shared_ptr<GuideXmlReader>()>;

async::Task<CombinedParseResult> ParseOnPool(std::shared_ptr<IProgrammeGuideXmlParser> programmes,
                                             std::shared_ptr<IChannelListXmlParser> channels,
                                             ReaderFactory open)
{
    auto work = [programmes, channels, open] {
        // Opening happens inside the work, so a stream or file that cannot be opened fails the
        // task, not the call that made it.
        auto reader = open();
        return GuideDocumentParser(programmes, channels).Parse(*reader);
    };
    auto result = co_await async::RunOnPool(std::move(work));
    co_return result;
}

} // namespace

async::Task<CombinedParseResult>
GuideDocumentParser::ParseAsync(std::shared_ptr<std::istream> stream,
                                async::CancellationToken /*token*/) const
{
    // The reader works on the stream by reference; this captured pointer keeps the stream alive as
    // long as the factory exists.
    ReaderFactory open = [stream]() -> std::shared_ptr<GuideXmlReader> {
        return GuideXmlReader::ForStream(*stream);
    };
    return ParseOnPool(programmes_, channels_, std::move(open));
}

async::Task<CombinedParseResult>
GuideDocumentParser::ParseAsync(std::shared_ptr<GuideXmlReader> reader,
                                async::CancellationToken /*token*/) const
{
    // Hands back the caller's own reader, so the parse begins where that reader stands and moves
    // it along.
    ReaderFactory open = [reader] { return reader; };
    return ParseOnPool(programmes_, channels_, std::move(open));
}

async::Task<CombinedParseResult>
GuideDocumentParser::ParseFileAsync(std::filesystem::path path,
                                    async::CancellationToken /*token*/) const
{
    ReaderFactory open = [path]() -> std::shared_ptr<GuideXmlReader> {
        return GuideXmlReader::ForFile(path);
    };
    return ParseOnPool(programmes_, channels_, std::move(open));
}

} // namespace tavlo::ingest
