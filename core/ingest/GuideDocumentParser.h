#pragma once

#include "core/ingest/ChannelListXmlParser.h"
#include "core/ingest/CombinedParseResult.h"
#include "core/ingest/ProgrammeGuideXmlParser.h"

#include <filesystem>

namespace tavlo::ingest {

class IGuideDocumentParser {
public:
    virtual ~IGuideDocumentParser() = default;

    // Reads a whole guide in one forward pass: its channels, then its programmes, handing each
    // record to its sink as soon as it is read. Blocks; throws GuideFormatError.
    virtual void Read(GuideXmlReader& reader, const GuideChannelSink& onChannel,
                      const GuideProgrammeSink& onProgramme,
                      ParseReport* report = nullptr) const = 0;
    virtual CombinedParseResult Parse(GuideXmlReader& reader,
                                      ParseReport* report = nullptr) const = 0;

    // The same on the task pool. A failure loses the whole result.
    virtual async::Task<CombinedParseResult> ParseAsync(std::shared_ptr<std::istream> stream,
                                                        async::CancellationToken token) const = 0;
    virtual async::Task<CombinedParseResult> ParseAsync(std::shared_ptr<GuideXmlReader> reader,
                                                        async::CancellationToken token) const = 0;
    // A guide file, plain or gzip-compressed.
    virtual async::Task<CombinedParseResult>
    ParseFileAsync(std::filesystem::path path, async::CancellationToken token) const = 0;
};

class GuideDocumentParser : public IGuideDocumentParser {
public:
    GuideDocumentParser(std::shared_ptr<IProgrammeGuideXmlParser> programmes,
                        std::shared_ptr<IChannelListXmlParser> channels);

    void Read(GuideXmlReader& reader, const GuideChannelSink& onChannel,
              const GuideProgrammeSink& onProgramme, ParseReport* report = nullptr) const override;
    CombinedParseResult Parse(GuideXmlReader& reader, ParseReport* report = nullptr) const override;
    async::Task<CombinedParseResult> ParseAsync(std::shared_ptr<std::istream> stream,
                                                async::CancellationToken token) const override;
    async::Task<CombinedParseResult> ParseAsync(std::shared_ptr<GuideXmlReader> reader,
                                                async::CancellationToken token) const override;
    async::Task<CombinedParseResult> ParseFileAsync(std::filesystem::path path,
                                                    async::CancellationToken token) const override;

private:
    std::shared_ptr<IProgrammeGuideXmlParser> programmes_;
    std::shared_ptr<IChannelListXmlParser> channels_;
};

} // namespace tavlo::ingest
