#pragma once

#include "core/viewmodels/items/ItemObserver.h"
#include "ui/kit/cells/BaseSubtitleTableViewCell.h"

namespace tavlo::catalogue {

// A programme download: the programme's title over the channel it was recorded from.
class ProgrammeDownloadTableViewCell : public kit::BaseSubtitleTableViewCell {
public:
    ProgrammeDownloadTableViewCell();
    void Show(const viewmodels::ItemObserver* item);
};

} // namespace tavlo::catalogue
