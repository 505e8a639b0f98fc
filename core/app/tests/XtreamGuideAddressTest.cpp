/*
 * Checks how the address of an account's guide is derived from the address of its playlist.
 */
#include "core/app/guide/XtreamGuideAddress.h"

#include <gtest/gtest.h>

namespace tavlo::app {
namespace {

TEST(XtreamGuideAddressTest, AnAccountsPlaylistAddressNamesItsGuide)
{
    // The guide keeps scheme, host, port and the still-escaped credentials, puts username first
    // and drops other parameters such as type. A missing or empty credential, another path or an
    // address without a host gives no guide.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
        {"http://tv.test:8080/get.php?username=ann&password=s%26cret&type=m3u_plus&output=ts",
         "http://tv.test:8080/xmltv.php?username=ann&password=s%26cret"},
        {"https://tv.test/get.php?password=p&username=u",
         "https://tv.test/xmltv.php?username=u&password=p"},
        {"http://tv.test/get.php?username=u", std::nullopt},
        {"http://tv.test/get.php?username=&password=p", std::nullopt},
        {"http://tv.test/list.m3u", std::nullopt},
        {"/get.php?username=u&password=p", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [playlist, guide] : cases)
        EXPECT_EQ(XtreamGuideAddress::FromPlaylistAddress(playlist), guide) << playlist;
}

} // namespace
} // namespace tavlo::app
