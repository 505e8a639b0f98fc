/*
 * Offers a list of values and hands one back through navigation: Prepare fills items_,
 * selectCommand_ passes the picked value to SelectAsync, and that closes the screen with it as the
 * result.
 */
#pragma once

#include "platform/mvvm/AsyncCommand.h"
#include "platform/mvvm/NavigationService.h"
#include "platform/mvvm/ObservableCollection.h"
#include "platform/mvvm/ViewModel.h"

#include <memory>
#include <vector>

namespace tavlo::viewmodels {

// A screen that lists the values it is given and closes with the one chosen (none when it is
// closed otherwise). Main thread only.
template <typename T>
class ChoicePickerViewModel : public mvvm::ParameterResultViewModel<std::vector<T>, T> {
public:
    using Base = mvvm::ParameterResultViewModel<std::vector<T>, T>;

    ChoicePickerViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                          std::shared_ptr<mvvm::NavigationService> navigationService)
        : Base(std::move(loggerFactory), std::move(navigationService))
    {
        // Captures a bare this: the command is a member, so an owning pointer inside it would form
        // a cycle that keeps the screen alive.
        auto select = [this](T value, async::CancellationToken token) {
            return SelectAsync(value, token);
        };
        selectCommand_ = std::make_shared<mvvm::AsyncCommand<T>>(std::move(select));
    }

    const std::shared_ptr<mvvm::AsyncCommand<T>>& SelectCommand() const { return selectCommand_; }
    const std::shared_ptr<mvvm::ObservableCollection<T>>& Items() const { return items_; }

    using Base::Prepare;
    // Appends, so a second call would list its values after the earlier ones instead of replacing
    // them.
    void Prepare(std::vector<T> values) override { items_->AddRange(std::move(values)); }

    async::Task<void> SelectAsync(T value, async::CancellationToken token)
    {
        // The this-> is required, as Navigation comes from a base class that depends on T.
        co_await this->Navigation()->CloseAsync(*this, value, token);
    }

    const mvvm::PropertyRegistry& Properties() const override
    {
        // One registry for each T, built on the first call and shared by its instances.
        static const auto registry =
            mvvm::PropertyRegistry::Extending(Base::Properties())
                .Add("SelectCommand", &ChoicePickerViewModel::SelectCommand);
        return registry;
    }

private:
    std::shared_ptr<mvvm::AsyncCommand<T>> selectCommand_;
    std::shared_ptr<mvvm::ObservableCollection<T>> items_ =
        std::make_shared<mvvm::ObservableCollection<T>>();
};

} // namespace tavlo::viewmodels
