// The kit's view model over the real engine: the same address resumes the loaded media item
// instead of opening a new one, and play/pause drives real playback.

#include "PlayerTestSupport.h"

#include "platform/async/MainThread.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "player/PlayerEngineAdapter.h"
#include "player/PlayerViewModel.h"

#include <gtest/gtest.h>
#include <vlc/vlc.h>

namespace tavlo::player {
namespace {

using namespace player::testing;

TEST(PlayerViewModelEngineTest, SameAddressKeepsTheMediaItemAndPlayPauseDrivesPlayback)
{
    auto engine = std::make_shared<PlayerEngine>(
        std::make_shared<FixedOptions>(TestEngineOptions()), nullptr,
        std::make_shared<FakeDeviceInfo>(), std::make_shared<RecordingActivity>(), FastSettings());
    auto vm = std::make_shared<PlayerViewModel>(std::make_shared<PlayerEngineAdapter>(engine),
                                                std::make_shared<base::RecordingLoggerFactory>(),
                                                nullptr);
    const auto clip = FileUri(TestClip());
    vm->Play(clip);
    // Quarter speed stretches the 2-second clip to about 8 seconds, so it does not run out while
    // the test waits for state changes.
    libvlc_media_player_set_rate(engine->MediaPlayer(), 0.25f);
    ASSERT_TRUE(PumpUntil([&] { return engine->IsPlaying(); }));
    // Playback can be reported before the input is known to be pausable, so the pause below waits
    // for both.
    ASSERT_TRUE(PumpUntil([&] { return engine->CanPause(); }));
    // The call returns a retained reference. Holding it keeps the item's memory from being reused,
    // so equal pointers further down really mean the same item.
    libvlc_media_t* first = libvlc_media_player_get_media(engine->MediaPlayer());

    vm->PlayPauseCommand()->Execute();
    ASSERT_TRUE(PumpUntil([&] { return engine->IsPaused() && !engine->IsPlaying(); }));

    vm->Play(clip);
    // Checked without pumping: the paused state must be gone as soon as Play returns.
    EXPECT_FALSE(engine->IsPaused());
    ASSERT_TRUE(PumpUntil([&] { return engine->IsPlaying(); }));
    libvlc_media_t* second = libvlc_media_player_get_media(engine->MediaPlayer());
    EXPECT_EQ(first, second);
    libvlc_media_release(first);
    libvlc_media_release(second);

    // Both objects are let go before the queue is emptied, so callbacks still waiting run here and
    // not in the next test.
    vm.reset();
    engine.reset();
    async::MainThread::Instance().RunPending();
}

} // namespace
} // namespace tavlo::player
