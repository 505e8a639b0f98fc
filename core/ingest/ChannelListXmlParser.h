#pragma once

#include "core/ingest/GuideChannel.h"
#include "core/ingest/GuideChannelCheck.h"
#include "core/ingest/GuideXmlReader.h"
#include "core/ingest/ParseReport.h"
#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"

#include <functional>
#include <memory>
#include <vector>

namespace tavlo::ingest {

using GuideChannelSink = std::function<void(GuideChannel&&)>;

class IChannelListXmlParser {
public:
    virtual ~IChannelListXmlParser() = default;

    // Reads channel elements from the reader's position until the first programme element (the
    // reader is left on it) or the end of the document; each kept channel goes to `sink`.
    // Blocks; throws GuideFormatError on a malformed document.
    virtual void Read(GuideXmlReader& reader, const GuideChannelSink& sink,
                      ParseReport* report = nullptr) const = 0;
    virtual std::vector<GuideChannel> Parse(GuideXmlReader& reader,
                                            ParseReport* report = nullptr) const = 0;

    // The same on the task pool. The stream form reads from the stream's current position and
    // leaves the stream open. The token is passed on but a running parse does not stop for it.
    virtual async::Task<std::vector<GuideChannel>>
    ParseAsync(std::shared_ptr<std::istream> stream, async::CancellationToken token) const = 0;
    virtual async::Task<std::vector<GuideChannel>>
    ParseAsync(std::shared_ptr<GuideXmlReader> reader, async::CancellationToken token) const = 0;
};

// Reads the channel section of an XML programme guide.
class ChannelListXmlParser : public IChannelListXmlParser {
public:
    explicit ChannelListXmlParser(std::shared_ptr<IGuideChannelCheck> check);

    void Read(GuideXmlReader& reader, const GuideChannelSink& sink,
              ParseReport* report = nullptr) const override;
    std::vector<GuideChannel> Parse(GuideXmlReader& reader,
                                    ParseReport* report = nullptr) const override;
    async::Task<std::vector<GuideChannel>>
    ParseAsync(std::shared_ptr<std::istream> stream, async::CancellationToken token) const override;
    async::Task<std::vector<GuideChannel>>
    ParseAsync(std::shared_ptr<GuideXmlReader> reader,
               async::CancellationToken token) const override;

private:
    GuideChannel ReadChannel(GuideXmlReader& reader) const;

    std::shared_ptr<IGuideChannelCheck> check_;
};

} // namespace tavlo::ingest
