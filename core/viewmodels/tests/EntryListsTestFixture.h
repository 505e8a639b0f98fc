/*
 * In-memory fakes for the services behind the entry lists, and a gtest fixture that joins them
 * with a dependency container and a navigation service. A test fills the fakes' public fields or
 * calls their Add methods, hands them to the code it exercises, then reads back the requests they
 * recorded. Build order matters: the container comes first, then the navigation service made from
 * it. Teardown drains the main thread while the shared fakes are still held.
 */
#pragma once

#include "ChannelItemFakes.h"

#include "core/app/texts/TextService.h"
#include "core/models/CompositeReference.h"
#include "core/viewmodels/items/ChannelItemViewModel.h"
#include "core/models/ChannelModelFields.h"
#include "core/viewmodels/items/EntryItemKinds.h"
#include "core/viewmodels/lists/EntryServices.h"
#include "core/viewmodels/lists/ListServices.h"
#include "core/viewmodels/lists/ModelSource.h"
#include "core/viewmodels/stores/RecordService.h"
#include "core/viewmodels/lists/SearchEntryListsViewModel.h"
#include "platform/async/MainThread.h"
#include "platform/async/RunOn.h"
#include "platform/async/SyncWait.h"
#include "platform/async/WhenAll.h"
#include "platform/base/Event.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "platform/di/ServiceCollection.h"
#include "platform/mvvm/NavigationService.h"
#include "platform/mvvm/RecordingDialogService.h"
#include "platform/mvvm/TestPresenter.h"

#include <gtest/gtest.h>

#include <map>

namespace tavlo::viewmodels::testing {

// No programmes for any channel.
class NoProgrammes : public IChannelProgrammeSource {
public:
    async::Task<std::optional<models::ProgrammeModel>>
    GetCurrentProgrammeAsync(std::optional<std::string>, async::CancellationToken) override
    {
        co_return std::nullopt;
    }
    async::Task<std::optional<models::ProgrammeModel>>
    GetNextProgrammeAsync(std::optional<std::string>, async::CancellationToken) override
    {
        co_return std::nullopt;
    }
};

// The item types of kinds 1 and 2 and the screens they open, as the content screens supply them.
class KindOneItem : public BaseEntityItemViewModel {};
class KindTwoItem : public BaseEntityItemViewModel {};

// Keeps the item it was opened with, so a test can check which one reached the screen.
template <typename TItem>
class ItemScreen : public mvvm::ParameterViewModel<std::shared_ptr<TItem>> {
public:
    using mvvm::ParameterViewModel<std::shared_ptr<TItem>>::ParameterViewModel;
    void Prepare(std::shared_ptr<TItem> item) override { Item = std::move(item); }
    std::shared_ptr<TItem> Item;
};
using KindOneScreen = ItemScreen<KindOneItem>;
using KindTwoScreen = ItemScreen<KindTwoItem>;

// Entries in memory; each fetch hops through the task pool so that overlapping loads really
// overlap.
class FakeEntries : public IEntryLookup, public ISearchableRecordSource {
public:
    // The model must have an Id, which is dereferenced unchecked. With withEntry false the record
    // exists but no entry refers to it. Adding the same Id again replaces the record yet appends a
    // second entry.
    void AddModel(models::ChannelModel model, bool withEntry = true)
    {
        if (withEntry)
            AddEntry(
                models::CompositeReference::CreateIdentifierReference("ChannelModel", *model.Id));
        // std::move is only a cast, so the key is still read from an intact model before the
        // assignment empties it.
        models_[*model.Id] = std::move(model);
    }
    // Stores the reference as given, without checking that a model exists for it, so an entry may
    // have no text or point at nothing.
    void AddEntry(std::optional<std::string> reference)
    {
        models::LinkModel entry;
        entry.Id = base::Guid::NewSequential();
        entry.Text = std::move(reference);
        // Later entries are newer.
        entry.Stamp = base::DateTime(2026, 1, 1, 0, 0, 0, base::DateTimeKind::Utc)
                          .AddMinutes(static_cast<double>(entries_.size()));
        // The stamp used the size before this push: the first entry gets 00:00, the third 00:02.
        entries_.push_back(std::move(entry));
    }

    async::Task<std::vector<models::LinkModel>> GetAllEntriesAsync(std::optional<std::string>,
                                                                   bool) override
    {
        // The job is empty because only the trip through the pool matters. This is the one
        // co_await in the class; the lookups below finish without waiting.
        auto hop = [] {};
        co_await async::RunOnPool(std::move(hop));
        co_return entries_;
    }
    async::Task<std::optional<models::LinkModel>> FindEntryAsync(models::ChannelModel model,
                                                                 async::CancellationToken) override
    {
        // Counted before the search, so misses count too.
        ++FindCalls;
        for (const auto& entry : entries_) {
            const models::CompositeReference reference(entry.Text);
            // The Id check keeps a model without an Id from matching a reference that names none.
            // The first match in insertion order wins, so among duplicates the oldest entry is
            // returned.
            if (model.Id && reference.ReferencedId() == model.Id)
                co_return entry;
        }
        co_return std::nullopt;
    }
    async::Task<std::optional<models::ChannelModel>>
    GetRecordAsync(base::Guid id, std::optional<std::string>, bool) override
    {
        // Recorded before the lookup, so requests for unknown ids show up as well.
        RecordRequests.push_back(id);
        const auto found = models_.find(id);
        if (found == models_.end())
            co_return std::nullopt;
        co_return found->second;
    }
    async::Task<std::vector<models::ChannelModel>> SearchModelsAsync(std::string text,
                                                                     async::CancellationToken,
                                                                     std::optional<std::string>,
                                                                     std::int32_t) override
    {
        // Recorded before the possible throw, so a failed search still leaves its text here.
        Searches.push_back(text);
        if (FailSearch)
            throw std::runtime_error("search failed for " + text);
        co_return SearchResults;
    }

    std::vector<base::Guid> RecordRequests;
    std::vector<std::string> Searches;
    // Returned whole for any search text; nothing is filtered.
    std::vector<models::ChannelModel> SearchResults;
    int FindCalls = 0;
    bool FailSearch = false;

private:
    std::vector<models::LinkModel> entries_;
    std::map<base::Guid, models::ChannelModel> models_;
};

// Removing only records the call: it raises no change, so a test that wants subscribers to react
// calls RaiseChanged itself.
class FakeRecordService : public IRecordService {
public:
    base::Subscription SubscribeChanged(std::function<void()> handler) override
    {
        auto forward = [handler = std::move(handler)] { handler(); };
        return changed_.Subscribe(std::move(forward));
    }
    async::Task<void> RemoveAsync(base::Guid key, async::CancellationToken, bool flag) override
    {
        // Removed and Flags grow together, so the same index in both describes one call.
        Removed.push_back(key);
        Flags.push_back(flag);
        co_return;
    }
    void RaiseChanged() { changed_.Raise(); }
    // Lets a test see whether a subscriber has let go of its subscription.
    std::size_t Subscribers() const { return changed_.SubscriberCount(); }

    std::vector<base::Guid> Removed;
    std::vector<bool> Flags;

private:
    base::Event<> changed_;
};

class FakeModelSource : public IModelSource<models::ChannelModel> {
public:
    async::Task<std::vector<models::ChannelModel>>
    GetAllModelsAsync(std::optional<std::string>, std::optional<std::int32_t>) override
    {
        // As in FakeEntries, the empty job makes the load wait; Models is read after it, so the
        // result is the list as it stands then.
        auto hop = [] {};
        co_await async::RunOnPool(std::move(hop));
        co_return Models;
    }
    std::vector<models::ChannelModel> Models;
};

// Opens nothing; requests are kept in call order.
class FakeOpener : public IOpenService {
public:
    async::Task<void> OpenAsync(OpenRequest request, async::CancellationToken) override
    {
        Requests.push_back(std::move(request));
        co_return;
    }
    std::vector<OpenRequest> Requests;
};

class EntryListsTest : public ::testing::Test {
protected:
    EntryListsTest()
    {
        di::ServiceCollection services;
        RegisterChannelItems(services, std::make_shared<NoProgrammes>());
        services.AddTransient<KindOneItem>();
        services.AddTransient<KindTwoItem>();
        // The factories capture this rather than navigation_, because navigation_ is still null
        // here. They read it when a screen is resolved, so no screen may be resolved before the
        // constructor has set it.
        services.AddFactory<KindOneScreen>(di::Lifetime::Transient, [this](di::ServiceProvider&) {
            return std::make_shared<KindOneScreen>(loggers_, navigation_);
        });
        services.AddFactory<KindTwoScreen>(di::Lifetime::Transient, [this](di::ServiceProvider&) {
            return std::make_shared<KindTwoScreen>(loggers_, navigation_);
        });
        // The container keeps the presenter, so the screens it holds form no cycle with the
        // navigation service.
        services.AddInstance<mvvm::IViewPresenter>(presenter_);
        provider_ = services.Build();
        navigation_ = std::make_shared<mvvm::NavigationService>(*provider_);
        // Filled through a mutable pointer, then kept as pointer to const, so tests can share the
        // kinds but not change them.
        auto kinds = std::make_shared<EntryItemKinds>();
        kinds->KindOne = EntryItemKind::Of<KindOneItem, KindOneScreen>();
        kinds->KindTwo = EntryItemKind::Of<KindTwoItem, KindTwoScreen>();
        kinds_ = kinds;
    }

    // Lets reloads that a test's store changes started finish while the services they use
    // still exist.
    void TearDown() override
    {
        // Each turn waits up to 100 ms for one job, and the loop ends at the first wait that ran
        // none. gtest calls TearDown before the fixture's members are destroyed, but locals of the
        // test body are already gone.
        while (async::MainThread::Instance().RunOneFor(std::chrono::milliseconds(100)) > 0) {
        }
    }

    // Each model gets its own Id. The address alone is padded with a space at both ends; the name
    // "a" gives an address ending in "/a ", while name and guide key stay plain "a".
    static models::ChannelModel Model(std::optional<std::int32_t> kind, std::string name)
    {
        models::ChannelModel model;
        model.Id = base::Guid::NewSequential();
        Name(model) = name;
        StreamAddress(model) = " http://127.0.0.1:9/" + name + " ";
        GuideKey(model) = name;
        Kind(model) = kind;
        return model;
    }

    // A missing name becomes an empty string, so the result has one element per item and keeps
    // their order.
    static std::vector<std::string> Names(const ContentKindLists::ItemList& items)
    {
        std::vector<std::string> names;
        for (const auto& item : items)
            names.push_back(Name(*item->Model()).value_or(""));
        return names;
    }
    static std::vector<std::string> Names(const ContentKindLists::ChannelList& items)
    {
        std::vector<std::string> names;
        for (const auto& item : items)
            names.push_back(Name(*item->Model()).value_or(""));
        return names;
    }

    template <typename T> T Wait(async::Task<T> task) { return async::SyncWait(std::move(task)); }
    // Overload resolution prefers this non-template for Task<void>; the template serves tasks with
    // a result.
    void Wait(async::Task<void> task) { async::SyncWait(std::move(task)); }

    std::string Text(const char* key) const
    {
        return texts_->GetText(std::nullopt, std::nullopt, key);
    }

    std::shared_ptr<base::RecordingLoggerFactory> loggers_ =
        std::make_shared<base::RecordingLoggerFactory>();
    std::shared_ptr<mvvm::TestPresenter> presenter_ = std::make_shared<mvvm::TestPresenter>();
    // Members are destroyed in reverse order, so the fixture lets go of navigation_ before the
    // provider it was built from.
    std::shared_ptr<di::ServiceProvider> provider_;
    std::shared_ptr<mvvm::NavigationService> navigation_;
    std::shared_ptr<const EntryItemKinds> kinds_;
    std::shared_ptr<FakeEntries> entries_ = std::make_shared<FakeEntries>();
    // Two separate instances of one fake: a change raised on one store does not reach subscribers
    // of the other.
    std::shared_ptr<FakeRecordService> entryStore_ = std::make_shared<FakeRecordService>();
    std::shared_ptr<FakeRecordService> modelStore_ = std::make_shared<FakeRecordService>();
    std::shared_ptr<FakeModelSource> models_ = std::make_shared<FakeModelSource>();
    std::shared_ptr<FakeOpener> opener_ = std::make_shared<FakeOpener>();
    std::shared_ptr<mvvm::RecordingDialogService> dialogs_ =
        std::make_shared<mvvm::RecordingDialogService>();
    std::shared_ptr<app::TextService> texts_ = app::CreateTextService();
};

} // namespace tavlo::viewmodels::testing
