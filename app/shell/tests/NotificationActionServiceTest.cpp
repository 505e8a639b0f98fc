/*
 * Calls the two actions of NotificationActionService, opening a playlist by its key and opening
 * the downloads, and checks where they lead. Playlists are saved to a repository in a temporary
 * folder first, while the opener and the presenter only record what reaches them. A case is judged
 * by the returned bool, both records and the log, all of them emptied before the next case.
 */
#include "app/shell/notifications/NotificationActionService.h"

#include "core/app/tests/PlaylistStack.h"
#include "platform/async/SyncWait.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "platform/di/ServiceCollection.h"
#include "platform/mvvm/IViewPresenter.h"
#include "platform/mvvm/RecordingDialogService.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <typeindex>

namespace tavlo::shell {
namespace {

// Stands for the downloads screen: the service only navigates to it.
class DownloadsScreen : public mvvm::ViewModel {
public:
    explicit DownloadsScreen(std::shared_ptr<base::ILoggerFactory> loggers)
        : mvvm::ViewModel(std::move(loggers), nullptr)
    {}
};

// Records the screens it is asked to show.
class ShownScreens : public mvvm::IViewPresenter {
public:
    async::Task<bool> ShowAsync(mvvm::ViewModelRequest request) override
    {
        // Only the type is kept, which is what the cases compare with typeid. Returning true
        // reports the screen as shown.
        shown.push_back(request.ViewModelType);
        co_return true;
    }
    async::Task<bool> CloseAsync(std::shared_ptr<mvvm::ViewModel>) override { co_return true; }
    std::vector<std::type_index> shown;
};

// Records the playlists it opens.
class OpenedPlaylists : public viewmodels::IPlaylistOpener {
public:
    async::Task<void> OpenAsync(models::ServiceRecordK playlist, async::CancellationToken) override
    {
        // A playlist without a name is recorded as an empty string, so its opening still counts.
        opened.push_back(models::PlaylistName(playlist).value_or(""));
        co_return;
    }
    std::vector<std::string> opened;
};

// The playlist road needs somewhere to send its notifications; these tests post none.
class UnusedNotifications : public models::INotificationSink {
public:
    async::Task<void> ShowAsync(models::NotificationMessage, async::CancellationToken) override
    {
        co_return;
    }
};

TEST(NotificationActionServiceTest, EachKindOfNotificationOpensItsScreen)
{
    // Declared first and therefore destroyed last, after the stack that is given its path.
    tavlo::testing::TempDir folder;
    auto logs = std::make_shared<base::RecordingLoggerFactory>();
    app::testing::PlaylistStack::Parts parts;
    parts.Folder = folder.Path();
    parts.Loggers = logs;
    parts.Clock = std::make_shared<base::ManualClock>();
    parts.Messages = std::make_shared<base::Messenger>();
    parts.TextTrigger = std::make_shared<app::PlaylistTextInbox>();
    parts.Dialogs = std::make_shared<mvvm::RecordingDialogService>();
    parts.Notifier = std::make_shared<UnusedNotifications>();
    app::testing::PlaylistStack stack(parts);
    models::ServiceRecordK news;
    models::PlaylistName(news) = "News";
    models::ServiceRecordK films;
    models::PlaylistName(films) = "Films";
    // The saved record is assigned back because the cases take their keys from its Id.
    news = async::SyncWait(stack.repository->SaveAsync(news, {}));
    films = async::SyncWait(stack.repository->SaveAsync(films, {}));

    di::ServiceCollection services;
    services.AddInstance<base::ILoggerFactory>(logs);
    services.AddTransient<DownloadsScreen, DownloadsScreen, base::ILoggerFactory>();
    auto presenter = std::make_shared<ShownScreens>();
    auto provider = services.Build();
    // Takes the provider by dereference; being an earlier local, the provider is destroyed after
    // this pointer.
    auto navigation = std::make_shared<mvvm::NavigationService>(*provider, presenter);
    auto opener = std::make_shared<OpenedPlaylists>();
    NotificationActionService<DownloadsScreen> actions(navigation, opener, stack.repository, logs);

    struct ActionCase {
        const char* what;
        bool download;
        base::Guid key;
        bool shown;
        std::vector<std::string> opened;
        std::vector<std::type_index> screens;
    };
    // A new key under which nothing is saved, so the lookup finds no playlist.
    const auto gone = base::Guid::NewGuid();
    // The missing playlist is the one case that returns false. The download's key is just as new,
    // yet its screen opens: that action does not need the key to be found.
    const std::vector<ActionCase> cases = {
        {"a stored playlist", false, *films.Id, true, {"Films"}, {}},
        {"another stored playlist", false, *news.Id, true, {"News"}, {}},
        {"a playlist that is gone", false, gone, false, {}, {}},
        {"a download", true, base::Guid::NewGuid(), true, {}, {typeid(DownloadsScreen)}},
    };
    for (const auto& c : cases) {
        opener->opened.clear();
        presenter->shown.clear();
        // The third case logs "is gone". Without clearing, that line would still be there for the
        // fourth, which expects none.
        logs->Clear();
        const bool shown = async::SyncWait(c.download ? actions.OpenDownloadAsync(c.key)
                                                      : actions.OpenPlaylistAsync(c.key));
        EXPECT_EQ(shown, c.shown) << c.what;
        EXPECT_EQ(opener->opened, c.opened) << c.what;
        EXPECT_EQ(presenter->shown, c.screens) << c.what;
        EXPECT_EQ(logs->Contains("is gone"), !c.shown) << c.what;
    }
}

} // namespace
} // namespace tavlo::shell
