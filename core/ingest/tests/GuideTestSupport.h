#pragma once

#include "core/ingest/GuideDocumentParser.h"
#include "core/ingest/GuideXmlReader.h"

#include <sstream>
#include <string>

namespace tavlo::ingest::test {

// A clock long before every sample guide, so that the programme check keeps their programmes.
inline std::shared_ptr<base::ManualClock> EarlyClock()
{
    return std::make_shared<base::ManualClock>(
        base::DateTime(1990, 1, 2, 12, 0, 0, base::DateTimeKind::Utc));
}

inline std::shared_ptr<ProgrammeGuideXmlParser>
MakeProgrammeParser(std::shared_ptr<base::IClock> clock = EarlyClock())
{
    return std::make_shared<ProgrammeGuideXmlParser>(std::make_shared<GuideProgrammeCheck>(),
                                                     std::move(clock));
}

inline std::shared_ptr<ChannelListXmlParser> MakeChannelParser()
{
    return std::make_shared<ChannelListXmlParser>(std::make_shared<GuideChannelCheck>());
}

inline GuideDocumentParser MakeDocumentParser(std::shared_ptr<base::IClock> clock = EarlyClock())
{
    return GuideDocumentParser(MakeProgrammeParser(std::move(clock)), MakeChannelParser());
}

// A reader over an in-memory document; keeps its stream alive.
class TextGuide {
public:
    explicit TextGuide(std::string text)
        : stream_(std::move(text)), reader_(GuideXmlReader::ForStream(stream_, "test guide"))
    {}
    GuideXmlReader& Reader() { return *reader_; }

private:
    std::istringstream stream_;
    std::unique_ptr<GuideXmlReader> reader_;
};

} // namespace tavlo::ingest::test
