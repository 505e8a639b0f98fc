#pragma once

#include "core/app/texts/TextService.h"
#include "core/models/PlaylistRecordFields.h"
#include "core/viewmodels/screens/ChildScreens.h"
#include "core/viewmodels/screens/ScreenParameter.h"
#include "platform/async/FireAndForget.h"
#include "platform/mvvm/ViewModel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace tavlo::viewmodels {

// The tab screen of the three section lists (live TV, films, series), shown once, in that order,
// the first time its view appears; then the tab TSelected (0, 1 or 2) is chosen, so each menu
// entry can open the same tabs at its own kind. Opened with a playlist, the lists hold that
// playlist's groups only; opened without one, the groups of every playlist. Main thread only.
template <typename TLive, typename TVod, typename TSeries, std::int32_t TSelected>
class SectionsHostViewModel
    : public mvvm::ParameterViewModel<std::optional<models::ServiceRecordK>> {
public:
    static constexpr const char* kSelectedTabProperty = "SelectedTab";
    static constexpr const char* kTitleKeys[] = {"LiveTvTitle", "MoviesTitle", "SeriesTitle"};
    static_assert(TSelected >= 0 && TSelected < 3, "one of the three section lists");

    SectionsHostViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                          std::shared_ptr<mvvm::NavigationService> navigationService,
                          std::shared_ptr<app::TextService> textService)
        : ParameterViewModel(std::move(loggerFactory), std::move(navigationService)),
          texts_(std::move(textService))
    {}

    using ParameterViewModel::Prepare;
    // Only the playlist's key is kept: the lists read their groups by it.
    void Prepare(std::optional<models::ServiceRecordK> playlist) override
    {
        playlistId_ = playlist ? playlist->Id : std::nullopt;
    }
    // The playlist whose groups the lists show; none: every playlist's.
    const std::optional<base::Guid>& PlaylistId() const { return playlistId_; }

    // The tab to show: none until the lists are in place, then TSelected.
    std::int32_t SelectedTab() const { return selectedTab_; }
    // The title of the chosen kind.
    std::string Title() const
    {
        return texts_ ? texts_->GetText(std::nullopt, std::nullopt, kTitleKeys[TSelected]) : "";
    }

    void ViewAppearing() override
    {
        if (started_)
            return;
        started_ = true;
        async::FireAndForget(ShowListsAsync(weak_from_this(), Navigation(), playlistId_), Logger());
    }

    const mvvm::PropertyRegistry& Properties() const override
    {
        static const auto registry =
            mvvm::PropertyRegistry::Extending(ParameterViewModel::Properties())
                .Add(kSelectedTabProperty, &SectionsHostViewModel::SelectedTab)
                .Add("Title", &SectionsHostViewModel::Title);
        return registry;
    }

private:
    static async::Task<void> ShowListsAsync(std::weak_ptr<mvvm::ViewModel> weak,
                                            std::shared_ptr<mvvm::NavigationService> navigation,
                                            std::optional<base::Guid> playlistId)
    {
        // A section list reads the groups under its parameter's key: the playlist's.
        if (playlistId)
            co_await ChildScreens<TLive, TVod, TSeries>::ShowInTurnAsync(
                std::move(navigation), std::optional<ScreenParameter>(ScreenParameter(playlistId)));
        else
            co_await ChildScreens<TLive, TVod, TSeries>::ShowInTurnAsync(std::move(navigation));
        if (auto self = std::static_pointer_cast<SectionsHostViewModel>(weak.lock()))
            self->SetProperty(self->selectedTab_, TSelected, kSelectedTabProperty);
    }

    std::shared_ptr<app::TextService> texts_;
    std::optional<base::Guid> playlistId_;
    std::int32_t selectedTab_ = -1;
    bool started_ = false;
};

} // namespace tavlo::viewmodels
