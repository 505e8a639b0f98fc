/*
 * Checks that the named accessors of playlist records and entries reach the right general-purpose
 * members, and that the rules built on them, credentials and content kind, give the expected
 * answers. The tests write through an accessor and read the raw member, so a swapped pair shows
 * up.
 */
#include "core/models/ChannelModelFields.h"
#include "core/models/PlaylistRecordFields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavlo::models {
namespace {

// The playlist work and the forms agree on these members only through the accessors; a swapped
// member would send the password as the user name or store the address as the name.
TEST(PlaylistRecordFieldsTest, AccessorsReachTheMembersTheStoreAndTheDownloadUse)
{
    PlaylistRecord playlist;
    PlaylistName(playlist) = "news";
    UserName(playlist) = "anna";
    PlaylistAddress(playlist) = "https://example.org/list.m3u";
    Password(playlist) = "secret";
    ReloadPeriod(playlist) = 2;
    PlaylistMode(playlist) = kPlaylistModeAdded;

    EXPECT_EQ(playlist.Text1, "news");
    EXPECT_EQ(playlist.Text2, "anna");
    EXPECT_EQ(playlist.Text3, "https://example.org/list.m3u");
    EXPECT_EQ(playlist.Text6, "secret");
    EXPECT_EQ(playlist.Period, 2);
    // The integer is spelled out rather than the constant, so a changed value of
    // kPlaylistModeAdded fails here.
    EXPECT_EQ(playlist.Integer, 4);
    // The member pointers in PlaylistField must name the same members as the accessors.
    EXPECT_EQ(playlist.*PlaylistField::Name, "news");
    EXPECT_EQ(playlist.*PlaylistField::Password, "secret");
}

TEST(PlaylistRecordFieldsTest, CredentialsNeedANonEmptyUserNameOrPassword)
{
    struct Case {
        std::optional<std::string> userName;
        std::optional<std::string> password;
        bool expected;
    };
    // An empty text counts as missing, and one non-empty part is enough: "anna" with an empty
    // password gives true, two empty texts give false.
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, false}, {"", "", false},      {"anna", std::nullopt, true},
        {std::nullopt, "secret", true},      {"", "secret", true}, {"anna", "", true},
    };
    for (const auto& c : cases) {
        PlaylistRecord playlist;
        UserName(playlist) = c.userName;
        Password(playlist) = c.password;
        EXPECT_EQ(HasCredentials(playlist), c.expected)
            << c.userName.value_or("<none>") << " / " << c.password.value_or("<none>");
    }
}

TEST(ChannelModelFieldsTest, NumberedTitleAndKindMembers)
{
    PlaylistEntry entry;
    SeasonNumber(entry) = 1;
    EpisodeNumber(entry) = 5;
    // The numbering runs against the reading order: the season is in OptionalInteger2 and the
    // episode in OptionalInteger1.
    EXPECT_EQ(entry.OptionalInteger2, 1);
    EXPECT_EQ(entry.OptionalInteger1, 5);

    // An entry whose kind was not yet written must not pass as Live.
    EXPECT_FALSE(IsOfKind(entry, ContentKind::Live));
    Kind(entry) = ToInt(ContentKind::Series);
    EXPECT_TRUE(IsOfKind(entry, ContentKind::Series));
    EXPECT_FALSE(IsOfKind(entry, ContentKind::Film));
}

} // namespace
} // namespace tavlo::models
