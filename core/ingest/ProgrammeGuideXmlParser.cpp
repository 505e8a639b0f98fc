/*
 * Turns the programme elements of an XML guide into GuideProgramme values in one forward pass.
 * Read walks the nodes, has ReadProgramme gather one element, asks the check about the result and
 * hands accepted programmes to the sink. Parse is Read with a sink that fills a vector, and the
 * ParseAsync overloads run Parse on the task pool. All of them share the reader's position: each
 * step starts on the node the previous one left, so one move too many would lose an element.
 */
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

namespace {

using Name = GuideXmlReader::InternedName;

// The names a programme list is read by, as the reader's dictionary holds them: every node's
// name is then told by address.
struct ProgrammeNames {
    // Interned names belong to the reader that made them and last only as long as it does, so a
    // set is built for each Read and must not be kept for another reader.
    explicit ProgrammeNames(GuideXmlReader& reader)
        : Container(reader.Intern(guide::kContainerElement)),
          OuterContainer(reader.Intern(guide::kOuterContainerElement)),
          Channel(reader.Intern(guide::kChannelElement)),
          Programme(reader.Intern(guide::kProgrammeElement)),
          Title(reader.Intern(guide::kTitleElement)),
          SecondaryText(reader.Intern(guide::kSecondaryTextElement)),
          Detail(reader.Intern(guide::kDetailElement)), Image(reader.Intern(guide::kImageElement)),
          ChannelReference(reader.Intern(guide::kChannelReferenceAttribute)),
          Start(reader.Intern(guide::kStartAttribute)), Stop(reader.Intern(guide::kStopAttribute)),
          TitleAttribute(reader.Intern(guide::kTitleAttribute)),
          ImageAttribute(reader.Intern(guide::kImageAttribute))
    {}

    Name Container;
    Name OuterContainer;
    Name Channel;
    Name Programme;
    Name Title;
    Name SecondaryText;
    Name Detail;
    Name Image;
    Name ChannelReference;
    Name Start;
    Name Stop;
    Name TitleAttribute;
    Name ImageAttribute;
};

// A missing attribute and an unreadable date both become DateTime::MinValue, so one bad date does
// not end the parse. The view is parsed at once because the next attribute read invalidates it.
base::DateTime DateAttribute(const GuideXmlReader& reader, Name name)
{
    const auto text = reader.AttributeView(name);
    const auto date = text ? ParseGuideDate(*text) : std::nullopt;
    return date.value_or(base::DateTime::MinValue());
}

// Expects the reader on the programme's start tag and leaves it on the node after the whole
// element. The attributes are read first, since they are out of reach once the reader moves to the
// children.
GuideProgramme ReadProgramme(GuideXmlReader& reader, const ProgrammeNames& names)
{
    GuideProgramme programme;
    programme.ChannelId = detail::TrimmedAttribute(reader, names.ChannelReference);
    programme.Start = DateAttribute(reader, names.Start);
    programme.Stop = DateAttribute(reader, names.Stop);

    // Only direct children count: a rating's own <icon> or an extension's <title> deeper down
    // is not the programme's.
    const int childDepth = reader.Depth() + 1;
    detail::Subtree sub(reader);
    while (sub.Next()) {
        // With the programme at depth 1, its children are at depth 2, and an element at depth 3 is
        // ignored. End tags and white space between children drop out here too.
        if (reader.Type() != Node::Element || reader.Depth() != childDepth)
            continue;
        // A repeated child overwrites the value read before it, so the last one counts.
        if (reader.NameIs(names.Title)) {
            // Read before the element's text, while the reader still stands on the start tag that
            // carries the attribute.
            if (reader.HasAttributes())
                programme.TitleAttribute = detail::TrimmedAttribute(reader, names.TitleAttribute);
            programme.Title = detail::ElementValue(reader, sub);
        } else if (reader.NameIs(names.SecondaryText)) {
            programme.SecondaryText = detail::ElementValue(reader, sub);
        } else if (reader.NameIs(names.Detail)) {
            programme.DetailText = detail::ElementValue(reader, sub);
        } else if (reader.NameIs(names.Image)) {
            // Guides give the image as the src attribute of an empty element; text is the
            // older form.
            auto source = detail::TrimmedAttribute(reader, names.ImageAttribute);
            programme.Icon = source ? std::move(source) : detail::ElementValue(reader, sub);
        } else {
            // Credits, categories, extensions: nothing in them is read.
            sub.SkipElement();
        }
    }
    // Tested after the loop so that it covers both the attribute and the text form. Only the image
    // is dropped; the programme stays.
    if (programme.Icon &&
        base::StartsWithIgnoringAsciiCase(*programme.Icon, guide::kRejectedImagePrefix))
        programme.Icon.reset();
    // Past the end tag, or past the element itself when it was empty.
    reader.Read();
    return programme;
}

} // namespace

// Every branch of the loop moves the reader on by itself, which keeps the loop from standing still
// and from passing over a node unseen.
void ProgrammeGuideXmlParser::Read(GuideXmlReader& reader, const GuideProgrammeSink& sink,
                                   ParseReport* report) const
{
    // Taken once, so all programmes of a guide are judged against the same moment even if the day
    // changes during the parse.
    const auto reference = ReferenceTime();
    const ProgrammeNames names(reader);
    // Moves only a reader that has not read anything yet. One that another parser has already
    // advanced continues from where it stands.
    reader.Start();
    std::int64_t number = 0;
    while (!reader.AtEnd()) {
        if (reader.Type() != Node::Element) {
            reader.Read();
            continue;
        }
        // Containers are entered, not skipped: SkipElement here would pass over every programme
        // inside them.
        if (reader.NameIs(names.Container) || reader.NameIs(names.OuterContainer)) {
            reader.Read();
            continue;
        }
        if (!reader.NameIs(names.Programme)) {
            // Channels after the first programme, and unknown (x-...) elements, are passed over
            // whole; they do not end the programme list.
            if (report && !reader.NameIs(names.Channel))
                report->Skip(reader.Line(), "unknown element <" + std::string(reader.Name()) + ">");
            // This already lands on the node after the element; a further Read would lose that
            // node, perhaps the next programme.
            reader.SkipElement();
            continue;
        }
        // Counted before the check, so rejected programmes take a number too: if the second of
        // three is turned down, the report says 2.
        ++number;
        auto programme = ReadProgramme(reader, names);
        // The programme is moved from only when accepted, so its title can still be examined for
        // the skip reason.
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
    // Capturing the local vector by reference works because Read calls the sink only before it
    // returns. If Read throws, the programmes gathered so far are discarded.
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
    // The lambda shares ownership of the stream, which has to outlive the reader created inside
    // it. The reader is destroyed when the lambda returns, before that hold on the stream ends.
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
    // Parsing goes on from the reader's current node. The reader serves one thread at a time, so
    // the caller must leave it alone until the task ends.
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
    // The check and clock are copied as shared pointers, while the caller's stream pointer is
    // moved along.
    return ParseStreamOnPool(check_, clock_, std::move(stream));
}

async::Task<std::vector<GuideProgramme>>
ProgrammeGuideXmlParser::ParseAsync(std::shared_ptr<GuideXmlReader> reader,
                                    async::CancellationToken /*token*/) const
{
    return ParseReaderOnPool(check_, clock_, std::move(reader));
}

} // namespace tavlo::ingest
