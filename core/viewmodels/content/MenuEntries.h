#pragma once

#include "core/app/texts/TextService.h"
#include "core/viewmodels/content/IDownloadSettings.h"
#include "platform/base/Subscription.h"
#include "platform/mvvm/AsyncCommand.h"
#include "platform/mvvm/Command.h"
#include "platform/mvvm/NavigationService.h"
#include "platform/mvvm/ObservableCollection.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavlo::viewmodels {

// The screens a menu may offer beside the six it always names: the recents, next to the
// favourites (the third entry), when TScreens names them.
template <typename TScreens>
concept OffersRecents = requires
{
    typename TScreens::Recents;
};

// The parts both menus share: the entries' title keys, the selection command and the rule that
// the downloads entry is only there while downloads are switched on. TEntry has `Title` and
// `Command`.
template <typename TEntry> class MenuEntries {
public:
    using EntryPtr = std::shared_ptr<TEntry>;
    using Navigation = std::function<async::Task<void>()>;

    static constexpr const char* kTitleKeys[] = {"MenuEntry1", "MenuEntry2", "MenuEntry3",
                                                 "MenuEntry4", "MenuEntry5", "MenuEntry6"};
    static constexpr const char* kRecentsTitleKey = "MenuEntryRecents";
    static constexpr std::size_t kDownloadsPosition = 4;

    static bool DownloadsShown(const std::shared_ptr<IDownloadSettings>& settings)
    {
        return settings && settings->IsEnabled();
    }

    // An entry at a position (0 to 5) whose command awaits the navigation; one run at a time.
    static EntryPtr MakeEntry(const app::TextService& texts, std::size_t position,
                              Navigation navigate)
    {
        return MakeTitledEntry(texts, kTitleKeys[position], std::move(navigate));
    }
    static EntryPtr MakeTitledEntry(const app::TextService& texts, const char* titleKey,
                                    Navigation navigate)
    {
        auto entry = std::make_shared<TEntry>();
        entry->Title = texts.GetText(std::nullopt, std::nullopt, titleKey);
        entry->Command = std::make_shared<mvvm::AsyncCommand<>>(std::move(navigate));
        return entry;
    }

    // Keeps the downloads entry in a menu's entries, just before the last one, while downloads
    // are on, and follows the switch when it changes. The menu owns it after its entries, whose
    // last entry must be in place when it is made. Main thread only.
    class DownloadsEntry {
    public:
        DownloadsEntry(mvvm::ObservableCollection<EntryPtr>& entries, EntryPtr entry,
                       std::shared_ptr<IDownloadSettings> settings)
            : entries_(entries), entry_(std::move(entry)), settings_(std::move(settings))
        {
            // The settings tell on the main thread, where the menu lives; the subscription ends
            // with this object, so the handler never outlives it.
            if (settings_)
                changed_ = settings_->SubscribeChanged([this] { Follow(); });
            Follow();
        }
        DownloadsEntry(const DownloadsEntry&) = delete;
        DownloadsEntry& operator=(const DownloadsEntry&) = delete;

    private:
        void Follow()
        {
            const auto index = entries_.IndexOf(entry_);
            const bool shown = DownloadsShown(settings_);
            if (shown && index < 0 && !entries_.Empty())
                entries_.Insert(entries_.Count() - 1, entry_);
            else if (!shown && index >= 0)
                entries_.RemoveAt(static_cast<std::size_t>(index));
        }

        mvvm::ObservableCollection<EntryPtr>& entries_;
        EntryPtr entry_;
        std::shared_ptr<IDownloadSettings> settings_;
        base::Subscription changed_;
    };

    // Opens a screen; keeps the navigation service only, so a command never holds its menu.
    template <typename TScreen>
    static Navigation OpenScreen(std::shared_ptr<mvvm::NavigationService> navigation)
    {
        return [navigation = std::move(navigation)] { return NavigateAsync<TScreen>(navigation); };
    }
    template <typename TScreen>
    static async::Task<void> NavigateAsync(std::shared_ptr<mvvm::NavigationService> navigation)
    {
        co_await navigation->template NavigateAsync<TScreen>();
    }

    static void ExecuteEntry(const EntryPtr& entry)
    {
        if (entry && entry->Command)
            entry->Command->Execute();
    }
    static bool CanExecuteEntry(const EntryPtr& entry)
    {
        return entry && entry->Command && entry->Command->CanExecute();
    }

    static std::shared_ptr<mvvm::Command<EntryPtr>> MakeSelectCommand()
    {
        return std::make_shared<mvvm::Command<EntryPtr>>(&ExecuteEntry, &CanExecuteEntry);
    }
};

} // namespace tavlo::viewmodels
