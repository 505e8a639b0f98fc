#include "core/ingest/ProgrammeGuideXmlParser.h"

#include "core/ingest/GuideDate.h"
#include "core/ingest/GuideNames.h"
#include "core/ingest/detail/GuideText.h"
#include "core/ingest/detail/Text.h"
#include "platform/async/RunOn.h"
#include "platform/base/AsciiText.h"

namespace tavlo::ingest {

using Node = GuideXmlReader::NodeType;

ProgrammeGuideXmlParser::ProgrammeGuideXmlParser(std::shared_ptr<IGuideProgrammeCheck> check,
                                                 std::shared_ptr<base::IClock> clock)
    : check_(std::move(check)), clock_(std::move(clock))
{
    if (!check_ || !clock_)
        throw std::invalid_argument("ProgrammeGuideXmlParser needs a programme check and a clock");
}

base::DateTime ProgrammeGuideXmlParser::ReferenceTime() const
{
    return clock_->UtcNow().LocalMidnightUtc();
}

GuideProgramme ProgrammeGuideXmlParser::ReadProgramme(GuideXmlReader& reader) const
{
    GuideProgramme programme;
    programme.ChannelId = detail::TrimmedAttribute(reader, guide::kChannelReferenceAttribute);
    const auto missing = base::DateTime::MinValue();
    programme.Start = ParseGuideDate(reader.Attribute(guide::kStartAttribute)).value_or(missing);
    programme.Stop = ParseGuideDate(reader.Attribute(guide::kStopAttribute)).value_or(missing);

    // Only direct children count: a rating's own <icon> or an extension's <title> deeper down
    // is not the programme's.
    const int childDepth = reader.Depth() + 1;
    detail::Subtree sub(reader);
    while (sub.Next()) {
        if (reader.Type() != Node::Element || reader.Depth() != childDepth)
            continue;
        const auto name = reader.Name();
        if (name == guide::kTitleElement) {
            if (reader.HasAttributes())
                programme.TitleAttribute = detail::TrimmedAttribute(reader, guide::kTitleAttribute);
            programme.Title = detail::ElementValue(reader, sub);
        } else if (name == guide::kSecondaryTextElement) {
            programme.SecondaryText = detail::ElementValue(reader, sub);
        } else if (name == guide::kDetailElement) {
            programme.DetailText = detail::ElementValue(reader, sub);
        } else if (name == guide::kImageElement) {
            // Guides give the image as the src attribute of an empty element; text is the
            // older form.
            auto source = detail::TrimmedAttribute(reader, guide::kImageAttribute);
            programme.Icon = source ? std::move(source) : detail::ElementValue(reader, sub);
        }
    }
    if (programme.Icon &&
        base::StartsWithIgnoringAsciiCase(*programme.Icon, guide::kRejectedImagePrefix))
        programme.Icon.reset();
    // Past the end tag, or past the element itself when it was empty.
    reader.Read();
    return programme;
}

void ProgrammeGuideXmlParser::Read(GuideXmlReader& reader, const GuideProgrammeSink& sink,
                                   ParseReport* report) const
{
    const auto reference = ReferenceTime();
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
        if (name != guide::kProgrammeElement) {
            // Channels after the first programme, and unknown (x-...) elements, are passed over
            // whole; they do not end the programme list.
            if (report && name != guide::kChannelElement)
                report->Skip(reader.Line(), "unknown element <" + std::string(name) + ">");
            reader.SkipElement();
            continue;
        }
        ++number;
        auto programme = ReadProgramme(reader);
        if (check_->IsAcceptable(programme, reference))
            sink(std::move(programme));
        else if (report)
            report->Skip(number, !programme.Title || programme.Title->empty()
                                     ? "programme without title"
                                     : "programme starting before the reference time");
    }
}

std::vector<GuideProgramme> ProgrammeGuideXmlParser::Parse(GuideXmlReader& reader,
                                                           ParseReport* report) const
{
    std::vector<GuideProgramme> programmes;
    GuideProgrammeSink sink = [&programmes](GuideProgramme&& programme) {
        programmes.push_back(std::move(programme));
    };
    Read(reader, sink, report);
    return programmes;
}

// The coroutines below take copies of everything they use, made when ParseAsync is called, so
// they do not depend on the parser object living until they run.
namespace {

async::Task<std::vector<GuideProgramme>>
ParseStreamOnPool(std::shared_ptr<IGuideProgrammeCheck> check, std::shared_ptr<base::IClock> clock,
                  std::shared_ptr<std::istream> stream)
{
    auto work = [check, clock, stream] {
        auto reader = GuideXmlReader::ForStream(*stream);
        return ProgrammeGuideXmlParser(check, clock).Parse(*reader);
    };
    auto programmes = co_await async::RunOnPool(std::move(work));
    co_return programmes;
}

async::Task<std::vector<GuideProgramme>>
ParseReaderOnPool(std::shared_ptr<IGuideProgrammeCheck> check, std::shared_ptr<base::IClock> clock,
                  std::shared_ptr<GuideXmlReader> reader)
{
    auto work = [check, clock, reader] {
        return ProgrammeGuideXmlParser(check, clock).Parse(*reader);
    };
    auto programmes = co_await async::RunOnPool(std::move(work));
    co_return programmes;
}

} // namespace

async::Task<std::vector<GuideProgramme>>
ProgrammeGuideXmlParser::ParseAsync(std::shared_ptr<std::istream> stream,
                                    async::CancellationToken /*token*/) const
{
    return ParseStreamOnPool(check_, clock_, std::move(stream));
}

async::Task<std::vector<GuideProgramme>>
ProgrammeGuideXmlParser::ParseAsync(std::shared_ptr<GuideXmlReader> reader,
                                    async::CancellationToken /*token*/) const
{
    return ParseReaderOnPool(check_, clock_, std::move(reader));
}

} // namespace tavlo::ingest
