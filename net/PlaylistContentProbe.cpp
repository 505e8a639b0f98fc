/*
 * Looks for the playlist marker at the start of any line, reading in blocks and stopping at the
 * first hit. Probe does the work, ProbeAsync moves it to the pool, and ProbeFileAsync opens the
 * file first.
 */
#include "net/PlaylistContentProbe.h"

#include "platform/async/RunOn.h"
#include "platform/base/AsciiText.h"

#include <fstream>

namespace tavlo::net {

namespace {
bool IsMarkerLine(std::string_view line)
{
    const std::string_view marker = PlaylistContentProbe::kMarker;
    return base::StartsWithIgnoringAsciiCase(line, marker);
}

bool Seekable(std::istream& stream)
{
    return stream.tellg() != std::istream::pos_type(-1);
}

void Rewind(std::istream& stream)
{
    // The state is cleared first because seekg does nothing on a stream that has failed.
    stream.clear();
    stream.seekg(0);
}
} // namespace

PlaylistContentProbe::PlaylistContentProbe(std::shared_ptr<base::ILogger> logger)
    : logger_(std::move(logger))
{}

bool PlaylistContentProbe::Probe(std::istream& stream)
{
    const bool seekable = Seekable(stream);
    if (seekable)
        Rewind(stream);
    // A UTF-16 text is read by dropping the high bytes: the marker is plain ASCII.
    char bom[3] = {};
    stream.read(bom, 2);
    const auto got = stream.gcount();
    const bool utf16 = got == 2 && ((bom[0] == '\xff' && bom[1] == '\xfe') ||
                                    (bom[0] == '\xfe' && bom[1] == '\xff'));
    std::string pending;
    if (!utf16) {
        // Bytes that are no byte-order mark belong to the first line: "#E" read here is joined by
        // "XTM3U" from the loop.
        pending.assign(bom, std::size_t(got));
        if (got == 2 && bom[0] == '\xef' && bom[1] == '\xbb') {
            stream.read(bom + 2, 1);
            if (stream.gcount() == 1 && bom[2] == '\xbf')
                pending.clear();
            else
                pending.append(bom + 2, std::size_t(stream.gcount()));
        }
    }
    // A stream shorter than the bytes asked for has failed by now; clearing lets the loop run.
    stream.clear();
    bool found = false;
    std::string line = pending;
    char buffer[4096];
    auto check = [&](std::string& text) {
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        if (!text.empty() && IsMarkerLine(text))
            found = true;
        text.clear();
    };
    while (!found && stream) {
        // The last, partial block sets the failure state but still reports its count, so its bytes
        // are checked before the loop ends.
        stream.read(buffer, sizeof buffer);
        const auto count = stream.gcount();
        for (std::streamsize i = 0; i < count && !found; ++i) {
            const char c = buffer[i];
            if (utf16 && c == '\0')
                continue;
            if (c == '\n')
                check(line);
            else
                line += c;
        }
    }
    // The last line may have no line break.
    if (!found)
        check(line);
    if (seekable)
        Rewind(stream);
    return found;
}

async::Task<bool> PlaylistContentProbe::ProbeAsync(std::shared_ptr<std::istream> stream,
                                                   bool leaveOpen)
{
    // The captured pointer keeps the stream alive on the pool; the caller must not use the stream
    // until the task completes.
    auto work = [stream, leaveOpen] {
        const bool found = Probe(*stream);
        if (!leaveOpen)
            if (auto* file = dynamic_cast<std::ifstream*>(stream.get()))
                file->close();
        return found;
    };
    const bool found = co_await async::RunOnPool(std::move(work));
    co_return found;
}

async::Task<bool> PlaylistContentProbe::ProbeFileAsync(std::string path)
{
    auto stream = std::make_shared<std::ifstream>(path, std::ios::binary);
    if (!*stream) {
        logger_->Warning("cannot read {} to probe it", path);
        co_return false;
    }
    const bool found = co_await ProbeAsync(stream, false);
    co_return found;
}

} // namespace tavlo::net
