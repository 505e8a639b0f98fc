/*
 * Checks the rules by which a playlist entry is kept, cleaned or skipped, depending on whether the
 * playlist came from a server or a local file. A table runs each address through MayPlay for both
 * origins. The second test passes one entry through Check several times, changing fields between
 * the calls, and reads the verdict: a skip reason, or a mark that the entry itself was altered in
 * place.
 */
#include "core/app/playlists/PlaylistEntryCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace tavlo::app {
namespace {

struct SchemeCase {
    std::string Address;
    bool FromServer;
    bool FromFile;
};

// Which addresses may play, by where the playlist came from.
TEST(PlaylistEntryCheckTest, AServersPlaylistPlaysStreamsOnlyAndAFileAlsoItsFiles)
{
    // The upper-case row shows that the case of a scheme does not matter. A path without a scheme
    // is judged like a file: address, and an empty address plays from neither origin.
    const SchemeCase cases[] = {
        {"http://srv.tv/a.ts", true, true},
        {"HTTPS://srv.tv/a.m3u8", true, true},
        {"rtmp://srv.tv/live", true, true},
        {"rtmps://srv.tv/live", true, true},
        {"rtsp://cam.local/1", true, true},
        {"rtp://239.0.0.1:5000", true, true},
        {"udp://@239.0.0.1:1234", true, true},
        {"mms://srv.tv/a", true, true},
        {"mmsh://srv.tv/a", true, true},
        {"srt://srv.tv:9000", true, true},
        {"file:///etc/passwd", false, true},
        {"/home/me/film.mkv", false, true},
        {"../../etc/shadow", false, true},
        {"javascript:alert(1)", false, false},
        {"data:text/plain,hello", false, false},
        {"smb://nas/share/a.ts", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlaylistEntryCheck::MayPlay(c.Address, PlaylistOrigin::Server), c.FromServer)
            << c.Address;
        EXPECT_EQ(PlaylistEntryCheck::MayPlay(c.Address, PlaylistOrigin::LocalFile), c.FromFile)
            << c.Address;
    }
}

TEST(PlaylistEntryCheckTest, ANulByteSkipsTheAddressAndIsTakenOutOfTheNames)
{
    ingest::ParsedChannel entry;
    using namespace std::string_literals;
    // The s suffix keeps the bytes after the NUL; a plain literal would end the string at "/a" and
    // leave no NUL to find.
    entry.Url = "http://127.0.0.1/a\0b.ts"s;
    auto verdict = PlaylistEntryCheck::Check(entry, PlaylistOrigin::LocalFile);
    EXPECT_EQ(verdict.SkipReason, "address holding a NUL byte");

    entry.Url = "http://127.0.0.1/ab.ts";
    entry.Name = "Ne\0ws"s;
    entry.Extra = "http://logo\0"s;
    verdict = PlaylistEntryCheck::Check(entry, PlaylistOrigin::Server);
    EXPECT_FALSE(verdict.SkipReason);
    EXPECT_TRUE(verdict.Changed);
    EXPECT_EQ(entry.Name, "News");
    EXPECT_EQ(entry.Extra, "http://logo");

    // The reason names the scheme, never the address, and only a scheme of a sensible length.
    entry.Url = "javascript:alert(document.cookie)";
    EXPECT_EQ(PlaylistEntryCheck::Check(entry, PlaylistOrigin::Server).SkipReason,
              "address of the scheme \"javascript:\", which does not play");
    // A scheme of 5000 letters is not quoted back, so the reason stays short whatever the playlist
    // holds.
    entry.Url = std::string(5000, 'a') + ":x";
    EXPECT_EQ(PlaylistEntryCheck::Check(entry, PlaylistOrigin::Server).SkipReason,
              "address of an unknown scheme");
    entry.Url = "../../etc/shadow";
    EXPECT_EQ(PlaylistEntryCheck::Check(entry, PlaylistOrigin::Server).SkipReason,
              "address naming a local file");
}

} // namespace
} // namespace tavlo::app
