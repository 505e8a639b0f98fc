#pragma once

#include "platform/base/Subscription.h"
#include "platform/mvvm/ObservableCollection.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tavlo::kit {

// A collection of target items that follows a source collection through a mapping, so that a
// view model can show item view models for a list of records. Every change of the source is
// mirrored at the same indices, so the target item at index i always maps source item i.
// Main thread only, like the source.
template <typename TSource, typename TTarget>
class MirroredCollection : public mvvm::ObservableCollection<TTarget> {
public:
    using Mapping = std::function<TTarget(const TSource&)>;
    using SourceArgs = mvvm::CollectionChangedEventArgs<TSource>;

    MirroredCollection(std::shared_ptr<mvvm::ObservableCollection<TSource>> source, Mapping mapping)
        : source_(std::move(source)), mapping_(std::move(mapping))
    {
        this->AddRange(Range(0, source_->Count()));
        // The subscription is owned here, so the source never keeps the mirror alive.
        subscription_ = source_->CollectionChanged().Subscribe(
            [this](const SourceArgs& change) { OnSourceChanged(change); });
    }
    ~MirroredCollection() { Dispose(); }

    // The mapped source items [start, start + count), read from the source now.
    std::vector<TTarget> Range(std::size_t start, std::size_t count) const
    {
        std::vector<TTarget> mapped;
        mapped.reserve(count);
        for (std::size_t i = start; i < start + count; ++i)
            mapped.push_back(mapping_(source_->At(i)));
        return mapped;
    }

    // Stops following the source; the items stay as they are.
    void Dispose() { subscription_.Reset(); }
    bool IsFollowingSource() const { return subscription_.IsActive(); }

private:
    void OnSourceChanged(const SourceArgs& change)
    {
        using mvvm::CollectionChangeAction;
        switch (change.Action) {
        case CollectionChangeAction::Add: {
            auto index = static_cast<std::size_t>(change.NewStartingIndex);
            for (auto& item : Range(index, change.NewItems.size()))
                this->Insert(index++, std::move(item));
            return;
        }
        case CollectionChangeAction::Remove:
            this->RemoveRange(static_cast<std::size_t>(change.OldStartingIndex),
                              change.OldItems.size());
            return;
        case CollectionChangeAction::Replace: {
            auto index = static_cast<std::size_t>(change.NewStartingIndex);
            for (auto& item : Range(index, change.NewItems.size()))
                this->Set(index++, std::move(item));
            return;
        }
        case CollectionChangeAction::Move:
            this->Move(static_cast<std::size_t>(change.OldStartingIndex),
                       static_cast<std::size_t>(change.NewStartingIndex));
            return;
        case CollectionChangeAction::Reset:
            break;
        }
        this->ReplaceWith(Range(0, source_->Count()));
    }

    std::shared_ptr<mvvm::ObservableCollection<TSource>> source_;
    Mapping mapping_;
    base::Subscription subscription_;
};

} // namespace tavlo::kit
