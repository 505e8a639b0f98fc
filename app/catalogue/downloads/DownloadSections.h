#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavlo::catalogue {

// How the download lists group downloads by their state (0 to 2 under way, 3 finished, 4 and 5
// ended without a usable file), and the titles of the groups.
class DownloadSections {
public:
    // Title keys: the three shared by both lists, and the one only programmes have.
    static constexpr const char* kUnderWayTitleKey = "DownloadsSectionUnderWay";
    static constexpr const char* kFinishedTitleKey = "DownloadsSectionFinished";
    static constexpr const char* kEndedTitleKey = "DownloadsSectionEnded";
    static constexpr const char* kWaitingTitleKey = "DownloadsSectionWaiting";

    // Films: 0 for 0 to 2, no state and anything unknown; 1 for 3; 2 for 4 and 5.
    static int FilmSectionKind(std::optional<std::int32_t> state);
    // Programmes: 0 for 0, 1 for 2, 2 for 3, 3 for 1, 4 and 5; none for anything else.
    static std::optional<int> ProgrammeSection(std::optional<std::int32_t> state);
    static constexpr int kProgrammeSectionCount = 4;

    static std::string FilmSectionTitleKey(int kind);
    static std::string ProgrammeSectionTitleKey(int section);

    template <typename TItem> struct Section {
        int Kind = 0;
        std::vector<TItem> Items;
    };

    // The film sections: items ordered by state (no state first, the collection's order among
    // equal states), one section per kind that has items, in the order of their first state.
    template <typename TItem, typename TState>
    static std::vector<Section<TItem>> GroupFilms(const std::vector<TItem>& items, TState stateOf)
    {
        std::vector<TItem> ordered = items;
        std::stable_sort(ordered.begin(), ordered.end(),
                         [&](const TItem& a, const TItem& b) { return stateOf(a) < stateOf(b); });
        std::vector<Section<TItem>> sections;
        for (const auto& item : ordered) {
            const int kind = FilmSectionKind(stateOf(item));
            auto found = std::find_if(sections.begin(), sections.end(),
                                      [kind](const auto& section) { return section.Kind == kind; });
            if (found == sections.end())
                sections.push_back({kind, {item}});
            else
                found->Items.push_back(item);
        }
        return sections;
    }
};

} // namespace tavlo::catalogue
