#pragma once

#include "core/app/texts/TextService.h"
#include "core/viewmodels/content/IDownloadSettings.h"
#include "core/viewmodels/content/MenuEntries.h"
#include "core/viewmodels/content/MenuEntry.h"
#include "platform/mvvm/NavigationService.h"
#include "platform/mvvm/ObservableCollection.h"
#include "platform/mvvm/ViewModel.h"

#include <memory>
#include <optional>
#include <utility>

namespace tavlo::viewmodels {

// The plain application menu: six entries, each opening one screen. TScreens names the
// screens: `First`, `Second`, `Third`, `Fourth`, `Downloads`, `Last`, and may name `Recents`,
// a seventh entry after the third. The screens layer names them when it registers the menu.
// The downloads entry is there only while downloads are on, and comes and goes with the
// switch. Main thread only.
template <typename TScreens> class MenuViewModel : public mvvm::ViewModel {
public:
    using Entries = MenuEntries<MenuEntry>;
    using EntryPtr = Entries::EntryPtr;

    MenuViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                  std::shared_ptr<mvvm::NavigationService> navigationService,
                  std::shared_ptr<app::TextService> textService,
                  std::shared_ptr<IDownloadSettings> downloadSettings)
        : ViewModel(std::move(loggerFactory), std::move(navigationService))
    {
        const auto& texts = *textService;
        entries_.Add(Entries::MakeEntry(texts, 0, Open<typename TScreens::First>()));
        entries_.Add(Entries::MakeEntry(texts, 1, Open<typename TScreens::Second>()));
        entries_.Add(Entries::MakeEntry(texts, 2, Open<typename TScreens::Third>()));
        if constexpr (OffersRecents<TScreens>)
            entries_.Add(Entries::MakeTitledEntry(texts, Entries::kRecentsTitleKey,
                                                  Open<typename TScreens::Recents>()));
        entries_.Add(Entries::MakeEntry(texts, 3, Open<typename TScreens::Fourth>()));
        entries_.Add(Entries::MakeEntry(texts, 5, Open<typename TScreens::Last>()));
        downloads_.emplace(entries_,
                           Entries::MakeEntry(texts, Entries::kDownloadsPosition,
                                              Open<typename TScreens::Downloads>()),
                           std::move(downloadSettings));
        selectEntryCommand_ = Entries::MakeSelectCommand();
    }

    const mvvm::ObservableCollection<EntryPtr>& EntryList() const { return entries_; }
    const std::shared_ptr<mvvm::Command<EntryPtr>>& SelectEntryCommand() const
    {
        return selectEntryCommand_;
    }

private:
    template <typename TScreen> typename Entries::Navigation Open() const
    {
        return Entries::template OpenScreen<TScreen>(Navigation());
    }

    mvvm::ObservableCollection<EntryPtr> entries_;
    std::optional<Entries::DownloadsEntry> downloads_;
    std::shared_ptr<mvvm::Command<EntryPtr>> selectEntryCommand_;
};

} // namespace tavlo::viewmodels
