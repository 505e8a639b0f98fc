#pragma once

#include "core/viewmodels/screens/ChildScreens.h"
#include "platform/async/FireAndForget.h"
#include "platform/base/Event.h"
#include "platform/mvvm/Command.h"
#include "platform/mvvm/ObservableCollection.h"
#include "platform/mvvm/ViewModel.h"

#include <memory>
#include <optional>
#include <vector>

namespace tavlo::viewmodels {

// One entry of the host's list and whether it may be chosen.
template <typename TEntry> struct SelectableEntry {
    TEntry Value;
    bool IsEnabled = true;

    friend bool operator==(const SelectableEntry&, const SelectableEntry&) = default;
};

// Supplies the entries the host lists, in their order.
template <typename TEntry> class IEntrySource {
public:
    virtual ~IEntrySource() = default;
    virtual async::Task<std::vector<TEntry>> GetAllAsync() = 0;
};

// Receives the request into which the host put its selection.
template <typename TRequest> class ISelectionTarget {
public:
    virtual ~ISelectionTarget() = default;
    virtual void Apply(TRequest& request) = 0;
};

// A screen that hosts three child screens as tabs (shown once, in order, the first time its
// view appears) and keeps a list of entries with a current selection. Each time the view has
// appeared the entries are read again. The apply command puts the selection (when there is
// one) into the request's `Entries` and hands the request to the target; the close command
// tells the view through CloseRequested. Main thread only.
template <typename TEntry, typename TRequest, typename TFirst, typename TSecond, typename TThird>
class SelectableTabHostViewModel : public mvvm::ViewModel {
public:
    using Entry = SelectableEntry<TEntry>;

    SelectableTabHostViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                               std::shared_ptr<mvvm::NavigationService> navigationService,
                               std::shared_ptr<ISelectionTarget<TRequest>> target,
                               std::shared_ptr<IEntrySource<TEntry>> entrySource)
        : ViewModel(std::move(loggerFactory), std::move(navigationService)),
          applySelectionCommand_(std::make_shared<mvvm::Command<std::shared_ptr<TRequest>>>(
              [this](const std::shared_ptr<TRequest>& request) { ApplySelection(request); })),
          requestCloseCommand_(std::make_shared<mvvm::Command<>>([this] { RequestClose(); })),
          target_(std::move(target)), entrySource_(std::move(entrySource))
    {}

    const std::optional<TEntry>& Selection() const { return selection_; }
    void SetSelection(std::optional<TEntry> selection) { selection_ = std::move(selection); }
    mvvm::ObservableCollection<Entry>& Entries() { return entries_; }
    const mvvm::ObservableCollection<Entry>& Entries() const { return entries_; }
    bool ChildrenShown() const { return children_.Shown(); }

    const std::shared_ptr<mvvm::Command<std::shared_ptr<TRequest>>>& ApplySelectionCommand() const
    {
        return applySelectionCommand_;
    }
    const std::shared_ptr<mvvm::Command<>>& RequestCloseCommand() const
    {
        return requestCloseCommand_;
    }
    base::Event<>& CloseRequested() { return closeRequested_; }

    void ViewAppearing() override
    {
        ViewModel::ViewAppearing();
        children_.ShowFor(*this);
    }
    void ViewAppeared() override
    {
        ViewModel::ViewAppeared();
        async::FireAndForget(ReloadEntriesAsync(WeakSelf()), Logger());
    }

    // Puts the selection into `request` (a request without one keeps its entries) and hands
    // the request to the target in every case.
    void ApplySelection(const std::shared_ptr<TRequest>& request)
    {
        if (!request)
            return;
        if (selection_)
            request->Entries = std::vector<TEntry>{*selection_};
        target_->Apply(*request);
    }

    void RequestClose() { closeRequested_.Raise(); }

private:
    std::weak_ptr<SelectableTabHostViewModel> WeakSelf()
    {
        return std::static_pointer_cast<SelectableTabHostViewModel>(shared_from_this());
    }

    static async::Task<void> ReloadEntriesAsync(std::weak_ptr<SelectableTabHostViewModel> weak)
    {
        auto self = weak.lock();
        if (!self)
            co_return;
        self->entries_.Clear();
        auto source = self->entrySource_;
        self.reset();
        auto values = co_await source->GetAllAsync();
        self = weak.lock();
        if (!self)
            co_return;
        std::vector<Entry> listed;
        listed.reserve(values.size());
        for (auto& value : values)
            listed.push_back(Entry{std::move(value), true});
        self->entries_.AddRange(std::move(listed));
    }

    std::optional<TEntry> selection_;
    mvvm::ObservableCollection<Entry> entries_;
    std::shared_ptr<mvvm::Command<std::shared_ptr<TRequest>>> applySelectionCommand_;
    std::shared_ptr<mvvm::Command<>> requestCloseCommand_;
    base::Event<> closeRequested_;
    std::shared_ptr<ISelectionTarget<TRequest>> target_;
    std::shared_ptr<IEntrySource<TEntry>> entrySource_;
    ChildScreensOnce<TFirst, TSecond, TThird> children_;
};

} // namespace tavlo::viewmodels
