/*
 * Taps rows in three picker lists and checks both sides of each tap: what the engine or casting
 * service now reports, and which row the list marks. The two track tests first play a real clip,
 * because the engine has no tracks to list until playback has begun. The casting test plays
 * nothing and feeds renderers through parts.Discovery instead. Those arrive on another thread, so
 * PumpUntil has to run main-thread work before the rows are checked.
 */
#include "player/views/PickerPanelView.h"

#include "platform/async/MainThread.h"
#include "player/RendererItem.h"
#include "player/views/tests/PlayerViewsTestSupport.h"

#include <gtest/gtest.h>

namespace tavlo::player {
namespace {

using testing::PlayerParts;

class PickerPanelViewTest : public ::testing::Test {
protected:
    // Waits for two audio tracks, a subtitle list and a named current track, since the engine may
    // report them some time after Play returns. It returns void because ASSERT_TRUE needs that.
    void PlayClip()
    {
        parts.Engine->Play(testing::FileUri(testing::ColourBarsClip()));
        ASSERT_TRUE(parts.PumpUntil([&] {
            return parts.Engine->AudioTracks().size() == 2 &&
                   !parts.Engine->SubtitleTracks().empty() &&
                   !parts.Engine->CurrentAudioTrack().Name.empty();
        }));
    }

    PlayerParts parts;
};

TEST_F(PickerPanelViewTest, ListsTheEnginesAudioTracksAndSelectsTheTappedOne)
{
    PlayClip();
    auto panel = std::make_shared<AudioTracksView>(parts.Engine);
    panel->setFrame({0, 0, 280, 220});
    panel->ReloadTracks();
    panel->layoutIfNeeded();
    const auto tracks = parts.Engine->AudioTracks();
    ASSERT_EQ(panel->Tracks(), tracks);
    EXPECT_EQ(panel->Table().numberOfRowsInSection(0), 2);
    for (const auto& track : tracks)
        EXPECT_GE(track.Id, 0) << "the audio list has no disabled entry";
    const auto current = parts.Engine->CurrentAudioTrack();
    EXPECT_EQ(panel->CheckedRows(), std::vector<int>{current == tracks[0] ? 0 : 1});

    // The engine chooses the starting track, so the test taps whichever row is not current: with
    // row 0 checked, other is 1, and the tap must move both the engine and the check mark.
    const int other = current == tracks[0] ? 1 : 0;
    panel->SelectRow(other);
    EXPECT_EQ(parts.Engine->CurrentAudioTrack().Id, tracks[other].Id);
    EXPECT_EQ(panel->CheckedRows(), std::vector<int>{other});
    panel->layoutIfNeeded();
    auto* cell = panel->Table().cellForRow(ui::IndexPath::forRow(other, 0));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->accessoryType(), ui::TableViewCellAccessoryType::Checkmark);
    EXPECT_EQ(cell->textLabel().text(), tracks[other].Name);
}

TEST_F(PickerPanelViewTest, TheSubtitleListStartsWithTheEntryThatTurnsThemOff)
{
    PlayClip();
    auto panel = std::make_shared<SubtitlesView>(parts.Engine);
    panel->ReloadTracks();
    ASSERT_EQ(panel->Tracks().size(), 2u);
    EXPECT_LT(panel->Tracks().front().Id, 0);

    // Row 1 goes first so that turning subtitles off is a real change, whatever the engine had
    // selected at the start.
    panel->SelectRow(1);
    EXPECT_EQ(parts.Engine->CurrentSubtitleTrack().Id, panel->Tracks()[1].Id);
    panel->SelectRow(0);
    EXPECT_LT(parts.Engine->CurrentSubtitleTrack().Id, 0) << "subtitles are off";
}

TEST_F(PickerPanelViewTest,
       TheCastListFollowsDiscoveryAndThisDeviceOrTheCurrentRendererStopsCasting)
{
    const std::string here = ChromecastDiscovererView::kThisDeviceName;
    auto panel = std::make_shared<ChromecastDiscovererView>(parts.Casting);
    EXPECT_EQ(panel->RowNames(), std::vector<std::string>{here});
    EXPECT_EQ(panel->CheckedRows(), std::vector<int>{0}) << "playing here";
    auto lounge = std::make_shared<RendererItem>("Lounge", "chromecast", true, true);
    auto twin = std::make_shared<RendererItem>("Lounge", "chromecast", true, true);
    auto study = std::make_shared<RendererItem>("Study", "chromecast", true, true);
    for (const auto& item : {lounge, twin, study})
        parts.Discovery->Add(item);
    // This device plus three items would be four rows; the shared name leaves three.
    ASSERT_TRUE(parts.PumpUntil([&] { return panel->Table().numberOfRowsInSection(0) == 3; }));
    // Two renderers with one name share one row: the casting service connects the first.
    EXPECT_EQ(panel->RowNames(), (std::vector<std::string>{here, "Lounge", "Study"}));

    panel->SelectRow(1);
    EXPECT_TRUE(parts.Casting->IsCasting());
    EXPECT_EQ(panel->CheckedRows(), std::vector<int>{1});
    // Tapping row 2 while Lounge is current moves the cast; the same tap repeated ends it, because
    // Study is then the current renderer.
    panel->SelectRow(2);
    EXPECT_EQ(parts.Casting->SelectedRendererName(), "Study") << "moved to the other renderer";
    panel->SelectRow(2);
    EXPECT_FALSE(parts.Casting->IsCasting()) << "a tap on the current renderer brings it back";
    EXPECT_EQ(panel->CheckedRows(), std::vector<int>{0});

    panel->SelectRow(1);
    // Without a running cast the next tap would prove nothing, so a failure ends the test here.
    ASSERT_TRUE(parts.Casting->IsCasting());
    panel->SelectRow(0);
    EXPECT_FALSE(parts.Casting->IsCasting()) << "this device takes playback back";
    EXPECT_EQ(parts.Engine->CurrentRenderer(), nullptr);
    EXPECT_EQ(panel->CheckedRows(), std::vector<int>{0});
    panel->SelectRow(0);
    EXPECT_FALSE(parts.Casting->IsCasting()) << "already here: nothing changes";

    parts.Discovery->Delete(study);
    ASSERT_TRUE(parts.PumpUntil([&] { return panel->Table().numberOfRowsInSection(0) == 2; }));
}

} // namespace
} // namespace tavlo::player
