/*
 * Checks that Messenger delivers a message only to handlers of its own type and stops once the
 * token is reset.
 */
#include "platform/base/Messenger.h"

#include <gtest/gtest.h>

namespace tavlo::base {
namespace {

struct PlaylistChanged : Message {
    PlaylistChanged(const void* sender, int id) : Message(sender), playlistId(id) {}
    int playlistId;
};
struct Other : Message {
    using Message::Message;
};

TEST(MessengerTest, DeliversByTypeWithTheSenderUntilTheTokenIsDropped)
{
    Messenger messenger;
    // Only the address matters: it identifies the sender and is compared, not read.
    int sender = 0;
    std::vector<int> received;
    const void* seenSender = nullptr;
    int others = 0;
    auto token = messenger.Subscribe<PlaylistChanged>([&](const PlaylistChanged& m) {
        received.push_back(m.playlistId);
        seenSender = m.Sender();
    });
    auto otherToken = messenger.Subscribe<Other>([&](const Other&) { ++others; });

    messenger.Publish(PlaylistChanged(&sender, 7));
    EXPECT_EQ(received, std::vector<int>{7});
    EXPECT_EQ(seenSender, &sender);
    EXPECT_EQ(others, 0);

    token.Reset();
    messenger.Publish(PlaylistChanged(&sender, 8));
    EXPECT_EQ(received, std::vector<int>{7});
    // Subscribers are counted per message type, so dropping this token leaves the handler for
    // Other in place.
    EXPECT_FALSE(messenger.HasSubscribers<PlaylistChanged>());
    EXPECT_TRUE(messenger.HasSubscribers<Other>());
}

} // namespace
} // namespace tavlo::base
