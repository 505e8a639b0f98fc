#pragma once

#include "app/channels/player/FrostedBackground.h"
#include "app/channels/player/ZappingServices.h"
#include "core/models/ChannelModel.h"
#include "core/models/IdentifiableModel.h"
#include "platform/async/Task.h"
#include "platform/mvvm/ObservableCollection.h"
#include "platform/ui/View.h"
#include "platform/ui/lists/TableView.h"
#include "ui/kit/lists/LoadableEntityTableViewSource.h"

#include <cstdint>
#include <memory>

namespace tavlo::channels {

// The zapping panel: a frosted, rounded list of live channels that the full-screen player
// slides in from the leading edge. Setting `Channel` (the player's current channel) reloads the
// list: the channels of `Section` when it is a live section (kind 0), otherwise those of the
// channel's group; a player opened from a list without a section lists the channel's group too.
// Loads overlap when the channel changes quickly; only the latest one may fill the list, so a
// slow earlier load never replaces the channels of the one the user is on. A failed load keeps
// the previous list. Choosing a row plays its channel through the player service, announces
// the choice and rebinds the rows; the panel stays open. Main thread only.
class TavloZappingView : public ui::View {
public:
    using Item = std::shared_ptr<viewmodels::ChannelItemViewModel>;
    using Source = kit::LoadableEntityTableViewSource<Item>;
    static constexpr double kCornerRadius = 15;

    explicit TavloZappingView(ZappingServices services);

    const std::shared_ptr<models::ChannelModel>& Channel() const { return channel_; }
    // Stores the channel and starts loading its list without waiting.
    void SetChannel(std::shared_ptr<models::ChannelModel> channel);
    const std::shared_ptr<models::IdentifiableModel>& Section() const { return section_; }
    void SetSection(std::shared_ptr<models::IdentifiableModel> section)
    {
        section_ = std::move(section);
    }

    // Loads the list for the current section and channel (SetChannel starts it).
    async::Task<void> LoadChannelsAsync();
    void OnChannelSelected(const Item& item);
    // Whether `item` is the channel playing now, which its row marks.
    bool IsPlaying(const Item& item) const;

    // Null when the services were missing at construction: the panel then stays empty.
    ui::TableView* Table() const { return table_.get(); }
    mvvm::ObservableCollection<Item>& Items() { return items_; }

private:
    static async::Task<void> Load(std::weak_ptr<TavloZappingView> weak);
    void CreateViews();

    ZappingServices services_;
    std::shared_ptr<shell::IPlayerService> player_;
    FrostedBackground background_;
    std::shared_ptr<ui::TableView> table_;
    mvvm::ObservableCollection<Item> items_;
    std::shared_ptr<Source> source_;
    std::shared_ptr<models::ChannelModel> channel_;
    std::shared_ptr<models::IdentifiableModel> section_;
    std::uint64_t loadGeneration_ = 0;
};

} // namespace tavlo::channels
