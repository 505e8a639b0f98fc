#pragma once

#include "app/catalogue/search/SearchResultItem.h"

#include <memory>
#include <vector>

namespace tavlo::catalogue {

// Sorts a flat result list into sections, one per group: results of one group form one section
// even when they are not adjacent, in list order, and sections are ordered by group title.
// Groups are told apart by their identifier, never by which group object a result holds, so
// copies of one group never split it.
class SearchResultSections {
public:
    using Result = std::shared_ptr<SearchResultItem>;
    struct Section {
        SearchResultGroup Group;
        std::vector<Result> Results;
    };

    static std::vector<Section> Build(const std::vector<Result>& results);
    // The result at `row` of `section`, or null outside the sections.
    static Result At(const std::vector<Result>& results, int section, int row);
    static int RowCount(const std::vector<Result>& results, int section);
};

} // namespace tavlo::catalogue
