#pragma once

#include "core/app/CoreHelpers.h"
#include "core/app/IStatusSource.h"
#include "core/app/texts/TextService.h"
#include "core/viewmodels/content/IDownloadSettings.h"
#include "core/viewmodels/content/IMemberListSource.h"
#include "core/viewmodels/content/MenuEntries.h"
#include "core/viewmodels/content/MenuEntry.h"
#include "core/viewmodels/lists/ListServices.h"
#include "platform/mvvm/IDialogService.h"
#include "platform/mvvm/NavigationService.h"
#include "platform/mvvm/ObservableCollection.h"
#include "platform/mvvm/ViewModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace tavlo::viewmodels {

// The application menu with icons. Its entries are those of the plain menu; the second, third,
// recents and downloads entries open their screens only after a check: while the application is
// ready and some keys are members, the gate's second check must say yes, else an alert tells why
// and the menu stays. TScreens names the screens as for MenuViewModel. Main thread only.
template <typename TScreens> class IconMenuViewModel : public mvvm::ViewModel {
public:
    using Entries = MenuEntries<IconMenuEntry>;
    using EntryPtr = Entries::EntryPtr;

    static constexpr const char* kIcons[] = {"menu-live",   "menu-films",     "menu-third",
                                             "menu-series", "menu-downloads", "menu-settings"};
    static constexpr const char* kRecentsIcon = "menu-recents";
    static constexpr const char* kRefusedMessageKey = "MenuLockedMessage";
    static constexpr const char* kRefusedTitleKey = "MenuLockedTitle";
    static constexpr const char* kRefusedButtonKey = "AlertButton";

    IconMenuViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                      std::shared_ptr<mvvm::NavigationService> navigationService,
                      std::shared_ptr<app::TextService> textService,
                      std::shared_ptr<IDownloadSettings> downloadSettings,
                      std::shared_ptr<app::IStatusSource> readiness,
                      std::shared_ptr<IGateService> gateService,
                      std::shared_ptr<IMemberListSource> members,
                      std::shared_ptr<mvvm::IDialogService> dialogService)
        : ViewModel(std::move(loggerFactory), std::move(navigationService)),
          texts_(std::move(textService)), readiness_(std::move(readiness)),
          gate_(std::move(gateService)), members_(std::move(members)),
          dialogs_(std::move(dialogService))
    {
        entries_.Add(Make(0, Open<typename TScreens::First>()));
        entries_.Add(Make(1, Guarded<typename TScreens::Second>()));
        entries_.Add(Make(2, Guarded<typename TScreens::Third>()));
        // The recents are kept like the favourites beside them, and guarded like them.
        if constexpr (OffersRecents<TScreens>) {
            auto recents = Entries::MakeTitledEntry(*texts_, Entries::kRecentsTitleKey,
                                                    Guarded<typename TScreens::Recents>());
            recents->Icon = kRecentsIcon;
            entries_.Add(std::move(recents));
        }
        entries_.Add(Make(3, Open<typename TScreens::Fourth>()));
        entries_.Add(Make(5, Open<typename TScreens::Last>()));
        downloads_.emplace(
            entries_, Make(Entries::kDownloadsPosition, Guarded<typename TScreens::Downloads>()),
            std::move(downloadSettings));
        selectEntryCommand_ = Entries::MakeSelectCommand();
    }

    const mvvm::ObservableCollection<EntryPtr>& EntryList() const { return entries_; }
    const std::shared_ptr<mvvm::Command<EntryPtr>>& SelectEntryCommand() const
    {
        return selectEntryCommand_;
    }

    // Whether a guarded entry may open its screen; tells the user when it may not.
    async::Task<bool> ConfirmLeaveAsync()
    {
        if (!app::CoreHelpers::HasReadyStatus(readiness_))
            co_return true;
        auto members = members_;
        auto gate = gate_;
        const std::size_t count = co_await members->CountAsync({});
        if (count == 0)
            co_return true;
        if (co_await gate->SecondCheckAsync())
            co_return true;
        dialogs_->Alert(Text(kRefusedMessageKey), Text(kRefusedTitleKey), Text(kRefusedButtonKey));
        co_return false;
    }

private:
    EntryPtr Make(std::size_t position, typename Entries::Navigation navigate)
    {
        auto entry = Entries::MakeEntry(*texts_, position, std::move(navigate));
        entry->Icon = kIcons[position];
        entry->Group = position == 5 ? 1 : 0;
        return entry;
    }

    template <typename TScreen> typename Entries::Navigation Open() const
    {
        return Entries::template OpenScreen<TScreen>(Navigation());
    }
    // The entries belong to the menu, so a guarded entry runs while its menu lives; during the
    // check it holds the menu weakly, and a menu that is gone by then opens nothing.
    template <typename TScreen> typename Entries::Navigation Guarded()
    {
        return [this] {
            auto weak = std::weak_ptr<IconMenuViewModel>(
                std::static_pointer_cast<IconMenuViewModel>(shared_from_this()));
            return GuardedNavigateAsync<TScreen>(std::move(weak), Navigation());
        };
    }
    template <typename TScreen>
    static async::Task<void>
    GuardedNavigateAsync(std::weak_ptr<IconMenuViewModel> weak,
                         std::shared_ptr<mvvm::NavigationService> navigation)
    {
        auto self = weak.lock();
        if (!self)
            co_return;
        const bool ok = co_await self->ConfirmLeaveAsync();
        self.reset();
        if (ok)
            co_await navigation->template NavigateAsync<TScreen>();
    }

    std::string Text(const char* key) const
    {
        return texts_->GetText(std::nullopt, std::nullopt, key);
    }

    std::shared_ptr<app::TextService> texts_;
    std::shared_ptr<app::IStatusSource> readiness_;
    std::shared_ptr<IGateService> gate_;
    std::shared_ptr<IMemberListSource> members_;
    std::shared_ptr<mvvm::IDialogService> dialogs_;
    mvvm::ObservableCollection<EntryPtr> entries_;
    std::optional<typename Entries::DownloadsEntry> downloads_;
    std::shared_ptr<mvvm::Command<EntryPtr>> selectEntryCommand_;
};

} // namespace tavlo::viewmodels
