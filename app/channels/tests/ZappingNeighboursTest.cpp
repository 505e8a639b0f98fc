// The desktop's next and previous buttons step through the zapping list of the channel that
// plays.

#include "app/channels/player/ZappingNeighbours.h"
#include "app/channels/tests/ZappingTestDoubles.h"
#include "core/models/ServiceRecords.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "player/AppPlayerServices.h"
#include "testing/Waiting.h"

#include <gtest/gtest.h>

namespace tavlo::channels {
namespace {

// Answers every list at once with the same channels and remembers which list was asked for.
class ListedChannels : public IZappingChannelSource {
public:
    // Both methods answer a copy of this list, so the test can go on comparing results with the
    // ids kept here.
    std::vector<models::ChannelModel> channels;
    // Holds one entry for each request, in order, so comparing it with a one-element list also
    // shows that no second request was made.
    std::vector<std::string> asked;

    async::Task<std::vector<models::ChannelModel>>
    GetSectionChannelsAsync(base::Guid, std::int32_t, async::CancellationToken) override
    {
        asked.push_back("section");
        co_return channels;
    }
    async::Task<std::vector<models::ChannelModel>>
    GetGroupChannelsAsync(base::Guid, async::CancellationToken) override
    {
        asked.push_back("group");
        co_return channels;
    }
};

struct StepCase {
    const char* what;
    // Which of the three channels plays; none when negative.
    int playing;
    models::ContentKind kind;
    // Chosen from a live section, else from no list (its group's channels are the list).
    bool fromSection;
    // Handed to PlayAdjacent unchanged: 1 stands for the next button, -1 for the previous one.
    int offset;
    // The channel chosen; none when negative.
    int chosen;
};

// Each case tells the neighbours object what plays through the messenger, makes one step and then
// reads what the recording player was given.
TEST(ZappingNeighboursTest, StepsThroughTheListOfWhatPlaysAndStopsAtItsEnds)
{
    using models::ContentKind;
    // The expected index is `playing` plus `offset` while that stays within 0 to 2: 1 + 1 gives 2,
    // but 2 + 1 and 0 - 1 fall outside and choose nothing, so the list does not wrap round. The
    // film case starts from index 1 as the first case does, so only its kind accounts for the
    // different result.
    const std::vector<StepCase> cases = {
        {"next", 1, ContentKind::Live, true, 1, 2},
        {"previous", 1, ContentKind::Live, true, -1, 0},
        {"next in the channel's group", 0, ContentKind::Live, false, 1, 1},
        {"next after the last", 2, ContentKind::Live, true, 1, -1},
        {"previous before the first", 0, ContentKind::Live, true, -1, -1},
        {"a film", 1, ContentKind::Film, true, 1, -1},
        {"nothing played", -1, ContentKind::Live, true, 1, -1},
    };
    for (const auto& c : cases) {
        // Source, player and messenger are made anew for each case, so nothing recorded or
        // published by one case reaches the next.
        auto source = std::make_shared<ListedChannels>();
        const auto group = base::Guid::NewGuid();
        for (const auto* name : {"news", "sport", "music"})
            source->channels.push_back(testdoubles::Channel(name, group));
        auto player = std::make_shared<testdoubles::RecordingPlayerService>();
        base::Messenger messenger;
        base::RecordingLoggerFactory logs;
        auto neighbours = std::make_shared<ZappingNeighbours>(
            source, [player] { return player; }, messenger, logs.CreateLogger("Zapping"));

        // Stays null for the case without a section; the player is then expected to receive null
        // as well.
        std::shared_ptr<models::ServiceRecordM> section;
        if (c.fromSection) {
            section = std::make_shared<models::ServiceRecordM>();
            section->Id = base::Guid::NewGuid();
            section->OptionalInteger = models::ToInt(ContentKind::Live);
        }
        if (c.playing >= 0) {
            auto request = std::make_shared<models::PlaybackRequest>();
            // A copy, so that changing its kind below leaves the source's entry live while both
            // keep the same id.
            request->Record =
                std::make_shared<models::ChannelModel>(source->channels[std::size_t(c.playing)]);
            models::Kind(*request->Record) = models::ToInt(c.kind);
            // The only place where the test says what plays; a case with a negative index skips
            // it.
            messenger.Publish(player::NowPlayingMessage(nullptr, request, section));
        }
        neighbours->PlayAdjacent(c.offset);
        // The lists are answered by coroutines, so the main loop is drained before the record is
        // read. Without this, the cases that expect no choice could pass merely because nothing
        // had run yet.
        tavlo::testing::RunMainUntilIdle();

        if (c.chosen < 0) {
            EXPECT_TRUE(player->chosen.empty()) << c.what;
            continue;
        }
        // ASSERT leaves the test here on a wrong count, because the lines below index the first
        // element.
        ASSERT_EQ(player->chosen.size(), 1u) << c.what;
        EXPECT_EQ(player->chosen[0].first->Id, source->channels[std::size_t(c.chosen)].Id)
            << c.what;
        EXPECT_EQ(player->chosen[0].second, section) << c.what << ": from the same list";
        EXPECT_EQ(source->asked, std::vector<std::string>{c.fromSection ? "section" : "group"})
            << c.what;
    }
}

} // namespace
} // namespace tavlo::channels
