#pragma once

#include "core/viewmodels/content/KindContentListViewModel.h"

#include <memory>
#include <vector>

namespace tavlo::viewmodels {

class EpisodesViewModel;

// The films of one section, titled with the section's name.
class FilmListViewModel : public KindOneContentListViewModel {
public:
    using KindOneContentListViewModel::KindOneContentListViewModel;
};

// The series of one section: one poster per series (its first episode stands for it), and
// opening a series shows its episodes.
class SeriesListViewModel : public KindTwoContentListViewModel {
public:
    using KindTwoContentListViewModel::KindTwoContentListViewModel;

    // The parameter the episodes of `row`'s series open with.
    ScreenParameter EpisodesParameter(const ProgressItemViewModel& row) const;

    async::Task<void> OpenItemAsync(Row row, async::CancellationToken token) override;

protected:
    async::Task<std::vector<Row>> LoadItemsAsync() override;
};

} // namespace tavlo::viewmodels
