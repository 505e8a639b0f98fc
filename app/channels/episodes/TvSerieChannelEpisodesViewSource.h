#pragma once

#include "app/channels/ChannelItemContent.h"
#include "app/channels/ChannelScreenServices.h"
#include "app/channels/episodes/SeasonHeaderView.h"
#include "app/channels/episodes/TvSerieChannelEpisodeTableViewCell.h"
#include "platform/base/Subscription.h"
#include "platform/mvvm/ICommand.h"
#include "platform/mvvm/ObservableCollection.h"
#include "platform/mvvm/TextProvider.h"
#include "platform/ui/lists/TableView.h"
#include "ui/kit/lists/DisplayedItems.h"
#include "ui/kit/lists/ListStateHelpers.h"
#include "ui/kit/lists/SourceItems.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tavlo::channels {

// The episodes of a series in one section per season, in the order in which each season first
// occurs in the list (not sorted by number); episodes keep their list order within a season.
// Episodes without a season number form a section of their own, titled as season 0. The
// sections are rebuilt whenever the list changes. Items are shared episode items that
// ReadEpisode reads. Main thread only.
template <typename TItem>
class TvSerieChannelEpisodesViewSource : public ui::TableViewDataSource,
                                         public ui::TableViewDelegate {
public:
    using Item = std::shared_ptr<TItem>;
    // The season number, or none for the episodes without one.
    struct SeasonGroup {
        std::optional<std::int32_t> Season;
        std::vector<Item> Episodes;
    };
    static constexpr const char* kSeasonTitleTextKey = "SeasonTitle";

    TvSerieChannelEpisodesViewSource(ui::TableView& table, mvvm::ObservableCollection<Item>& items)
        : table_(&table), items_(items), texts_(ChannelScreenServices::Current().Texts)
    {
        subscription_ = items.CollectionChanged().Subscribe(
            [this](const mvvm::CollectionChangedEventArgs<Item>&) { ReloadData(); });
        Regroup();
    }

    std::shared_ptr<mvvm::ICommand> SelectionCommand;
    // The series the rows belong to; a row leaves out a name that only repeats it.
    std::optional<std::string> SeriesTitle;

    // Regroups the episodes, then reloads the table.
    void ReloadData()
    {
        Regroup();
        table_->reloadData();
    }

    const std::vector<SeasonGroup>& SeasonGroups() const { return groups_; }

    // The season title of section `section`: "Season 2"; a section without a number is 0.
    std::string SeasonTitle(int section) const
    {
        const auto number = groups_.at(std::size_t(section)).Season.value_or(0);
        if (!texts_)
            return std::to_string(number);
        return texts_->GetText(std::nullopt, std::nullopt, kSeasonTitleTextKey, number);
    }

    std::optional<Item> ItemAt(ui::IndexPath indexPath) const
    {
        if (indexPath.section < 0 || std::size_t(indexPath.section) >= groups_.size())
            return std::nullopt;
        const auto& episodes = groups_[std::size_t(indexPath.section)].Episodes;
        if (indexPath.row < 0 || std::size_t(indexPath.row) >= episodes.size())
            return std::nullopt;
        return episodes[std::size_t(indexPath.row)];
    }

    int numberOfSections(ui::TableView&) override
    {
        if (groups_.empty())
            kit::ListStateHelpers::ShowEmptyState(*table_, texts_.get());
        else
            kit::ListStateHelpers::HideEmptyState(*table_);
        return int(groups_.size());
    }
    int numberOfRowsInSection(ui::TableView&, int section) override
    {
        if (section < 0 || std::size_t(section) >= groups_.size())
            return 0;
        return int(groups_[std::size_t(section)].Episodes.size());
    }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  ui::IndexPath indexPath) override
    {
        auto cell = table.dequeueReusableCell(TvSerieChannelEpisodeTableViewCell::kReuseIdentifier,
                                              indexPath);
        auto* row = dynamic_cast<TvSerieChannelEpisodeTableViewCell*>(cell.get());
        if (const auto item = ItemAt(indexPath); row && item)
            row->SetItem(*item, SeriesTitle);
        return cell;
    }
    std::optional<std::string> titleForHeaderInSection(ui::TableView&, int section) override
    {
        return SeasonTitle(section);
    }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override
    {
        return std::make_shared<SeasonHeaderView>(SeasonTitle(section));
    }
    void didSelectRow(ui::TableView& table, ui::IndexPath indexPath) override
    {
        if (const auto item = ItemAt(indexPath))
            kit::ExecuteIfPossible(SelectionCommand, std::any(*item));
        table.deselectRow(indexPath, true);
    }
    // Episodes that load something do so only while their row shows.
    void willDisplayCell(ui::TableView&, ui::TableViewCell& cell, ui::IndexPath indexPath) override
    {
        const auto item = ItemAt(indexPath);
        if (!item)
            return;
        shown_.insert_or_assign(&cell, *item);
        // One episode failing to load must not stop the list from scrolling.
        try {
            kit::StartLoadingShownItem(*item);
        } catch (...) {
        }
    }
    void didEndDisplayingCell(ui::TableView&, ui::TableViewCell& cell, ui::IndexPath) override
    {
        const auto found = shown_.find(&cell);
        if (found == shown_.end())
            return;
        const auto item = found->second;
        shown_.erase(found);
        try {
            kit::StopLoadingShownItem(item);
        } catch (...) {
        }
    }

private:
    void Regroup()
    {
        std::vector<SeasonGroup> groups;
        for (std::size_t i = 0; i < items_.Count(); ++i) {
            const Item& item = items_[i];
            if (!item)
                continue;
            const auto season = ReadEpisode(*item).SeasonNumber;
            auto group = std::find_if(groups.begin(), groups.end(),
                                      [&](const SeasonGroup& g) { return g.Season == season; });
            if (group == groups.end())
                group = groups.insert(groups.end(), SeasonGroup{season, {}});
            group->Episodes.push_back(item);
        }
        groups_ = std::move(groups);
    }

    ui::TableView* table_;
    mvvm::ObservableCollection<Item>& items_;
    std::shared_ptr<const mvvm::TextProvider> texts_;
    std::vector<SeasonGroup> groups_;
    std::unordered_map<const ui::TableViewCell*, Item> shown_;
    base::Subscription subscription_;
};

} // namespace tavlo::channels
