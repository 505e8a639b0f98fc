#pragma once

#include "core/app/texts/TextService.h"
#include "core/viewmodels/lists/ContentKindListsViewModel.h"
#include "core/viewmodels/lists/ModelSource.h"

#include <memory>

namespace tavlo::viewmodels {

// The playlist items one model source hands out, sorted by content kind (see
// ContentKindListsViewModel). A live channel opens under a placeholder top-level entry. Main
// thread only.
class KindListsViewModel : public ContentKindListsViewModel {
public:
    KindListsViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                       std::shared_ptr<mvvm::NavigationService> navigationService,
                       std::shared_ptr<IModelSource<models::ChannelModel>> modelSource,
                       std::shared_ptr<IOpenService> openService,
                       std::shared_ptr<IRecordService> changeSource,
                       std::shared_ptr<app::TextService> textService, di::ServiceProvider& services,
                       std::shared_ptr<const EntryItemKinds> itemKinds);
    ~KindListsViewModel() override;

protected:
    async::Task<std::vector<models::ChannelModel>> FetchModelsAsync() override;
    std::any ChannelParameter(const ChannelItemViewModel& channel) override;

private:
    std::shared_ptr<IModelSource<models::ChannelModel>> modelSource_;
    std::shared_ptr<app::TextService> textService_;
};

} // namespace tavlo::viewmodels
