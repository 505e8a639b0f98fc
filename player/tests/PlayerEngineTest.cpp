/*
 * Plays a short real clip through PlayerEngine and libVLC and checks the events, states and side
 * effects that follow. The engine hands its notifications to the main thread, so a test acts, then
 * pumps that thread until the expected state or event shows up; checks without a pump pin down
 * what must hold as soon as a call returns. Most tests share a fixture whose device and activity
 * fakes they can steer and read. The tests for the silent second player build their own engine,
 * since they need other settings.
 */
#include "player/PlayerEngine.h"

#include "platform/async/MainThread.h"
#include "player/RendererItem.h"
#include "player/SecondaryPlayer.h"
#include "player/tests/PlayerTestSupport.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>
#include <vlc/vlc.h>

#include <fstream>

namespace tavlo::player {
namespace {

using namespace testing;

// Gives each test a fresh engine. The fakes are shared with it, so a test can change the screen
// under a running engine or read what the activity was told.
class PlayerEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clip_ = FileUri(TestClip());
        activity_ = std::make_shared<RecordingActivity>();
        device_ = std::make_shared<FakeDeviceInfo>();
        engine_ =
            std::make_unique<PlayerEngine>(std::make_shared<FixedOptions>(TestEngineOptions()),
                                           nullptr, device_, activity_, FastSettings());
    }
    void TearDown() override
    {
        // Destroyed here and not with the members, so that the main thread's queue can be emptied
        // while the fakes still exist.
        engine_.reset();
        // Re-raises posted before the engine went away must find nothing to call.
        async::MainThread::Instance().RunPending();
    }

    // Plays the clip at a quarter of its speed, so that on a busy machine it is still loaded when
    // the test acts on it.
    void PlaySlowly()
    {
        engine_->Play(clip_);
        // The clip is about 2 seconds long, so at this rate it lasts about 8.
        libvlc_media_player_set_rate(engine_->MediaPlayer(), 0.25f);
    }

    // Asks for the state and does not wait for the event, so it also works when playback began
    // before the call. False means that the wait ran out.
    bool WaitForPlaying()
    {
        return PumpUntil([&] { return engine_->IsPlaying(); });
    }

    std::string clip_;
    std::shared_ptr<RecordingActivity> activity_;
    std::shared_ptr<FakeDeviceInfo> device_;
    std::unique_ptr<PlayerEngine> engine_;
};

TEST_F(PlayerEngineTest, PlaysFileToItsEndRaisingPlayingTimeAndLengthInOrder)
{
    std::vector<std::string> seen;
    PlayerTimeChangedArgs lastTime;
    std::int64_t length = 0;
    bool ended = false;
    auto s1 = engine_->Playing.Subscribe([&] { seen.push_back("playing"); });
    auto s2 = engine_->LengthChanged.Subscribe([&](const PlayerLengthChangedArgs& args) {
        seen.push_back("length");
        length = args.Length;
    });
    auto s3 = engine_->TimeChanged.Subscribe([&](const PlayerTimeChangedArgs& args) {
        EXPECT_TRUE(async::MainThread::Instance().IsCurrent());
        // Time is reported again and again; a run of reports is kept as one entry, so a plain
        // playback gives about four: playing, length, time, ended.
        if (seen.empty() || seen.back() != "time")
            seen.push_back("time");
        lastTime = args;
    });
    auto s4 = engine_->PlaybackEnded.Subscribe([&] {
        seen.push_back("ended");
        ended = true;
    });

    engine_->Play(clip_);
    ASSERT_TRUE(PumpUntil([&] { return ended; }));

    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen.back(), "ended");
    const auto firstPlaying = std::find(seen.begin(), seen.end(), "playing");
    const auto firstLength = std::find(seen.begin(), seen.end(), "length");
    const auto firstTime = std::find(seen.begin(), seen.end(), "time");
    // This check carries the next two: if "playing" or "length" never came, its iterator is
    // seen.end(), which is not before firstTime, and the comparison fails. Which of those two
    // comes first is left open.
    ASSERT_NE(firstTime, seen.end());
    EXPECT_LT(firstPlaying, firstTime);
    EXPECT_LT(firstLength, firstTime);
    EXPECT_NEAR(double(length), 2000.0, 100.0);
    EXPECT_NEAR(double(lastTime.Duration), 2000.0, 100.0);
    // The last report need not fall on the very end, so only the second half of the clip is asked
    // for.
    EXPECT_GT(lastTime.Time, 1000);
    // The activity was told once that playback runs; up to the raising of the end, no false has
    // followed.
    EXPECT_EQ(activity_->Calls, std::vector<bool>{true});
    EXPECT_EQ(engine_->CurrentSource(), clip_);
}

TEST_F(PlayerEngineTest, PauseTwicePausesOnceAndResumePlaysOn)
{
    int paused = 0;
    auto subscription = engine_->Paused.Subscribe([&] { ++paused; });
    PlaySlowly();
    ASSERT_TRUE(WaitForPlaying());
    // Playing does not yet mean that libVLC can pause the input, so both are awaited before
    // pausing.
    ASSERT_TRUE(PumpUntil([&] { return engine_->CanPause(); }));

    engine_->Pause();
    // The second call must neither resume playback nor tell the activity again.
    engine_->Pause();
    ASSERT_TRUE(PumpUntil([&] { return paused > 0; }));
    EXPECT_TRUE(engine_->IsPaused());
    EXPECT_EQ(activity_->Calls, (std::vector<bool>{true, false}));

    engine_->Resume();
    // The flag drops within Resume, before libVLC reports that it plays.
    EXPECT_FALSE(engine_->IsPaused());
    ASSERT_TRUE(WaitForPlaying());
    // Counted only after playback runs again, so that a late second notification would show up
    // too.
    EXPECT_EQ(paused, 1);
    EXPECT_EQ(activity_->Calls, (std::vector<bool>{true, false, true}));
}

TEST_F(PlayerEngineTest, PauseWithNothingLoadedChangesNothing)
{
    // Without media there is nothing to pause, so neither the flag nor the activity may change.
    engine_->Pause();
    EXPECT_FALSE(engine_->IsPaused());
    EXPECT_TRUE(activity_->Calls.empty());
}

TEST_F(PlayerEngineTest, StopRaisesStoppedBeforeThePlayerStops)
{
    PlaySlowly();
    ASSERT_TRUE(WaitForPlaying());

    // Stays empty if the event is never raised, which a plain bool could not tell from being
    // raised too late.
    std::optional<bool> playingWhenRaised;
    auto subscription =
        engine_->Stopped.Subscribe([&] { playingWhenRaised = engine_->IsPlaying(); });
    // The event comes from inside this call, while the player still runs, so handlers can still
    // read the playing state; no pump is needed.
    engine_->Stop();

    ASSERT_TRUE(playingWhenRaised.has_value());
    EXPECT_TRUE(*playingWhenRaised);
    EXPECT_FALSE(engine_->IsPlaying());
    EXPECT_TRUE(engine_->IsStopped());
    EXPECT_EQ(activity_->Calls, (std::vector<bool>{true, false}));
}

TEST_F(PlayerEngineTest, StopClearsPausedAndResumeRestartsTheSameMedia)
{
    PlaySlowly();
    ASSERT_TRUE(WaitForPlaying());
    ASSERT_TRUE(PumpUntil([&] { return engine_->CanPause(); }));
    engine_->Pause();
    // The flag has to be set here, or the check after Stop would prove nothing.
    ASSERT_TRUE(engine_->IsPaused());

    engine_->Stop();
    EXPECT_FALSE(engine_->IsPaused());

    // No new Play: the media stays loaded after Stop, and Resume starts it again.
    engine_->Resume();
    EXPECT_FALSE(engine_->IsStopped());
    EXPECT_TRUE(WaitForPlaying());
}

TEST_F(PlayerEngineTest, SeeksRelativeToTheCurrentPositionWhilePaused)
{
    PlaySlowly();
    ASSERT_TRUE(WaitForPlaying());
    // A seek from position 0 is refused by the seek rules, so playback must have moved on first;
    // 0.05 of the clip is about 100 ms.
    ASSERT_TRUE(PumpUntil([&] { return engine_->CanPause() && engine_->Position() > 0.05f; }));
    engine_->Pause();
    ASSERT_TRUE(PumpUntil([&] { return !engine_->IsPlaying(); }));

    // Read only after playback has halted, so the time moves by the seek alone.
    const auto before = engine_->CurrentTime();
    engine_->Seek(base::TimeSpan::FromSeconds(1), true);
    // The seek takes effect later, and 900 ms instead of the full second leaves room for landing
    // slightly short.
    ASSERT_TRUE(PumpUntil([&] {
        return engine_->CurrentTime() >= before + base::TimeSpan::FromMilliseconds(900);
    })) << before.TotalMilliseconds()
        << " ms before, " << engine_->CurrentTime().TotalMilliseconds() << " ms after";
}

TEST_F(PlayerEngineTest, ListsAndSelectsTracks)
{
    // With no media the lists are empty and the current track is a default description, not an
    // error.
    EXPECT_TRUE(engine_->AudioTracks().empty());
    EXPECT_TRUE(engine_->SubtitleTracks().empty());
    EXPECT_EQ(engine_->CurrentAudioTrack(), TrackDescription{});

    PlaySlowly();
    // Paused, the media keeps its tracks however slow the machine is.
    ASSERT_TRUE(WaitForPlaying());
    ASSERT_TRUE(PumpUntil([&] { return engine_->CanPause(); }));
    engine_->Pause();
    // libVLC finds the tracks while it reads the media, so the lists fill up over time.
    ASSERT_TRUE(PumpUntil([&] {
        return engine_->AudioTracks().size() == 2 && engine_->SubtitleTracks().size() == 2;
    })) << ::testing::PrintToString(engine_->AudioTracks().size())
        << " audio, " << ::testing::PrintToString(engine_->SubtitleTracks().size())
        << " subtitle tracks";

    // The audio list holds real tracks only, so no id is negative. The subtitle list also has an
    // entry with a negative id that switches subtitles off, so its two entries stand for one real
    // track.
    const auto audio = engine_->AudioTracks();
    for (const auto& track : audio)
        EXPECT_GE(track.Id, 0) << track.Name;
    const auto subtitles = engine_->SubtitleTracks();
    EXPECT_LT(subtitles.front().Id, 0) << "the disabled entry comes first";
    EXPECT_GE(subtitles.back().Id, 0);

    engine_->SelectAudioTrack(audio[1]);
    // A selection is not visible at once, so each one is awaited before the next is made.
    ASSERT_TRUE(PumpUntil([&] { return engine_->CurrentAudioTrack() == audio[1]; }));
    engine_->SelectSubtitleTrack(subtitles.back());
    ASSERT_TRUE(PumpUntil([&] { return engine_->CurrentSubtitleTrack() == subtitles.back(); }));
    engine_->SelectSubtitleTrack(subtitles.front());
    ASSERT_TRUE(PumpUntil([&] { return engine_->CurrentSubtitleTrack() == subtitles.front(); }));
}

TEST_F(PlayerEngineTest, ReinitializeKeepsOneHandlerPerNotification)
{
    // The index runs over the two aspect modes, so two calls lead from 0 to 1 and back to 0.
    EXPECT_EQ(engine_->AspectIndex(), 0);
    engine_->Reinitialize();
    EXPECT_EQ(engine_->AspectIndex(), 1) << "the aspect cycle moves one step";
    engine_->Reinitialize();
    EXPECT_EQ(engine_->AspectIndex(), 0);
    int playing = 0;
    int ended = 0;
    auto s1 = engine_->Playing.Subscribe([&] { ++playing; });
    auto s2 = engine_->PlaybackEnded.Subscribe([&] { ++ended; });

    // Handlers left over from the two earlier set-ups would raise each event up to three times.
    engine_->Play(clip_);
    ASSERT_TRUE(PumpUntil([&] { return ended > 0; }));
    // A duplicate could still be queued behind the first end notification, so the queue is emptied
    // before counting.
    async::MainThread::Instance().RunPending();

    EXPECT_EQ(playing, 1);
    EXPECT_EQ(ended, 1);
}

class PlayerEngineAddressTest : public PlayerEngineTest,
                                public ::testing::WithParamInterface<std::string> {};

TEST_P(PlayerEngineAddressTest, RejectsAnAddressBeforeAnyMediaExists)
{
    // Both flags are set first to show that Play clears them even when it then refuses the
    // address.
    engine_->SetIsPaused(true);
    engine_->SetIsStopped(true);
    EXPECT_THROW(engine_->Play(GetParam()), std::invalid_argument);
    EXPECT_FALSE(engine_->IsPaused());
    EXPECT_FALSE(engine_->IsStopped());
    EXPECT_FALSE(engine_->HasMedia());
    EXPECT_TRUE(activity_->Calls.empty());
    // An empty address must not be remembered as the source; for the other addresses this is left
    // open.
    if (GetParam().empty()) {
        EXPECT_FALSE(engine_->CurrentSource().has_value());
    }
}

// These lack a usable scheme: there is none at all, it is empty, or it starts with a digit, where
// a URI needs a letter. An absolute path is refused as well; it has to come as a file URI.
INSTANTIATE_TEST_SUITE_P(Addresses, PlayerEngineAddressTest,
                         ::testing::Values("", "clip.mkv", "/tmp/clip.mkv", "://host/x",
                                           "1http://host/x"));

TEST_F(PlayerEngineTest, OpensAFileUriWithEscapedCharactersAsALocalPath)
{
    tavlo::testing::TempDir folder;
    // The space and the # need escaping as %20 and %23, since a bare # would start the fragment of
    // a URI. The file is found only if both are decoded again.
    const auto copy = folder / "my clip #1.mkv";
    std::filesystem::copy_file(TestClip(), copy);
    engine_->Play("file://" + folder.Path().string() + "/my%20clip%20%231.mkv");
    EXPECT_TRUE(WaitForPlaying());
}

TEST_F(PlayerEngineTest, AFailingHandlerDoesNotStopTheOthers)
{
    bool ended = false;
    // The exception must not escape through the main thread's pump, or the end would never be seen
    // here.
    auto s1 = engine_->Playing.Subscribe([] { throw std::runtime_error("handler failed"); });
    auto s2 = engine_->PlaybackEnded.Subscribe([&] { ended = true; });
    engine_->Play(clip_);
    EXPECT_TRUE(PumpUntil([&] { return ended; }));
}

struct AspectCase {
    const char* name;
    double ratio;
    bool notch;
    const char* crop; // after the first cycle; "" = none
};

class PlayerEngineAspectTest : public PlayerEngineTest,
                               public ::testing::WithParamInterface<AspectCase> {};

TEST_P(PlayerEngineAspectTest, CyclesBetweenFixedRatioAndScreenCrop)
{
    const auto& c = GetParam();
    // Set after the engine was built, so it has to ask the device when the mode changes, not once
    // at the start.
    device_->Ratio = c.ratio;
    device_->Notch = c.notch;
    EXPECT_EQ(engine_->AspectRatio(), "16:9");
    EXPECT_EQ(engine_->CropGeometry(), "");

    // Moves from the fixed ratio to the fill mode, which crops to suit the screen, or leaves the
    // crop empty if no ratio matches.
    engine_->CycleAspectMode();
    EXPECT_EQ(engine_->CropGeometry(), c.crop);
    EXPECT_EQ(engine_->AspectRatio(), "16:9") << "the fill mode leaves the ratio alone";

    // The cycle has two steps, so this one wraps around to index 0 and must take the crop away
    // again.
    engine_->CycleAspectMode();
    EXPECT_EQ(engine_->CropGeometry(), "");
    EXPECT_EQ(engine_->AspectRatio(), "16:9");
    EXPECT_EQ(engine_->AspectIndex(), 0);
}

// 414/736 is exactly 0.5625 and crops to 16:9, whereas 375/667, about 0.5622, matches nothing.
// With a notch the crop is 39:18 in either orientation.
INSTANTIATE_TEST_SUITE_P(
    Screens, PlayerEngineAspectTest,
    ::testing::Values(AspectCase{"portrait_414x736", 414.0 / 736.0, false, "16:9"},
                      AspectCase{"portrait_320x568", 320.0 / 568.0, false, "16:9"},
                      AspectCase{"portrait_375x667", 375.0 / 667.0, false, ""},
                      AspectCase{"landscape_736x414", 736.0 / 414.0, false, ""},
                      AspectCase{"three_by_two", 2.0 / 3.0, false, "3:2"},
                      AspectCase{"four_by_three", 0.75, false, "4:3"},
                      AspectCase{"notch_landscape", 2.16, true, "39:18"},
                      AspectCase{"notch_portrait", 0.5625, true, "39:18"}),
    [](const auto& info) { return std::string(info.param.name); });

struct StreamCase {
    const char* name;
    // Whether the server answers requests for a part of the file, which lets the player jump
    // within it.
    bool range;
};

class PlayerEngineStreamTest : public PlayerEngineTest,
                               public ::testing::WithParamInterface<StreamCase> {};

TEST_P(PlayerEngineStreamTest, PlaysLoopbackStreamToItsEnd)
{
    ClipServer server;
    bool ended = false;
    std::optional<bool> seekableWhileTimeRuns;
    auto s1 = engine_->PlaybackEnded.Subscribe([&] { ended = true; });
    auto s2 = engine_->TimeChanged.Subscribe([&](const PlayerTimeChangedArgs& args) {
        // Takes the first answer given while time runs, because asking after the end would tell
        // nothing about the stream during playback.
        if (args.Time > 0 && !seekableWhileTimeRuns)
            seekableWhileTimeRuns = engine_->IsSeekable();
    });

    engine_->Play(GetParam().range ? server.RangeAddress() : server.PlainAddress());
    ASSERT_TRUE(PumpUntil([&] { return ended; }));
    ASSERT_TRUE(seekableWhileTimeRuns.has_value()) << "the stream played";
    // Without ranges libVLC's fallback demuxer still seeks inside its prefetch buffer and says
    // so, so only the ranged server's answer is fixed.
    if (GetParam().range) {
        EXPECT_TRUE(*seekableWhileTimeRuns);
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, PlayerEngineStreamTest,
                         ::testing::Values(StreamCase{"with_ranges", true},
                                           StreamCase{"without_ranges", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// While casting, a second player on its own instance plays silence here; only with a renderer
// set does anything start or stop, and going back to local output stops it.
TEST(PlayerEngineSecondaryPlayback, PlaysSilenceOnlyWhileARendererIsSet)
{
    tavlo::testing::TempDir folder("secondary");
    auto settings = FastSettings();
    // The dummy output keeps the test silent. The file lasts one second, so repeating it 65535
    // times fills about 18 hours.
    settings.SecondaryEngineOptions = {"--aout=dummy", "--quiet", "--input-repeat=65535"};
    // The "cast" folder does not exist yet, so it has to be made along with the file.
    settings.SecondaryMediaPath = folder.Path() / "cast" / "silence.wav";
    PlayerEngine engine(std::make_shared<FixedOptions>(TestEngineOptions()), nullptr, nullptr,
                        nullptr, settings);

    engine.StartSecondaryPlayback();
    EXPECT_FALSE(engine.IsSecondaryPlaybackStarted()) << "no renderer: nothing plays";
    EXPECT_FALSE(std::filesystem::exists(settings.SecondaryMediaPath))
        << "nothing is made before casting needs it";

    engine.SetRenderer(std::make_shared<RendererItem>("Living Room", "chromecast", true, true));
    engine.StartSecondaryPlayback();
    // Checked without a pump: the file is written before StartSecondaryPlayback returns, while the
    // start of playback is awaited below.
    EXPECT_TRUE(std::filesystem::exists(settings.SecondaryMediaPath));
    ASSERT_TRUE(PumpUntil([&] { return engine.IsSecondaryPlaybackStarted(); }));
    EXPECT_FALSE(engine.IsPlaying()) << "the engine's own player is left alone";
    engine.StopSecondaryPlayback();
    EXPECT_FALSE(engine.IsSecondaryPlaybackStarted());

    // Started again, then casting ends: the silence stops with it.
    engine.StartSecondaryPlayback();
    ASSERT_TRUE(PumpUntil([&] { return engine.IsSecondaryPlaybackStarted(); }));
    // A null renderer means local output again; the second player must be stopped by the time this
    // returns.
    engine.SetRenderer(nullptr);
    EXPECT_FALSE(engine.IsSecondaryPlaybackStarted());
    engine.StartSecondaryPlayback();
    EXPECT_FALSE(engine.IsSecondaryPlaybackStarted()) << "without a renderer nothing starts";
}

TEST(PlayerEngineSecondaryPlayback, ASecondPlayerThatCannotBeMadeLeavesCastingAlone)
{
    tavlo::testing::TempDir folder("secondary");
    auto settings = FastSettings();
    // A folder where the file should be: the silence cannot be written.
    settings.SecondaryMediaPath = folder.Path() / "taken";
    // With something inside it, the folder cannot be removed like a plain file to make room.
    std::filesystem::create_directories(settings.SecondaryMediaPath / "inside");
    PlayerEngine engine(std::make_shared<FixedOptions>(TestEngineOptions()), nullptr, nullptr,
                        nullptr, settings);
    engine.SetRenderer(std::make_shared<RendererItem>("Living Room", "chromecast", true, true));
    EXPECT_NO_THROW(engine.StartSecondaryPlayback());
    EXPECT_FALSE(engine.IsSecondaryPlaybackStarted());
    // Stopping must also work when no second player was ever made.
    EXPECT_NO_THROW(engine.StopSecondaryPlayback());
    // The failure concerns the silence only, so the chosen renderer stays set.
    EXPECT_NE(engine.CurrentRenderer(), nullptr);
}

TEST(SecondaryPlayer, WritesSilenceThatLibVlcPlays)
{
    tavlo::testing::TempDir folder("silence");
    const auto path = folder.Path() / "silence.wav";
    SecondaryPlayer::WriteSilence(path);
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 44u + 16000u) << "a header and one second at 8 kHz, 16 bits";
    // The header is the plain 44-byte WAV layout: the RIFF mark at 0, its size at 4, WAVE and the
    // format block from 8, the data mark at 36, its length at 40 and the samples from 44.
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(bytes.substr(36, 4), "data");
    // In signed 16-bit samples silence is zero, so no other byte may follow the header.
    EXPECT_EQ(bytes.find_first_not_of('\0', 44), std::string::npos) << "nothing but silence";

    // libVLC plays it.
    SecondaryPlayer player({"--aout=dummy", "--quiet", "--input-repeat=65535"}, path);
    player.Play();
    ASSERT_TRUE(PumpUntil([&] { return player.IsPlaying(); }));
    player.Stop();
    // Stop takes effect at once, so no pump is needed before asking.
    EXPECT_FALSE(player.IsStarted());
}

} // namespace
} // namespace tavlo::player
