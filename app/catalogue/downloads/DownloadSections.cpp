/*
 * Maps a download's state to the section that lists it, and a section to the key of its title,
 * with separate rules for films and programmes.
 */
#include "app/catalogue/downloads/DownloadSections.h"

namespace tavlo::catalogue {

int DownloadSections::FilmSectionKind(std::optional<std::int32_t> state)
{
    // An empty optional equals no number, so a film without a state passes both tests and ends at
    // 0.
    if (state == 3)
        return 1;
    if (state == 4 || state == 5)
        return 2;
    return 0;
}

std::optional<int> DownloadSections::ProgrammeSection(std::optional<std::int32_t> state)
{
    if (!state)
        return std::nullopt;
    switch (*state) {
    case 0:
        return 0;
    case 2:
        return 1;
    case 3:
        return 2;
    // State 1 is listed here with the ended ones, while FilmSectionKind puts it under way.
    case 1:
    case 4:
    case 5:
        return 3;
    default:
        return std::nullopt;
    }
}

std::string DownloadSections::FilmSectionTitleKey(int kind)
{
    switch (kind) {
    case 1:
        return kFinishedTitleKey;
    case 2:
        return kEndedTitleKey;
    default:
        return kUnderWayTitleKey;
    }
}

std::string DownloadSections::ProgrammeSectionTitleKey(int section)
{
    switch (section) {
    case 0:
        return kWaitingTitleKey;
    case 1:
        return kUnderWayTitleKey;
    case 2:
        return kFinishedTitleKey;
    default:
        return kEndedTitleKey;
    }
}

} // namespace tavlo::catalogue
