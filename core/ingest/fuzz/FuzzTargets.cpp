/*
 * Puts the raw bytes of a fuzz input into a string stream and runs one reader over it, dropping
 * the result. The playlist targets build a new reader for each call, while the guide target keeps
 * one parser for the whole process. Only the guide target expects an exception, GuideFormatError.
 */
#include "core/ingest/fuzz/FuzzTargets.h"

#include "core/ingest/AttributePlaylistParser.h"
#include "core/ingest/GuideDocumentParser.h"
#include "core/ingest/PlaylistFormatDetector.h"
#include "core/ingest/SimplePlaylistParser.h"

#include <sstream>
#include <string>

namespace tavlo::ingest::fuzz {

namespace {

std::istringstream Stream(const std::uint8_t* data, std::size_t size)
{
    // The size is given explicitly, so zero bytes stay part of the text, and the stream holds its
    // own copy.
    return std::istringstream(std::string(reinterpret_cast<const char*>(data), size));
}

} // namespace

void FuzzDetector(const std::uint8_t* data, std::size_t size)
{
    auto stream = Stream(data, size);
    std::optional<std::int32_t> kind;
    PlaylistFormatDetector().DetectKind(stream, kind);
}

void FuzzSimplePlaylist(const std::uint8_t* data, std::size_t size)
{
    auto stream = Stream(data, size);
    ParseReport report;
    SimplePlaylistParser().Parse(stream, &report);
}

void FuzzAttributePlaylist(const std::uint8_t* data, std::size_t size)
{
    auto stream = Stream(data, size);
    ParseReport report;
    AttributePlaylistParser().Parse(stream, &report);
}

void FuzzGuide(const std::uint8_t* data, std::size_t size)
{
    // A clock set to a fixed moment keeps the outcome of an input independent of when it is run.
    static const auto clock = std::make_shared<base::ManualClock>(
        base::DateTime(2000, 1, 1, 0, 0, 0, base::DateTimeKind::Utc));
    static const GuideDocumentParser parser(
        std::make_shared<ProgrammeGuideXmlParser>(std::make_shared<GuideProgrammeCheck>(), clock),
        std::make_shared<ChannelListXmlParser>(std::make_shared<GuideChannelCheck>()));
    auto stream = Stream(data, size);
    try {
        auto reader = GuideXmlReader::ForStream(stream, "fuzz input");
        ParseReport report;
        parser.Parse(*reader, &report);
    } catch (const GuideFormatError&) {
    }
}

} // namespace tavlo::ingest::fuzz
