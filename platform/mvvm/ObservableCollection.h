#pragma once

#include "platform/base/Event.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tavlo::mvvm {

enum class CollectionChangeAction { Add, Remove, Replace, Move, Reset };

// What changed: the items added (NewItems, from NewStartingIndex) and the items removed or
// replaced (OldItems, from OldStartingIndex). An index that does not apply is -1. Reset says
// "reread everything" and carries no items.
template <typename T> struct CollectionChangedEventArgs {
    CollectionChangeAction Action = CollectionChangeAction::Reset;
    std::vector<T> NewItems;
    std::vector<T> OldItems;
    std::ptrdiff_t NewStartingIndex = -1;
    std::ptrdiff_t OldStartingIndex = -1;
};

// A list that reports each change through CollectionChanged. Range operations report once.
// Main thread only. Indices out of range throw std::out_of_range naming the index.
template <typename T> class ObservableCollection {
public:
    using Args = CollectionChangedEventArgs<T>;
    using const_iterator = typename std::vector<T>::const_iterator;

    ObservableCollection() = default;
    explicit ObservableCollection(std::vector<T> items) : items_(std::move(items)) {}
    ObservableCollection(const ObservableCollection&) = delete;
    ObservableCollection& operator=(const ObservableCollection&) = delete;

    base::Event<const Args&>& CollectionChanged() { return collectionChanged_; }

    std::size_t Count() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    const T& operator[](std::size_t index) const { return items_[index]; }
    const T& At(std::size_t index) const
    {
        CheckIndex(index, items_.size(), "At");
        return items_[index];
    }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    const std::vector<T>& Items() const { return items_; }

    std::ptrdiff_t IndexOf(const T& item) const
    {
        const auto found = std::find(items_.begin(), items_.end(), item);
        return found == items_.end() ? -1 : found - items_.begin();
    }
    bool Contains(const T& item) const { return IndexOf(item) >= 0; }

    void Add(T item) { Insert(items_.size(), std::move(item)); }

    void Insert(std::size_t index, T item)
    {
        CheckIndex(index, items_.size() + 1, "Insert");
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), item);
        Raise(Args{CollectionChangeAction::Add,
                   {std::move(item)},
                   {},
                   static_cast<std::ptrdiff_t>(index),
                   -1});
    }

    // Appends every item with one Add notification; an empty range raises nothing.
    void AddRange(std::vector<T> items)
    {
        if (items.empty())
            return;
        const auto start = static_cast<std::ptrdiff_t>(items_.size());
        items_.insert(items_.end(), items.begin(), items.end());
        Raise(Args{CollectionChangeAction::Add, std::move(items), {}, start, -1});
    }

    void RemoveAt(std::size_t index) { RemoveRange(index, 1); }

    bool Remove(const T& item)
    {
        const auto index = IndexOf(item);
        if (index < 0)
            return false;
        RemoveAt(static_cast<std::size_t>(index));
        return true;
    }

    // Removes `count` items from `index` with one Remove notification.
    void RemoveRange(std::size_t index, std::size_t count)
    {
        if (index > items_.size() || count > items_.size() - index)
            throw std::out_of_range("RemoveRange(" + std::to_string(index) + ", " +
                                    std::to_string(count) + ") on a collection of " +
                                    std::to_string(items_.size()) + " items");
        if (count == 0)
            return;
        const auto first = items_.begin() + static_cast<std::ptrdiff_t>(index);
        const auto last = first + static_cast<std::ptrdiff_t>(count);
        std::vector<T> removed(first, last);
        items_.erase(first, last);
        Raise(Args{CollectionChangeAction::Remove,
                   {},
                   std::move(removed),
                   -1,
                   static_cast<std::ptrdiff_t>(index)});
    }

    // Removes every listed item that is present. Scattered items have no single index, so this
    // reports one Reset; nothing is raised when no item was present.
    void RemoveItems(const std::vector<T>& items)
    {
        const auto before = items_.size();
        std::erase_if(items_, [&items](const T& item) {
            return std::find(items.begin(), items.end(), item) != items.end();
        });
        if (items_.size() != before)
            Raise(Args{});
    }

    // Replaces the item at `index`.
    void Set(std::size_t index, T item)
    {
        CheckIndex(index, items_.size(), "Set");
        T old = std::exchange(items_[index], item);
        Raise(Args{CollectionChangeAction::Replace,
                   {std::move(item)},
                   {std::move(old)},
                   static_cast<std::ptrdiff_t>(index),
                   static_cast<std::ptrdiff_t>(index)});
    }

    void Move(std::size_t oldIndex, std::size_t newIndex)
    {
        CheckIndex(oldIndex, items_.size(), "Move");
        CheckIndex(newIndex, items_.size(), "Move");
        T item = items_[oldIndex];
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(oldIndex));
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(newIndex), item);
        Raise(Args{CollectionChangeAction::Move,
                   {item},
                   {item},
                   static_cast<std::ptrdiff_t>(newIndex),
                   static_cast<std::ptrdiff_t>(oldIndex)});
    }

    void Clear()
    {
        items_.clear();
        Raise(Args{});
    }

    // Puts `items` in place of the whole content with one Reset.
    void ReplaceWith(std::vector<T> items)
    {
        items_ = std::move(items);
        Raise(Args{});
    }

private:
    static void CheckIndex(std::size_t index, std::size_t limit, const char* operation)
    {
        if (index >= limit)
            throw std::out_of_range(std::string(operation) + ": index " + std::to_string(index) +
                                    " is out of range (limit " + std::to_string(limit) + ")");
    }
    void Raise(const Args& args) { collectionChanged_.Raise(args); }

    std::vector<T> items_;
    base::Event<const Args&> collectionChanged_;
};

} // namespace tavlo::mvvm
