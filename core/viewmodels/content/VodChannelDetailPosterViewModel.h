#pragma once

#include "core/viewmodels/items/ProgressItemViewModel.h"
#include "platform/mvvm/AsyncCommand.h"
#include "platform/mvvm/ViewModel.h"

#include <memory>

namespace tavlo::viewmodels {

// The full-screen poster of a film: opened with the film's item, it offers the poster's
// address and a command that closes the screen. Main thread only.
class VodChannelDetailPosterViewModel
    : public mvvm::ParameterViewModel<std::shared_ptr<ProgressItemViewModel>> {
public:
    VodChannelDetailPosterViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                                    std::shared_ptr<mvvm::NavigationService> navigationService);

    using ParameterViewModel::Prepare;
    void Prepare(std::shared_ptr<ProgressItemViewModel> item) override { item_ = std::move(item); }

    const std::shared_ptr<ProgressItemViewModel>& Item() const { return item_; }
    // The poster's address; empty when the film has none.
    std::string PosterAddress() const;

    const std::shared_ptr<mvvm::AsyncCommand<>>& CloseCommand() const { return closeCommand_; }

    const mvvm::PropertyRegistry& Properties() const override;

private:
    std::shared_ptr<ProgressItemViewModel> item_;
    std::shared_ptr<mvvm::AsyncCommand<>> closeCommand_;
};

} // namespace tavlo::viewmodels
