/*
 * Filters the reader's lines down to entries and addresses while keeping the optional report.
 * Next() trims and classifies each line, Skip() files a reason under the line last read, and
 * Finish() adds the totals.
 */
#include "core/ingest/detail/PlaylistLines.h"

#include "core/ingest/detail/Text.h"

namespace tavlo::ingest::detail {

PlaylistLines::PlaylistLines(std::istream& stream, MarkerCase markerCase, ParseReport* report)
    : reader_(stream), markerCase_(markerCase), report_(report)
{}

std::optional<PlaylistLines::Line> PlaylistLines::Next()
{
    while (auto raw = reader_.Next()) {
        if (report_ && reader_.LastWasDecoded())
            ++report_->LinesDecoded;
        const auto line = Trim(*raw);
        if (line.empty())
            continue;
        if (line[0] != '#')
            return Line{LineKind::Address, line, 0};
        // The header and the other directives are passed over alike.
        if (!StartsWithMarker(line, kEntryMarker, markerCase_))
            continue;
        // The marker test ignores spaces after '#', but the split does not, so they are removed
        // first. "# EXTINF:1,A#EXTINF:2,B" gives Count 2 and First "1,A"; a bare marker gives
        // Count 0 and empty text.
        const auto split =
            SplitOnMarker(WithoutSpaceAfterHash(line, normalized_), kEntryMarker, markerCase_);
        return Line{LineKind::Entry, split.First, split.Count};
    }
    return std::nullopt;
}

void PlaylistLines::Skip(std::string reason)
{
    if (report_)
        report_->Skip(reader_.LineNumber(), std::move(reason));
}

void PlaylistLines::Finish()
{
    if (!report_)
        return;
    report_->LinesRead = reader_.LineNumber();
    for (std::int64_t i = 0; i < reader_.OverlongLines(); ++i)
        report_->Skip(0, "line longer than the limit");
}

} // namespace tavlo::ingest::detail
