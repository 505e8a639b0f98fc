#pragma once

#include "core/ingest/GuideProgramme.h"
#include "core/ingest/GuideProgrammeCheck.h"
#include "core/ingest/GuideXmlReader.h"
#include "core/ingest/ParseReport.h"
#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"
#include "platform/base/Clock.h"

#include <functional>
#include <memory>
#include <vector>

namespace tavlo::ingest {

using GuideProgrammeSink = std::function<void(GuideProgramme&&)>;

class IProgrammeGuideXmlParser {
public:
    virtual ~IProgrammeGuideXmlParser() = default;

    // Reads programme elements from the reader's position to the end of the document, passing
    // over containers, channel elements and unknown elements; each accepted programme goes to
    // `sink` as soon as it is read, so a guide of any size parses in constant memory.
    // Blocks; throws GuideFormatError on a malformed document.
    virtual void Read(GuideXmlReader& reader, const GuideProgrammeSink& sink,
                      ParseReport* report = nullptr) const = 0;
    virtual std::vector<GuideProgramme> Parse(GuideXmlReader& reader,
                                              ParseReport* report = nullptr) const = 0;

    // The same on the task pool (see IChannelListXmlParser for the stream and the token).
    virtual async::Task<std::vector<GuideProgramme>>
    ParseAsync(std::shared_ptr<std::istream> stream, async::CancellationToken token) const = 0;
    virtual async::Task<std::vector<GuideProgramme>>
    ParseAsync(std::shared_ptr<GuideXmlReader> reader, async::CancellationToken token) const = 0;
};

// Reads the programme section of an XML programme guide. The reference time of the programme
// check is the start of the local day of the clock's now, taken once per parse.
class ProgrammeGuideXmlParser : public IProgrammeGuideXmlParser {
public:
    ProgrammeGuideXmlParser(std::shared_ptr<IGuideProgrammeCheck> check,
                            std::shared_ptr<base::IClock> clock);

    void Read(GuideXmlReader& reader, const GuideProgrammeSink& sink,
              ParseReport* report = nullptr) const override;
    std::vector<GuideProgramme> Parse(GuideXmlReader& reader,
                                      ParseReport* report = nullptr) const override;
    async::Task<std::vector<GuideProgramme>>
    ParseAsync(std::shared_ptr<std::istream> stream, async::CancellationToken token) const override;
    async::Task<std::vector<GuideProgramme>>
    ParseAsync(std::shared_ptr<GuideXmlReader> reader,
               async::CancellationToken token) const override;

    // The time every start is compared with: local midnight of today, as UTC.
    base::DateTime ReferenceTime() const;

private:
    std::shared_ptr<IGuideProgrammeCheck> check_;
    std::shared_ptr<base::IClock> clock_;
};

} // namespace tavlo::ingest
