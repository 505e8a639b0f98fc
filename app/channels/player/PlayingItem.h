#pragma once

#include "core/models/ChannelModel.h"
#include "core/models/IdentifiableModel.h"
#include "core/models/PlaybackRequest.h"
#include "core/models/ProgrammeModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tavlo::channels {

// What the full-screen player shows about the item that plays, read from the player's current
// request: the entry's name as the title, its season and episode numbers as the band's two
// values, the entry and the list it was opened from for the zapping panel; for a live channel
// the programme on now gives the subtitle and the description. Information is available for
// any entry; zapping only for a live channel.
struct PlayingItem {
    std::optional<std::string> Title;
    std::optional<std::string> Subtitle;
    std::optional<std::string> Description;
    std::optional<std::int32_t> FirstValue;
    std::optional<std::int32_t> SecondValue;
    bool IsInfoAvailable = false;
    bool IsZappingAvailable = false;
    // A live channel: no times to show, nothing to seek.
    bool IsLive = false;
    std::shared_ptr<models::ChannelModel> Channel;
    std::shared_ptr<models::IdentifiableModel> Section;

    // Nothing plays: every member empty.
    static PlayingItem From(const models::PlaybackRequest* request);
    // The programme on now: its title as the subtitle, its description as the description.
    void ShowProgramme(const models::ProgrammeModel& programme);
    // The text a value shows as; none for no value. The same for both rows.
    static std::optional<std::string> ValueText(std::optional<std::int32_t> value);
};

} // namespace tavlo::channels
