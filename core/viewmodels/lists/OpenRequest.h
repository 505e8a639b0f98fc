#pragma once

#include "core/models/ChannelModel.h"
#include "core/models/ProgrammeModel.h"

#include <any>
#include <cstdint>
#include <optional>
#include <string>

namespace tavlo::viewmodels {

// What the open service needs to open a list item: the screen's parameter (a ScreenParameter or
// the record the item belongs to), the item's model, the address to play and, for live
// channels, the programme on now and the next one.
// Why an item is opened: a list's tap opens it (a film shows its detail first), a play button
// plays it.
enum class OpenPurpose { Open, Play };

struct OpenRequest {
    std::any Parameter;
    std::optional<models::ChannelModel> Model;
    std::optional<std::string> Address;
    std::optional<models::ProgrammeModel> CurrentProgramme;
    std::optional<models::ProgrammeModel> NextProgramme;
    // Free for the screens that open by position (a season and an episode number).
    std::int64_t Value1 = 0;
    std::int64_t Value2 = 0;
    OpenPurpose Purpose = OpenPurpose::Open;

    // The address to play for a model: its stream address without surrounding blanks; none
    // without a model or an address.
    static std::optional<std::string> AddressOf(const models::ChannelModel* model);
};

} // namespace tavlo::viewmodels
