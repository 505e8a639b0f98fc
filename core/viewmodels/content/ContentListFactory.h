#pragma once

#include "core/app/jobs/DownloadServices.h"
#include "core/app/texts/TextService.h"
#include "core/data/DataService.h"
#include "core/data/Entities.h"
#include "core/viewmodels/lists/ListServices.h"
#include "core/viewmodels/screens/RecordingServices.h"
#include "core/viewmodels/stores/RecordService.h"
#include "platform/di/ServiceProvider.h"
#include "platform/mvvm/IDialogService.h"
#include "platform/mvvm/NavigationService.h"

#include <memory>
#include <utility>

namespace tavlo::viewmodels {

// Builds a list over the content list base from the container: the base's fourteen services
// (changes and removals through the stored entries), then `extra` as the list's own.
template <typename TList, typename... TExtra>
std::shared_ptr<TList> MakeContentList(di::ServiceProvider& p, TExtra&&... extra)
{
    using ChannelDataService = data::DataServiceBase<data::ChannelEntity, models::ChannelModel>;
    auto records =
        std::make_shared<DataRecordService<ChannelDataService>>(p.Resolve<ChannelDataService>());
    return std::make_shared<TList>(
        p.Resolve<base::ILoggerFactory>(), p.Resolve<mvvm::NavigationService>(),
        p.Resolve<IRecordingFolderProvider>(), p.Resolve<IFileSuffixProvider>(),
        p.Resolve<IRecordingScheduler>(), p.Resolve<app::IDownloadSaver>(),
        p.Resolve<app::IDownloadReader>(), records, p.Resolve<IOpenService>(), records,
        p.Resolve<mvvm::IDialogService>(), p.Resolve<app::TextService>(), p.Resolve<IGateService>(),
        p.Resolve<IActionService>(), std::forward<TExtra>(extra)...);
}

} // namespace tavlo::viewmodels
