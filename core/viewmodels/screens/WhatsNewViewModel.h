#pragma once

#include "core/app/texts/TextService.h"
#include "platform/mvvm/AsyncCommand.h"
#include "platform/mvvm/NavigationService.h"
#include "platform/mvvm/ViewModel.h"

#include <memory>
#include <string>

namespace tavlo::viewmodels {

// The screen that tells what changed in a new version: two blocks of title and body, the upper
// one optional, and a button that closes it. Given the application's texts, the upper block
// holds the what's-new title and message and the lower one the changes of this version, one
// entry a line; without them the blocks stay empty until set. Main thread only.
class WhatsNewViewModel : public mvvm::ViewModel {
public:
    WhatsNewViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                      std::shared_ptr<mvvm::NavigationService> navigationService,
                      std::shared_ptr<app::TextService> texts = nullptr);

    const std::string& UpperTitle() const { return upperTitle_; }
    void SetUpperTitle(std::string value)
    {
        SetProperty(upperTitle_, std::move(value), "UpperTitle");
    }
    const std::string& UpperBody() const { return upperBody_; }
    void SetUpperBody(std::string value) { SetProperty(upperBody_, std::move(value), "UpperBody"); }
    const std::string& LowerTitle() const { return lowerTitle_; }
    void SetLowerTitle(std::string value)
    {
        SetProperty(lowerTitle_, std::move(value), "LowerTitle");
    }
    const std::string& LowerBody() const { return lowerBody_; }
    void SetLowerBody(std::string value) { SetProperty(lowerBody_, std::move(value), "LowerBody"); }
    bool ShowsUpperBlock() const { return showsUpperBlock_; }
    void SetShowsUpperBlock(bool value) { SetProperty(showsUpperBlock_, value, "ShowsUpperBlock"); }
    const std::shared_ptr<mvvm::AsyncCommand<>>& ContinueCommand() const
    {
        return continueCommand_;
    }

    async::Task<void> CloseAsync(async::CancellationToken token);

    const mvvm::PropertyRegistry& Properties() const override;

private:
    std::string upperTitle_;
    std::string upperBody_;
    std::string lowerTitle_;
    std::string lowerBody_;
    bool showsUpperBlock_ = false;
    std::shared_ptr<mvvm::AsyncCommand<>> continueCommand_;
};

} // namespace tavlo::viewmodels
