#pragma once

#include "platform/base/Subscription.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/lists/TableView.h"
#include "player/TrackDescription.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavlo::player {

class CastingService;
class PlayerEngine;

// A panel of the full-screen player that lists names on a dark blur and applies the tapped one
// at once; the row of the current choice carries a checkmark. The current choice is decided by
// name, so rows that share a name all carry it. Main thread only.
class PickerPanelView : public ui::View {
public:
    PickerPanelView();
    ~PickerPanelView() override;

    // Rebuilds the rows from the subclass's list and current choice.
    void ReloadTable();
    ui::TableView& Table() { return *tableView_; }
    std::vector<std::string> RowNames() const;
    // The rows carrying the checkmark.
    std::vector<int> CheckedRows() const;
    // What a tap on the row does.
    void SelectRow(int row);

    struct Source;

protected:
    virtual std::size_t RowCount() const = 0;
    virtual std::string RowName(std::size_t row) const = 0;
    virtual std::optional<std::string> CurrentName() const = 0;
    virtual void OnRowSelected(std::size_t row) = 0;

private:
    std::shared_ptr<ui::VisualEffectView> blurView_;
    std::shared_ptr<ui::VisualEffectView> vibrancyView_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<Source> source_;
};

// The audio tracks or the subtitle tracks of the engine, as they were at the last ReloadTracks
// (the full-screen player reloads before it shows the panel). The subtitle list starts with
// libVLC's "disabled" entry, which turns subtitles off.
class TrackPanelView : public PickerPanelView {
public:
    enum class Kind { Audio, Subtitles };
    TrackPanelView(std::shared_ptr<PlayerEngine> engine, Kind kind);

    void ReloadTracks();
    const std::vector<TrackDescription>& Tracks() const { return tracks_; }

protected:
    std::size_t RowCount() const override { return tracks_.size(); }
    std::string RowName(std::size_t row) const override { return tracks_[row].Name; }
    std::optional<std::string> CurrentName() const override;
    void OnRowSelected(std::size_t row) override;

private:
    std::shared_ptr<PlayerEngine> engine_;
    Kind kind_;
    std::vector<TrackDescription> tracks_;
};

class AudioTracksView : public TrackPanelView {
public:
    explicit AudioTracksView(std::shared_ptr<PlayerEngine> engine)
        : TrackPanelView(std::move(engine), Kind::Audio)
    {}
};

class SubtitlesView : public TrackPanelView {
public:
    explicit SubtitlesView(std::shared_ptr<PlayerEngine> engine)
        : TrackPanelView(std::move(engine), Kind::Subtitles)
    {}
};

// The cast renderers the casting service knows, under a first row for this computer; follows
// discovery while it exists. A tap on another renderer moves playback there; a tap on this
// computer's row, or on the renderer being cast to, brings it back here.
class ChromecastDiscovererView : public PickerPanelView {
public:
    static constexpr const char* kThisDeviceName = "This device";

    explicit ChromecastDiscovererView(std::shared_ptr<CastingService> casting);

protected:
    std::size_t RowCount() const override;
    std::string RowName(std::size_t row) const override;
    std::optional<std::string> CurrentName() const override;
    void OnRowSelected(std::size_t row) override;

private:
    std::shared_ptr<CastingService> casting_;
    base::Subscription namesSubscription_;
};

} // namespace tavlo::player
