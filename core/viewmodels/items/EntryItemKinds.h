#pragma once

#include "core/models/ChannelModel.h"
#include "core/viewmodels/items/BaseEntityItemViewModel.h"
#include "core/viewmodels/lists/ContentKindLists.h"
#include "core/viewmodels/lists/OpenRequest.h"
#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"
#include "platform/di/ServiceProvider.h"
#include "platform/mvvm/NavigationService.h"

#include <functional>
#include <memory>
#include <typeindex>

namespace tavlo::viewmodels {

// One item type of the lists by content kind and the screen it opens: which type it is, how the
// container makes one (null: none supplied) and how an item of it is opened.
struct EntryItemKind {
    using Item = std::shared_ptr<BaseEntityItemViewModel>;

    std::type_index Type = std::type_index(typeid(void));
    std::function<Item(di::ServiceProvider&)> Create;
    std::function<async::Task<bool>(mvvm::NavigationService&, Item, async::CancellationToken)> Open;

    // Items of type TItem, made by the container, open the screen TScreen with the item as its
    // navigation parameter.
    template <typename TItem, typename TScreen> static EntryItemKind Of()
    {
        EntryItemKind kind;
        kind.Type = std::type_index(typeid(TItem));
        kind.Create = [](di::ServiceProvider& provider) -> Item {
            return provider.TryResolve<TItem>();
        };
        kind.Open = [](mvvm::NavigationService& navigation, Item item,
                       async::CancellationToken token) {
            return navigation.NavigateAsync<TScreen>(std::static_pointer_cast<TItem>(item),
                                                     mvvm::PresentationBundle{}, token);
        };
        return kind;
    }
};

// The item types of content kinds 1 and 2; live channels (kind 0) are always
// ChannelItemViewModel. The content screens register one instance in the container.
struct EntryItemKinds {
    EntryItemKind KindOne;
    EntryItemKind KindTwo;
};

// The steps the lists by content kind share.
class ContentKindItems {
public:
    // A new item for a model of kind 0, 1 or 2 with its Model set, or null when the model has
    // another kind, no kind, or the container supplies no item.
    static std::shared_ptr<BaseEntityItemViewModel> Create(const models::ChannelModel& model,
                                                           di::ServiceProvider& services,
                                                           const EntryItemKinds& kinds);
    // Appends an item made by Create to the list of its kind.
    static void Append(ContentKindLists& lists, std::int32_t kind,
                       std::shared_ptr<BaseEntityItemViewModel> item);
    // The request that opens a live channel: its model, address and programmes; the caller
    // sets Parameter.
    static OpenRequest ChannelRequest(const ChannelItemViewModel& item);
    // Whether the item's exact type is the kind-1 or the kind-2 item type.
    static bool IsKindOneOrTwo(const BaseEntityItemViewModel& item, const EntryItemKinds& kinds);
    // Opens an item of kind 1 or 2 on its screen; does nothing for any other type.
    static async::Task<void> NavigateAsync(std::shared_ptr<BaseEntityItemViewModel> item,
                                           std::shared_ptr<mvvm::NavigationService> navigation,
                                           std::shared_ptr<const EntryItemKinds> kinds,
                                           async::CancellationToken token);
};

} // namespace tavlo::viewmodels
