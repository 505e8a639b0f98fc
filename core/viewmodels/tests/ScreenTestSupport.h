#pragma once

#include "core/data/LocalDatabase.h"
#include "core/data/LocalDatabaseOptions.h"
#include "core/data/Mapper.h"
#include "platform/async/MainThread.h"
#include "platform/async/SyncWait.h"
#include "platform/base/Clock.h"
#include "platform/base/Messenger.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "platform/di/ServiceCollection.h"
#include "platform/mvvm/NavigationService.h"
#include "platform/mvvm/RecordingDialogService.h"
#include "platform/mvvm/ResourceManager.h"
#include "platform/mvvm/TestPresenter.h"
#include "platform/mvvm/TextProvider.h"
#include "testing/TempDir.h"
#include "testing/Waiting.h"

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace tavlo::viewmodels::testing {

class TempFolderSource : public data::DatabaseFolderSource {
public:
    explicit TempFolderSource(std::filesystem::path folder) : folder_(std::move(folder)) {}
    std::filesystem::path DatabaseFolder() const override { return folder_; }

private:
    std::filesystem::path folder_;
};

// A real database in a fresh temporary folder, with the clock standing still at a UTC noon.
struct TestDatabase {
    tavlo::testing::TempDir dir;
    std::shared_ptr<base::RecordingLoggerFactory> logs =
        std::make_shared<base::RecordingLoggerFactory>();
    std::shared_ptr<base::ManualClock> clock = std::make_shared<base::ManualClock>(
        base::DateTime(2026, 3, 10, 12, 0, 0, base::DateTimeKind::Utc));
    std::shared_ptr<data::LocalDatabaseOptions> options =
        std::make_shared<data::LocalDatabaseOptions>(
            std::make_shared<TempFolderSource>(dir.Path()));
    std::shared_ptr<data::LocalDatabase> database =
        std::make_shared<data::LocalDatabase>(options, logs);
    std::shared_ptr<data::Mapper> mapper = std::make_shared<data::Mapper>(clock);
    std::shared_ptr<base::Messenger> messages = std::make_shared<base::Messenger>();
};

// Texts whose value is their own key, so tests can tell which text was shown.
inline std::shared_ptr<mvvm::TextProvider> KeyEchoTexts(std::initializer_list<const char*> keys)
{
    auto resources = std::make_shared<mvvm::ResourceManager>();
    for (const char* key : keys)
        resources->Add("", key, key);
    auto texts = std::make_shared<mvvm::TextProvider>(resources);
    texts->SetCulture("en");
    return texts;
}

using tavlo::testing::RunMainUntilIdle;

// Drives the main loop until `done` answers true; false only when the hang guard ran out.
inline bool PumpUntil(const std::function<bool()>& done)
{
    return tavlo::testing::PumpMainUntil(done);
}

template <typename T> T Wait(async::Task<T> task)
{
    return async::SyncWait(std::move(task));
}
inline void Wait(async::Task<void> task)
{
    async::SyncWait(std::move(task));
}

// The services every screen view model takes: loggers, navigation over the test presenter, the
// recording dialogs and texts that echo their keys. Tests add their own and then Build.
struct ScreenServices {
    std::shared_ptr<base::RecordingLoggerFactory> logs =
        std::make_shared<base::RecordingLoggerFactory>();
    std::shared_ptr<mvvm::TestPresenter> presenter = std::make_shared<mvvm::TestPresenter>();
    std::shared_ptr<mvvm::RecordingDialogService> dialogs =
        std::make_shared<mvvm::RecordingDialogService>();
    std::shared_ptr<mvvm::TextProvider> texts;
    di::ServiceCollection services;
    std::shared_ptr<di::ServiceProvider> provider;

    ScreenServices() : ScreenServices(std::initializer_list<const char*>{}) {}
    explicit ScreenServices(std::initializer_list<const char*> textKeys)
        : texts(KeyEchoTexts(textKeys))
    {
        services.AddInstance<base::ILoggerFactory>(logs);
        services.AddInstance<mvvm::IViewPresenter>(presenter);
        services.AddInstance<mvvm::IDialogService>(dialogs);
        services.AddInstance<mvvm::TextProvider>(texts);
        services.AddLazySingleton<mvvm::NavigationService>();
    }

    // Screens still open give their awaiting navigations no result, so no waiting coroutine
    // outlives the test.
    ~ScreenServices()
    {
        const auto open = presenter->Stack();
        for (const auto& viewModel : open)
            viewModel->AbandonResult();
        RunMainUntilIdle();
    }
    ScreenServices(const ScreenServices&) = delete;
    ScreenServices& operator=(const ScreenServices&) = delete;

    void Build() { provider = services.Build(); }
    template <typename T> std::shared_ptr<T> Resolve() { return provider->Resolve<T>(); }

    bool WasClosed(const std::shared_ptr<mvvm::ViewModel>& viewModel) const
    {
        for (const auto& closed : presenter->CloseRequests())
            if (closed == viewModel)
                return true;
        return false;
    }
};

} // namespace tavlo::viewmodels::testing
