#pragma once

#include "core/app/texts/TextService.h"
#include "core/viewmodels/content/IDownloadSettings.h"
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

// The parts both menus share: the entries' title keys, the selection command and the rule that
// the downloads entry is only there while downloads are switched on (decided once, when the
// menu is made). TEntry has `Title` and `Command`.
template <typename TEntry> class MenuEntries {
public:
    using EntryPtr = std::shared_ptr<TEntry>;
    using Navigation = std::function<async::Task<void>()>;

    static constexpr const char* kTitleKeys[] = {"MenuEntry1", "MenuEntry2", "MenuEntry3",
                                                 "MenuEntry4", "MenuEntry5", "MenuEntry6"};
    static constexpr std::size_t kDownloadsPosition = 4;

    static bool DownloadsShown(const std::shared_ptr<IDownloadSettings>& settings)
    {
        return settings && settings->IsEnabled();
    }

    // An entry at a position (0 to 5) whose command awaits the navigation; one run at a time.
    static EntryPtr MakeEntry(const app::TextService& texts, std::size_t position,
                              Navigation navigate)
    {
        auto entry = std::make_shared<TEntry>();
        entry->Title = texts.GetText(std::nullopt, std::nullopt, kTitleKeys[position]);
        entry->Command = std::make_shared<mvvm::AsyncCommand<>>(std::move(navigate));
        return entry;
    }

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
