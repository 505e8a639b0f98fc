#pragma once

#include "core/data/DataService.h"
#include "core/data/Entities.h"
#include "core/viewmodels/items/ProgressItemViewModel.h"
#include "core/viewmodels/lists/KeepAlive.h"
#include "core/viewmodels/lists/OpenRequest.h"
#include "core/viewmodels/screens/ScreenParameter.h"
#include "platform/async/FireAndForget.h"
#include "platform/di/ServiceProvider.h"

#include <functional>
#include <memory>

namespace tavlo::viewmodels {

// What every content list does with its rows: a new row per stored entry, taken from the
// container (none registered = the entry is left out), and storing a row's mark.
class ContentRows {
public:
    using Row = std::shared_ptr<ProgressItemViewModel>;
    using ChannelDataService = data::DataServiceBase<data::ChannelEntity, models::ChannelModel>;

    // A new row showing `model`, or null when the container gives none.
    static Row RowFor(di::ServiceProvider& rows, models::ChannelModel model);

    // Sets or clears the row's mark and stores it; the stored copy replaces the row's model. A
    // row without a model is left alone.
    static async::Task<void> SetMarkAsync(std::shared_ptr<ChannelDataService> channels,
                                          std::shared_ptr<BaseEntityItemViewModel> row,
                                          bool marked);

    // What opening the row asks of the open service: the row's model, its address and the
    // section it opens in.
    static OpenRequest OpenRequestFor(const ProgressItemViewModel& row, ScreenParameter section);

    // A sheet action that starts `work` on the view model while it lives and returns at once; a
    // failure is logged, never shown by the sheet.
    template <typename TViewModel, typename TWork>
    static std::function<void()> StartAction(std::weak_ptr<TViewModel> owner,
                                             std::shared_ptr<base::ILogger> logger, TWork work)
    {
        return [owner, logger, work]() {
            if (auto vm = owner.lock())
                async::FireAndForget(KeepAlive(vm, work(*vm)), logger);
        };
    }
};

} // namespace tavlo::viewmodels
