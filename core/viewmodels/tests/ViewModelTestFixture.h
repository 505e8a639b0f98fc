/*
 * Helpers for view-model tests wait on the main loop, count property notifications and hold an
 * answer back, and a fixture wires real services to test doubles. The fixture registers the logger
 * factory and the presenter in a container, resolves the navigation service from it and fills the
 * text table before a test body starts. Work queued on the main loop runs when a test turns that
 * loop, and the fixture drains it once more on the way out.
 */
#pragma once

// Shared by the tests of the view-model bases: a real database in a temporary folder, the
// navigation service over the test presenter, the recording dialog service and a text table.

#include "core/data/tests/DataTestFixture.h"

#include "core/data/DownloadDataService.h"
#include "core/data/LocalStore5.h"
#include "core/models/DownloadModelFields.h"
#include "platform/async/MainThread.h"
#include "platform/async/SyncWait.h"
#include "platform/di/ServiceCollection.h"
#include "platform/mvvm/NavigationService.h"
#include "platform/mvvm/RecordingDialogService.h"
#include "platform/mvvm/ResultCompletionSource.h"
#include "platform/mvvm/TestPresenter.h"
#include "platform/mvvm/TextProvider.h"
#include "testing/Waiting.h"

#include <chrono>
#include <string>
#include <vector>

namespace tavlo::viewmodels::testing {

using tavlo::testing::RunMainUntilIdle;

// Drives the main loop until `done` holds; bounded, so a broken test fails instead of hanging.
template <typename P> bool RunMainUntil(P done)
{
    // With nothing arriving, 2000 turns of 5 ms end the wait after about ten seconds. The
    // condition is asked before each turn, so one that already holds costs no turn.
    for (int turn = 0; turn < 2000 && !done(); ++turn)
        async::MainThread::Instance().RunOneFor(std::chrono::milliseconds(5));
    // Drains what is still queued before asking again, so the result tells whether the condition
    // holds once the loop has settled.
    RunMainUntilIdle();
    return done();
}

// Counts the change notifications of one property.
class PropertyCounter {
public:
    // The handler keeps a pointer to this counter, so a counter has to stay where it was
    // constructed.
    PropertyCounter(mvvm::NotifyObject& object, std::string name)
        : subscription_(object.PropertyChanged().Subscribe(
              [this, name = std::move(name)](const std::string& changed) {
                  if (changed == name)
                      ++count_;
              }))
    {}
    int Count() const { return count_; }

private:
    // Declared before the subscription, so it is zero before the handler can run and is destroyed
    // after the subscription.
    int count_ = 0;
    base::Subscription subscription_;
};

// An answer the test hands out later, to hold a fetch open while another one runs.
template <typename T> class PendingAnswer {
public:
    async::Task<T> WaitAsync()
    {
        // The local copy keeps the completion source alive while the coroutine is suspended, even
        // if the PendingAnswer is destroyed meanwhile.
        auto completion = completion_;
        auto value = co_await completion->WaitAsync();
        co_return std::move(*value);
    }
    void Complete(T value) { completion_->TrySetResult(std::move(value)); }

private:
    std::shared_ptr<mvvm::ResultCompletionSource<T>> completion_ =
        std::make_shared<mvvm::ResultCompletionSource<T>>();
};

class ViewModelTest : public data::testing::DataTest {
protected:
    ViewModelTest()
    {
        // Member initializers have run by now, so presenter_ can be registered although it is
        // declared further down. Registrations come before Build, and Build before Resolve.
        di::ServiceCollection services;
        services.AddInstance<base::ILoggerFactory>(loggers_);
        services.AddInstance<mvvm::IViewPresenter>(presenter_);
        services.AddLazySingleton<mvvm::NavigationService>();
        provider_ = services.Build();
        navigation_ = provider_->Resolve<mvvm::NavigationService>();
        for (const auto& [key, text] : kTexts)
            resources_->Add("", key, text);
    }
    // Leftover work runs here while the fixture's members still exist; they are destroyed only
    // after this body.
    ~ViewModelTest() override { RunMainUntilIdle(); }

    std::shared_ptr<data::DownloadDataService> NewDownloadService()
    {
        return std::make_shared<data::DownloadDataService>(database_, options_, mapper_, loggers_,
                                                           messages_);
    }
    std::shared_ptr<data::LocalStore5> NewDownloadStore()
    {
        return std::make_shared<data::LocalStore5>(database_, mapper_);
    }
    static models::DownloadModel Download(std::string title)
    {
        models::DownloadModel model;
        models::Title(model) = std::move(title);
        return model;
    }

    static constexpr std::pair<const char*, const char*> kTexts[] = {
        {"RemoveConfirmationMessage", "Remove this entry?"},
        {"RemoveConfirmationTitle", "Remove"},
        {"FirstActionUnavailableMessage", "Not available now"},
        {"FirstActionUnavailableTitle", "Unavailable"},
        {"AlertButton", "OK"},
        {"SpecialEntryTitle", "All"},
        {"OptionsCancel", "Cancel"},
        {"OptionWhenPresent", "Remove from list"},
        {"OptionWhenAbsent", "Add to list"},
    };

    std::shared_ptr<mvvm::TestPresenter> presenter_ = std::make_shared<mvvm::TestPresenter>();
    std::shared_ptr<di::ServiceProvider> provider_;
    std::shared_ptr<mvvm::NavigationService> navigation_;
    std::shared_ptr<mvvm::RecordingDialogService> dialogs_ =
        std::make_shared<mvvm::RecordingDialogService>();
    // Has to stay above texts_, which is constructed from it. The table is still empty at that
    // point; the constructor body fills it.
    std::shared_ptr<mvvm::ResourceManager> resources_ = std::make_shared<mvvm::ResourceManager>();
    std::shared_ptr<mvvm::TextProvider> texts_ = std::make_shared<mvvm::TextProvider>(resources_);
};

} // namespace tavlo::viewmodels::testing
