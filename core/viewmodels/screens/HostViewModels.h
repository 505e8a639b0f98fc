#pragma once

#include "core/viewmodels/screens/ChildScreens.h"
#include "platform/async/FireAndForget.h"
#include "platform/mvvm/AsyncCommand.h"
#include "platform/mvvm/NavigationService.h"
#include "platform/mvvm/ObservableCollection.h"
#include "platform/mvvm/ViewModel.h"

#include <memory>
#include <vector>

namespace tavlo::viewmodels {

// Screens whose logic is navigation only. The child screens are fixed per host by the screens
// layer, which names them as the template arguments.

// Shows its child screens, in order, the first time its view is shown.
template <typename... TChildren> class RootHostViewModel : public mvvm::ViewModel {
public:
    using ViewModel::ViewModel;

    bool HasShownChildren() const { return children_.Shown(); }

    void ViewAppearing() override { children_.ShowFor(*this); }
    void ViewCreated() override {}

private:
    ChildScreensOnce<TChildren...> children_;
};

// Hands its parameter to its two child screens, the first time its view is shown.
template <typename TParameter, typename TFirst, typename TSecond>
class ParameterHostViewModel : public mvvm::ParameterViewModel<TParameter> {
public:
    using mvvm::ParameterViewModel<TParameter>::ParameterViewModel;
    using mvvm::ViewModel::Prepare;

    const TParameter& Parameter() const { return parameter_; }
    void SetParameter(TParameter parameter) { parameter_ = std::move(parameter); }
    bool HasShownChildren() const { return hasShownChildren_; }
    void SetHasShownChildren(bool value)
    {
        this->SetProperty(hasShownChildren_, value, "HasShownChildren");
    }

    void Prepare(TParameter parameter) override { parameter_ = std::move(parameter); }

    void ViewAppearing() override
    {
        auto self = std::static_pointer_cast<ParameterHostViewModel>(this->shared_from_this());
        async::FireAndForget(OnAppearing(self), this->Logger());
    }
    void ViewCreated() override {}

    const mvvm::PropertyRegistry& Properties() const override
    {
        static const auto registry =
            mvvm::PropertyRegistry::Extending(mvvm::ViewModel::Properties())
                .Add("HasShownChildren", &ParameterHostViewModel::HasShownChildren,
                     &ParameterHostViewModel::SetHasShownChildren);
        return registry;
    }

private:
    static async::Task<void> OnAppearing(std::weak_ptr<ParameterHostViewModel> weak)
    {
        auto self = weak.lock();
        if (!self || self->hasShownChildren_)
            co_return;
        auto navigation = self->Navigation();
        const TParameter parameter = self->parameter_;
        self.reset();
        co_await navigation->template NavigateAsync<TFirst>(parameter);
        co_await navigation->template NavigateAsync<TSecond>(parameter);
        self = weak.lock();
        if (self)
            self->SetHasShownChildren(true);
    }

    TParameter parameter_{};
    bool hasShownChildren_ = false;
};

// Lists the items it is opened with and closes with the one picked.
template <typename TItem>
class ItemPickerViewModel : public mvvm::ParameterResultViewModel<std::vector<TItem>, TItem> {
public:
    using Base = mvvm::ParameterResultViewModel<std::vector<TItem>, TItem>;
    using mvvm::ViewModel::Prepare;

    ItemPickerViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                        std::shared_ptr<mvvm::NavigationService> navigationService)
        : Base(std::move(loggerFactory), std::move(navigationService)),
          selectItemCommand_(std::make_shared<mvvm::AsyncCommand<TItem>>(
              [this](TItem item, async::CancellationToken token) {
                  return RunSelect(WeakSelf(), std::move(item), std::move(token));
              }))
    {}

    const std::shared_ptr<mvvm::AsyncCommand<TItem>>& SelectItemCommand() const
    {
        return selectItemCommand_;
    }
    mvvm::ObservableCollection<TItem>& Items() { return items_; }
    const mvvm::ObservableCollection<TItem>& Items() const { return items_; }

    // Adds the items after those listed already, in one change.
    void Prepare(std::vector<TItem> items) override { items_.AddRange(std::move(items)); }

    // Closes the picker with `item` as its result.
    async::Task<bool> SelectAsync(TItem item, async::CancellationToken token)
    {
        return this->Navigation()->CloseAsync(*this, std::optional<TItem>(std::move(item)),
                                              std::move(token));
    }

private:
    std::weak_ptr<ItemPickerViewModel> WeakSelf()
    {
        return std::static_pointer_cast<ItemPickerViewModel>(this->shared_from_this());
    }

    static async::Task<void> RunSelect(std::weak_ptr<ItemPickerViewModel> weak, TItem item,
                                       async::CancellationToken token)
    {
        auto self = weak.lock();
        if (!self)
            co_return;
        // The picker stays alive while it closes itself.
        co_await self->SelectAsync(std::move(item), std::move(token));
    }

    std::shared_ptr<mvvm::AsyncCommand<TItem>> selectItemCommand_;
    mvvm::ObservableCollection<TItem> items_;
};

// A screen that needs nothing beyond the view-model base.
class PlainScreenViewModel : public mvvm::ViewModel {
public:
    using ViewModel::ViewModel;
};

} // namespace tavlo::viewmodels
