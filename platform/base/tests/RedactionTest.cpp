#include "platform/base/Redaction.h"

#include <gtest/gtest.h>

namespace tavlo::base {
namespace {

struct RedactionCase {
    const char* input;
    const char* expected;
};

class RedactAddressTest : public ::testing::TestWithParam<RedactionCase> {};

TEST_P(RedactAddressTest, RemovesCredentials)
{
    EXPECT_EQ(RedactAddress(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    RealWorldAddresses, RedactAddressTest,
    ::testing::Values(
        RedactionCase{"http://example.com/list.m3u", "http://example.com/list.m3u"},
        RedactionCase{"http://bob:secret@example.com/a.m3u", "http://***@example.com/a.m3u"},
        RedactionCase{"http://bob@example.com:8080/", "http://***@example.com:8080/"},
        RedactionCase{"http://srv.tv:8080/get.php?username=bob&password=s3cr3t&type=m3u_plus",
                      "http://srv.tv:8080/get.php?username=***&password=***&type=m3u_plus"},
        RedactionCase{"http://srv.tv:8080/player_api.php?USERNAME=bob&Password=x&action=get",
                      "http://srv.tv:8080/player_api.php?USERNAME=***&Password=***&action=get"},
        RedactionCase{"https://cdn.tv/hls/index.m3u8?token=abc123&t=5",
                      "https://cdn.tv/hls/index.m3u8?token=***&t=5"},
        RedactionCase{"http://srv.tv:8080/bob/s3cr3t/12345.ts",
                      "http://srv.tv:8080/***/***/12345.ts"},
        RedactionCase{"http://srv.tv:8080/bob/s3cr3t/12345", "http://srv.tv:8080/***/***/12345"},
        RedactionCase{"http://srv.tv/live/bob/s3cr3t/12345.m3u8",
                      "http://srv.tv/live/***/***/12345.m3u8"},
        RedactionCase{"http://srv.tv/movie/bob/s3cr3t/999.mkv",
                      "http://srv.tv/movie/***/***/999.mkv"},
        RedactionCase{"http://srv.tv/series/bob/s3cr3t/1001.mp4",
                      "http://srv.tv/series/***/***/1001.mp4"},
        RedactionCase{"http://srv.tv/timeshift/bob/s3cr3t/60/2024-01-01:10-00/5.ts",
                      "http://srv.tv/timeshift/***/***/60/2024-01-01:10-00/5.ts"},
        // Ordinary paths keep their segments.
        RedactionCase{"http://example.com/channels/news/index.m3u8",
                      "http://example.com/channels/news/index.m3u8"},
        RedactionCase{"http://example.com/live/index.m3u8", "http://example.com/live/index.m3u8"},
        RedactionCase{"rtmp://u:p@media.tv/app#frag", "rtmp://***@media.tv/app#frag"},
        // A fragment carries credentials in the same form as a query.
        RedactionCase{"http://srv.tv/a.m3u8#password=s3cr3t&x=1",
                      "http://srv.tv/a.m3u8#password=***&x=1"},
        RedactionCase{"", ""}));

TEST(RedactTextTest, RedactsEveryAddressInALogLine)
{
    EXPECT_EQ(
        RedactText("failed GET http://a:b@x.tv/get.php?password=p (404), retry "
                   "http://x.tv/u/p/1.ts"),
        "failed GET http://***@x.tv/get.php?password=*** (404), retry http://x.tv/***/***/1.ts");
    EXPECT_EQ(RedactText("no address here"), "no address here");
}

struct TextCase {
    std::string line;
    std::string expected;
};

std::ostream& operator<<(std::ostream& out, const TextCase& c)
{
    return out << c.line;
}

class RedactTextLineTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(RedactTextLineTest, RemovesCredentialsWhereverTheLineCarriesThem)
{
    EXPECT_EQ(RedactText(GetParam().line), GetParam().expected);
}

// Lines as the application writes them: entry names from a playlist, local paths given with a
// query, errors quoting either.
INSTANTIATE_TEST_SUITE_P(
    Lines, RedactTextLineTest,
    ::testing::Values(
        TextCase{"  http://bob:secret@srv.tv/x    http://srv.tv/x.ts",
                 "  http://***@srv.tv/x    http://srv.tv/x.ts"},
        TextCase{"entry News: http://srv.tv/a.m3u8#password=s3cr3t added",
                 "entry News: http://srv.tv/a.m3u8#password=*** added"},
        TextCase{"playlist data/pl.m3u?username=alice&password=hunter2 holds 3 entries",
                 "playlist data/pl.m3u?username=***&password=*** holds 3 entries"},
        TextCase{"the playlist /tmp/pl.m3u?type=m3u&PASSWORD=hunter2 could not be loaded",
                 "the playlist /tmp/pl.m3u?type=m3u&PASSWORD=*** could not be loaded"},
        TextCase{"\"pl.m3u#token=abc\" does not exist", "\"pl.m3u#token=***\" does not exist"},
        TextCase{"already redacted: x?password=***", "already redacted: x?password=***"},
        TextCase{"a sum 2+2=4 and a question? password is not a pair",
                 "a sum 2+2=4 and a question? password is not a pair"}));

} // namespace
} // namespace tavlo::base
