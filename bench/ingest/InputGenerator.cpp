/*
 * Generates playlists and XMLTV guides of a chosen size for the ingest benchmarks, and compresses
 * finished files with zlib. Both writers format text into one string buffer and hand it to the
 * stream in blocks of about 1 MiB, so memory does not grow with the length of the file. The
 * contents depend only on the arguments, except that guide times begin at the current UTC day.
 * GzipFile reads its source back from disk, so it has to run after the writer of that file has
 * returned.
 */
#include "bench/ingest/InputGenerator.h"

#include "platform/base/Clock.h"

#include <fmt/format.h>
#include <zlib.h>

#include <fstream>
#include <stdexcept>
#include <vector>

namespace tavlo::bench {

// A pure function of the index, so a check can recompute the title of entry `i` instead of keeping
// a list. Entry 7 is "Chaîne 7, HD (Ünïcødé)"; a parser that splits at the last comma would keep
// only the part from "HD" on.
std::string ExpectedName(std::int64_t i)
{
    return fmt::format("Chaîne {}, HD (Ünïcødé)", i);
}

void WritePlaylist(const std::filesystem::path& path, PlaylistKind kind, std::int64_t entries)
{
    std::ofstream out(path, std::ios::binary);
    std::string buffer;
    buffer.reserve(1 << 20);
    const std::string longTail(4000, 'x');
    buffer += "#EXTM3U url-tvg=\"http://epg.example/guide.xml.gz\"\r\n";
    for (std::int64_t i = 0; i < entries; ++i) {
        const auto name = ExpectedName(i);
        // The title appears twice, quoted in tvg-name and bare after the separating comma. Since
        // quoted values hold commas too, only the first comma outside quotes starts the title.
        // Groups repeat every 60 entries, so entry 61 falls in "Group 1, Europe".
        if (kind == PlaylistKind::Attribute) {
            fmt::format_to(std::back_inserter(buffer),
                           "#EXTINF:-1 tvg-id=\"ch{0}.example\" tvg-name=\"{1}\" "
                           "tvg-logo=\"http://logo.example/img/{0}.png?size=large&fmt=png\" "
                           "group-title=\"Group {2}, Europe\",{1}\r\n",
                           i, name, i % 60);
        } else {
            // A heading is an #EXTINF line with no address of its own; the entry's #EXTINF follows
            // at once. Counting such lines therefore gives more than `entries`: 1000 entries make
            // 1002 lines, with headings before entries 0 and 500.
            if (i % 500 == 0)
                fmt::format_to(std::back_inserter(buffer), "#EXTINF:-1,----- Group {} -----\r\n",
                               i / 500);
            fmt::format_to(std::back_inserter(buffer), "#EXTINF:-1,{}\r\n", name);
        }
        // The steps 3 and 7 give every mix of the two optional lines: entry 1 has neither, 3 only
        // the first, 7 only the second, and 0 and 21 both.
        if (i % 3 == 0)
            buffer += "#EXTVLCOPT:http-user-agent=Mozilla/5.0 (X11; Linux x86_64)\r\n";
        if (i % 7 == 0)
            buffer += "#EXTGRP:Extra\r\n";
        fmt::format_to(std::back_inserter(buffer),
                       "http://stream.example.net:8080/live/user/pass/{}.ts", i);
        if (i % 50 == 0)
            buffer += "?token=" + longTail;
        buffer += "\r\n";
        // One entry adds at most the 4000-character tail and a few hundred bytes, well under the
        // 8192 kept free. The buffer is thus emptied before it outgrows its reserved 1 MiB, and
        // appending never has to reallocate.
        if (buffer.size() > (1 << 20) - 8192) {
            out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            buffer.clear();
        }
    }
    out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    // Stream failure bits stay set, so this one test also catches a failed open and failed writes
    // from earlier blocks.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

// Writes all channels first, then one programme per channel for each half-hour slot until the size
// is reached. Needs at least one channel, because programmes are what makes the file grow towards
// `targetBytes`.
GuideShape WriteGuide(const std::filesystem::path& path, std::int64_t targetBytes, int channels)
{
    std::ofstream out(path, std::ios::binary);
    GuideShape shape;
    shape.Channels = channels;
    std::string buffer;
    buffer.reserve(1 << 20);
    auto flush = [&] {
        out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        shape.Bytes += static_cast<std::int64_t>(buffer.size());
        buffer.clear();
    };
    buffer += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE tv SYSTEM \"xmltv.dtd\">\n"
              "<tv generator-info-name=\"tavlo-bench\">\n";
    for (int c = 0; c < channels; ++c) {
        fmt::format_to(std::back_inserter(buffer),
                       "  <channel id=\"ch{0}.example\">\n    <display-name lang=\"fr\">Chaîne "
                       "{0}</display-name>\n    <display-name>Channel {0}</display-name>\n",
                       c);
        // Channels 0, 4, 8 and so on get no icon, so readers meet channels with and without one.
        if (c % 4 != 0)
            fmt::format_to(std::back_inserter(buffer),
                           "    <icon src=\"http://logo.example/{}.png\" />\n", c);
        buffer += "  </channel>\n";
    }
    // Programmes from the start of today (UTC) on, so the programme check keeps them.
    const auto start = base::SystemClock().UtcNow().Date();
    // The ampersand is already escaped because the text goes into the desc element as it stands; a
    // bare one would make the XML malformed.
    const std::string description(
        "Une description assez longue du programme, avec des accents : été, façade, cœur. "
        "A long enough description of the programme, as real guides carry for films and series, "
        "with cast, plot and a few remarks about the episode &amp; its guests.");
    // Bytes counts only what was flushed, so the pending buffer is added to get the true length so
    // far. The test runs once per slot, which keeps slots whole: the file may pass the target by
    // up to one slot, and Programmes is a multiple of `channels`.
    for (std::int64_t slot = 0;
         shape.Bytes + static_cast<std::int64_t>(buffer.size()) < targetBytes; ++slot) {
        const auto begin = start + base::TimeSpan::FromMinutes(30.0 * double(slot));
        const auto end = begin + base::TimeSpan::FromMinutes(30);
        // Zero padding keeps the 14 digits XMLTV expects, with the seconds fixed at 00. Slot 3
        // starts at 01:30 and ends in 013000; slot 47 starts at 23:30 and stops at 000000 of the
        // next day.
        const auto b = fmt::format("{:04}{:02}{:02}{:02}{:02}00", begin.Year(), begin.Month(),
                                   begin.Day(), begin.Hour(), begin.Minute());
        const auto e = fmt::format("{:04}{:02}{:02}{:02}{:02}00", end.Year(), end.Month(),
                                   end.Day(), end.Hour(), end.Minute());
        for (int c = 0; c < channels; ++c) {
            fmt::format_to(
                std::back_inserter(buffer),
                "  <programme start=\"{0} +0000\" stop=\"{1} +0000\" channel=\"ch{2}.example\">\n"
                "    <title lang=\"fr\">Émission {3} sur {2}</title>\n"
                "    <sub-title>Épisode {3}</sub-title>\n"
                "    <desc lang=\"fr\">{4}</desc>\n"
                "    <credits><actor>Actor {3}</actor><director>Director</director></credits>\n"
                "    <category lang=\"en\">Series</category>\n"
                "    <icon src=\"http://img.example/p/{3}.jpg\" />\n"
                "    <episode-num system=\"xmltv_ns\">1.{3}.</episode-num>\n"
                "    <x-custom>extension</x-custom>\n"
                "  </programme>\n",
                b, e, c, slot, description);
            ++shape.Programmes;
        }
        if (buffer.size() > (1 << 20))
            flush();
    }
    buffer += "</tv>\n";
    // Must come before the return, since it adds the last block and the closing tag to Bytes.
    flush();
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
    return shape;
}

void GzipFile(const std::filesystem::path& from, const std::filesystem::path& to, int level)
{
    std::ifstream in(from, std::ios::binary);
    // The level becomes part of zlib's mode string, 6 giving "wb6", so it has to be a single
    // digit.
    gzFile out = gzopen(to.c_str(), fmt::format("wb{}", level).c_str());
    if (!out)
        throw std::runtime_error("cannot write " + to.string());
    std::vector<char> chunk(1 << 20);
    // The last read usually falls short and puts the stream in a failed state, yet gcount still
    // tells how much arrived. A 2.5 MiB file gives two full chunks and one of 524288 bytes; an
    // exact multiple of 1 MiB ends with an empty read, which is skipped.
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        if (in.gcount() > 0)
            gzwrite(out, chunk.data(), static_cast<unsigned>(in.gcount()));
    }
    // Writes out what zlib still holds and the gzip trailer; without it the file would be cut
    // short.
    gzclose(out);
}

} // namespace tavlo::bench
