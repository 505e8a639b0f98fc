/*
 * Loads a content entry's count and its parent, then derives the record's key from both titles. A
 * load runs at most once at a time, guarded by the loading flag, and a known count makes later
 * calls report Loaded at once. Stop cancels through the token, which the load tests after each
 * service call and before it writes anything from that call.
 */
#include "core/viewmodels/items/ContentItemViewModel.h"

#include "core/app/CoreHelpers.h"
#include "core/models/OwnerRecordFields.h"
#include "platform/async/FireAndForget.h"

#include <fmt/format.h>

#include <stdexcept>

namespace tavlo::viewmodels {

namespace {

std::string TitleOf(const std::shared_ptr<models::ServiceRecordM>& record)
{
    return record ? Title(*record).value_or("") : std::string();
}

} // namespace

ContentItemViewModel::ContentItemViewModel(std::shared_ptr<IParentRecordSource> parents,
                                           std::shared_ptr<IContentCounter> counter,
                                           std::shared_ptr<base::ILoggerFactory> loggerFactory,
                                           std::string_view category)
    : counter_(std::move(counter)), parents_(std::move(parents))
{
    if (!parents_ || !counter_ || !loggerFactory)
        throw std::invalid_argument(
            fmt::format("{} needs a parent source, a counter and a logger factory", category));
    logger_ = loggerFactory->CreateLogger(category);
}

void ContentItemViewModel::Load()
{
    // Loaded is raised here before Load returns, so a handler must be attached beforehand.
    if (count_ || !model_ || isLoading_) {
        logger_->Debug("Nothing to load for '{}'", TitleOf(model_));
        Loaded.Raise(this);
        return;
    }
    // Tested before the flag is set, so a throw leaves the item able to load later.
    auto self = weak_from_this().lock();
    if (!self)
        throw std::logic_error("a ContentItemViewModel loads only when a shared_ptr owns it");
    isLoading_ = true;
    async::FireAndForget(LoadAsync(self, cancellation_.get_token()), logger_);
}

void ContentItemViewModel::Stop()
{
    if (!isLoading_)
        return;
    logger_->Debug("Stopping the load of '{}'", TitleOf(model_));
    cancellation_.request_stop();
    // A stop request cannot be taken back, so the next load needs a new source; the load being
    // stopped keeps its token from the old one.
    cancellation_ = async::CancellationTokenSource();
    isLoading_ = false;
}

async::Task<void> ContentItemViewModel::LoadAsync(std::weak_ptr<ContentItemViewModel> weak,
                                                  async::CancellationToken token)
{
    auto self = weak.lock();
    if (!self)
        co_return;
    const auto record = self->model_;
    self->logger_->Debug("Loading '{}'", TitleOf(record));

    // The count services belong to the subclass; the item stays alive for this one call.
    std::optional<std::int32_t> count;
    // A marker takes precedence over the id, and the parent's id then tells what to count. A
    // record with neither leaves the count unset, and the load goes on to the parent.
    if (Marker(*record)) {
        const auto parentId = ParentId(*record).value_or(base::Guid::Empty());
        auto counted = co_await self->LoadCountByMarkerAsync(*Marker(*record), parentId, token);
        count = counted;
    } else if (record->Id) {
        auto counted = co_await self->LoadCountByIdAsync(*record->Id, token);
        count = counted;
    }
    // A counter that finishes despite the stop gets no further: its result is dropped here, before
    // it reaches the item.
    async::ThrowIfCancellationRequested(token);
    if (count)
        self->count_ = count;

    auto parents = self->parents_;
    // The remaining wait needs only the parent source, so the item may be destroyed during it.
    self.reset();
    const auto parentId = ParentId(*record).value_or(base::Guid::Empty());
    auto parent = co_await parents->GetAsync(parentId, {}, false);
    self = weak.lock();
    if (!self)
        co_return;
    // The parent lookup is given no token, so a stop during it takes effect only here.
    async::ThrowIfCancellationRequested(token);
    if (!parent)
        throw std::runtime_error(
            fmt::format("no parent record {} for '{}'", parentId.ToString(), TitleOf(record)));
    self->parent_ = std::make_shared<models::ServiceRecordM>(std::move(*parent));
    // Writes into the record itself, so every holder of that shared record sees the new key.
    Key(*record) = fmt::format(
        "{}", app::CoreHelpers::MakeCompositeKey(Title(*self->parent_), Title(*record)));

    // Cleared before the announcements, so handlers already see the item as no longer loading.
    self->isLoading_ = false;
    co_await self->RaisePropertyChangedAsync("Count");
    co_await self->RaisePropertyChangedAsync("Model");
    self->Loaded.Raise(self.get());
}

const mvvm::PropertyRegistry& ContentItemViewModel::Properties() const
{
    using Vm = ContentItemViewModel;
    static const auto registry = mvvm::PropertyRegistry::Extending(NotifyObject::Properties())
                                     .Add("Model", &Vm::Model, &Vm::SetModel)
                                     .Add("Count", &Vm::Count, &Vm::SetCount)
                                     .Add("Parent", &Vm::Parent);
    return registry;
}

} // namespace tavlo::viewmodels
