#include "core/ingest/GuideDocumentParser.h"

#include "platform/async/RunOn.h"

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

async::Task<CombinedParseResult>
GuideDocumentParser::ParseAsync(std::shared_ptr<std::istream> stream,
                                async::CancellationToken /*token*/) const
{
    auto programmes = programmes_;
    auto channels = channels_;
    auto work = [programmes, channels, stream] {
        auto reader = GuideXmlReader::ForStream(*stream);
        return GuideDocumentParser(programmes, channels).Parse(*reader);
    };
    auto result = co_await async::RunOnPool(std::move(work));
    co_return result;
}

async::Task<CombinedParseResult>
GuideDocumentParser::ParseAsync(std::shared_ptr<GuideXmlReader> reader,
                                async::CancellationToken /*token*/) const
{
    auto programmes = programmes_;
    auto channels = channels_;
    auto work = [programmes, channels, reader] {
        return GuideDocumentParser(programmes, channels).Parse(*reader);
    };
    auto result = co_await async::RunOnPool(std::move(work));
    co_return result;
}

async::Task<CombinedParseResult>
GuideDocumentParser::ParseFileAsync(std::filesystem::path path,
                                    async::CancellationToken /*token*/) const
{
    auto programmes = programmes_;
    auto channels = channels_;
    auto work = [programmes, channels, path] {
        auto reader = GuideXmlReader::ForFile(path);
        return GuideDocumentParser(programmes, channels).Parse(*reader);
    };
    auto result = co_await async::RunOnPool(std::move(work));
    co_return result;
}

} // namespace tavlo::ingest
