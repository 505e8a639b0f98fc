#pragma once

#include "core/data/StoreAliases.h"
#include "core/models/ContentKind.h"
#include "core/viewmodels/items/KindItemViewModel.h"
#include "core/viewmodels/lists/BaseKindViewModelF.h"
#include "core/viewmodels/lists/ContentServices.h"
#include "platform/mvvm/NavigationService.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavlo::viewmodels {

// The section list of one content kind: the groups that hold entries of that kind, of the
// playlist it is opened with (of every playlist without one), each with the number of its
// entries of the kind. Opening a group shows its channel list, which the kind's class names.
// Main thread only.
class SectionListViewModel : public BaseKindViewModelF<KindItemViewModel> {
public:
    // The stores the list reads and the services its items count with.
    struct Services {
        std::shared_ptr<data::OwnerRecordStore> Groups;
        std::shared_ptr<IParentRecordSource> Parents;
        std::shared_ptr<IContentCounter> Counter;
    };

    static constexpr const char* kSectionsProperty = "Sections";
    static constexpr const char* kTitleProperty = "Title";

    SectionListViewModel(models::ContentKind kind, std::shared_ptr<app::TextService> textService,
                         std::shared_ptr<base::ILoggerFactory> loggerFactory,
                         std::shared_ptr<mvvm::NavigationService> navigationService,
                         std::shared_ptr<IGateService> gateService,
                         std::shared_ptr<IActionService> actionService,
                         std::shared_ptr<IMembershipService> membershipService,
                         std::shared_ptr<app::IStatusSource> statusSource,
                         std::shared_ptr<mvvm::IDialogService> dialogService, Services services);

    models::ContentKind Kind() const { return kind_; }
    // The screen's title: the name of the kind ("Live TV", "Films", "Series").
    std::string Title() const;

    // What the section screens bind: the groups and the command that opens one.
    mvvm::ObservableCollection<ItemPtr>& Sections() { return Items(); }
    const mvvm::ObservableCollection<ItemPtr>& Sections() const { return Items(); }
    const std::shared_ptr<mvvm::AsyncCommand<ItemPtr>>& OpenSectionCommand() const
    {
        return ItemSelectedCommand();
    }

    // Loads the groups, then tells the screens that the sections changed.
    async::Task<void> InitializeAsync() override;

    // The parameter a group's channel list opens with: the group, its playlist and its name.
    static ScreenParameter SectionParameter(const KindItemViewModel& item);

    const mvvm::PropertyRegistry& Properties() const override;

protected:
    async::Task<std::vector<models::ServiceRecordM>>
    SearchModelsAsync(std::string text, std::optional<base::Guid> parentId) override;
    async::Task<std::vector<models::ServiceRecordM>>
    LoadModelsAsync(std::optional<base::Guid> parentId) override;
    ItemPtr CreateItem() override;
    ItemPtr ItemFor(models::ServiceRecordM model) override;

private:
    async::Task<std::vector<models::ServiceRecordM>>
    CountedAsync(std::vector<models::ServiceRecordM> groups);

    models::ContentKind kind_;
    Services services_;
    std::shared_ptr<base::ILoggerFactory> loggerFactory_;
    // The entry counts of the groups of the newest fetch, by group key.
    std::map<base::Guid, std::int32_t> counts_;
};

// The section list of kind TKind whose groups open in the channel list TChannels (a screen
// whose parameter is the group's ScreenParameter).
template <models::ContentKind TKind, typename TChannels>
class KindSectionListViewModel : public SectionListViewModel {
public:
    using Channels = TChannels;

    template <typename... TServices>
    explicit KindSectionListViewModel(TServices&&... services)
        : SectionListViewModel(TKind, std::forward<TServices>(services)...)
    {}

protected:
    async::Task<void> OpenItemAsync(ItemPtr item) override
    {
        if (!item || !item->Model())
            co_return;
        auto navigation = Navigation();
        co_await navigation->template NavigateAsync<TChannels>(
            std::optional<ScreenParameter>(SectionParameter(*item)));
    }
};

} // namespace tavlo::viewmodels
