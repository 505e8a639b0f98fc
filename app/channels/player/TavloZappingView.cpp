/*
 * Shows the channels to zap through as a table over a frosted background and passes a chosen row
 * to the player and the messenger. Setting the channel starts a detached load, which asks for the
 * records, wraps them in row items and refills the collection behind the table. The current
 * channel also decides which row is marked as playing, both when rows are first bound and when
 * they are reloaded. Storing a section loads nothing, so it has to be set before the channel whose
 * list it should decide.
 */
#include "app/channels/player/TavloZappingView.h"

#include "app/channels/ChannelScreenServices.h"
#include "app/channels/EdgeConstraints.h"
#include "app/channels/player/ZappingChannelSelectedMessage.h"
#include "app/channels/player/ZappingList.h"
#include "app/channels/player/ZappingLiveChannelTableViewCell.h"
#include "core/models/ChannelModelFields.h"
#include "core/models/ServiceRecords.h"
#include "platform/async/FireAndForget.h"

namespace tavlo::channels {

TavloZappingView::TavloZappingView(ZappingServices services) : services_(std::move(services))
{
    CreateViews();
}

void TavloZappingView::CreateViews()
{
    // Without its services the panel stays an empty view.
    player_ = services_.Player ? services_.Player() : nullptr;
    // The player is looked up once, above, and kept. Returning here leaves the table null, which
    // is what the later methods test before touching it.
    if (!services_.Channels || !player_)
        return;
    background_ = FrostedBackground::Fill(*this, ui::BlurStyle::ExtraDark);
    table_ = std::make_shared<ui::TableView>(ui::TableViewStyle::Plain);
    table_->setBackgroundColor(ui::Color::clear());
    table_->setTranslatesAutoresizingMaskIntoConstraints(false);
    table_->rowHeight = ui::TableView::kAutomaticDimension;
    table_->estimatedRowHeight = LiveChannelTableViewCell::kMinimumHeight;
    table_->showsVerticalScrollIndicator = false;
    table_->template registerCell<ZappingLiveChannelTableViewCell>(
        ZappingLiveChannelTableViewCell::kReuseIdentifier);
    source_ = Source::Attach(
        *table_, std::make_shared<Source>(
                     *table_, items_, ZappingLiveChannelTableViewCell::kReuseIdentifier,
                     [this](ui::TableViewCell& cell, const Item& item, ui::IndexPath) {
                         auto* row = dynamic_cast<ZappingLiveChannelTableViewCell*>(&cell);
                         if (!row)
                             return;
                         // The same callback binds new and reused cells, so the playing mark is
                         // set for both outcomes; otherwise a reused cell could keep the mark of
                         // its former row.
                         row->SetItem(item);
                         row->SetPlaying(IsPlaying(item));
                     },
                     ChannelScreenServices::Current().Texts));
    // The closure is stored in the source attached to this table, so it holds the table weakly and
    // does not become one more owner of it.
    std::weak_ptr<ui::TableView> table = table_;
    source_->onSelect = [this, table](const Item& item, ui::IndexPath indexPath) {
        // Automatic deselection: the chosen row does not stay marked.
        if (auto shown = table.lock())
            shown->deselectRow(indexPath, true);
        OnChannelSelected(item);
    };
    background_.vibrancy->contentView().addSubview(table_);
    PinEdges(*table_, *background_.vibrancy);
    setNeedsUpdateConstraints();
}

bool TavloZappingView::IsPlaying(const Item& item) const
{
    // An item may be null or have no model yet; neither counts as playing. The id must also be
    // present, because two missing ids would compare equal and mark a row wrongly.
    const auto record = item ? item->Model() : nullptr;
    return record && channel_ && record->Id && record->Id == channel_->Id;
}

void TavloZappingView::SetChannel(std::shared_ptr<models::ChannelModel> channel)
{
    // The channel is stored before the load starts, since the load reads it from the member. The
    // view must already be owned by a shared pointer here, so this cannot be called from the
    // constructor.
    channel_ = std::move(channel);
    auto weak = std::static_pointer_cast<TavloZappingView>(shared_from_this());
    async::FireAndForget(Load(weak), services_.Logger);
}

async::Task<void> TavloZappingView::Load(std::weak_ptr<TavloZappingView> weak)
{
    // The locked pointer lives across the await, so a panel that still exists when the load begins
    // stays alive until it ends. One already gone is skipped.
    if (auto view = weak.lock())
        co_await view->LoadChannelsAsync();
}

async::Task<void> TavloZappingView::LoadChannelsAsync()
{
    if (!table_)
        co_return;
    // Only the latest load may fill the list; an earlier one that finishes later is dropped.
    const auto generation = ++loadGeneration_;
    std::weak_ptr<ui::View> weak = weak_from_this();
    // The source, section and channel are copied before the first suspension, so the request keeps
    // the values it began with even if the setters run meanwhile.
    auto source = services_.Channels;
    const auto section = section_;
    const auto channel = channel_;
    std::vector<models::ChannelModel> records;
    try {
        auto listed = co_await ZappingChannelsAsync(source, section, channel);
        // No value means there was nothing to ask for, and the shown list stays; an empty vector
        // goes on and clears it.
        if (!listed)
            co_return;
        records = std::move(*listed);
    } catch (const std::exception& error) {
        // The previous list stays; the user is not told.
        if (services_.Logger)
            services_.Logger->Warning("the zapping list could not be loaded: {}", error.what());
        co_return;
    }
    if (weak.expired() || generation != loadGeneration_)
        co_return;
    std::vector<Item> rows;
    for (auto& record : records) {
        auto item = services_.MakeItem ? services_.MakeItem() : nullptr;
        if (!item)
            continue;
        item->SetModel(std::make_shared<models::ChannelModel>(std::move(record)));
        rows.push_back(std::move(item));
    }
    // Nothing suspends between the generation check and this point, so on the main thread no newer
    // load can start while the rows are built and swapped in.
    items_.ReplaceWith(std::move(rows));
    table_->reloadData();
}

void TavloZappingView::OnChannelSelected(const Item& item)
{
    std::shared_ptr<models::ChannelModel> record = item ? item->Model() : nullptr;
    if (player_)
        player_->OnChannelChosen(record, section_);
    if (services_.Messenger)
        services_.Messenger->Publish(ZappingChannelSelectedMessage(this, item, section_));
    // Reloading binds the visible rows again, so their marks are worked out afresh from the
    // current channel, which this method does not change itself.
    if (table_)
        table_->reloadData();
}

} // namespace tavlo::channels
