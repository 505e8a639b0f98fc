/*
 * Fills a two-block announcement screen once, during construction, and closes it through the
 * continue button's command. The text service is used only in the constructor and not kept, so
 * later changes to the blocks come through the setters.
 */
#include "core/viewmodels/screens/WhatsNewViewModel.h"

namespace tavlo::viewmodels {

WhatsNewViewModel::WhatsNewViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                                     std::shared_ptr<mvvm::NavigationService> navigationService,
                                     std::shared_ptr<app::TextService> texts)
    : ViewModel(std::move(loggerFactory), std::move(navigationService))
{
    auto close = [this](async::CancellationToken token) { return CloseAsync(token); };
    continueCommand_ = std::make_shared<mvvm::AsyncCommand<>>(std::move(close));
    // Nothing else fills the blocks: without these texts the screen showed two empty blocks
    // over its button.
    if (texts) {
        // Captures by reference, which is fine because it is called only inside this block.
        auto text = [&](const char* key) {
            return texts->GetText(std::nullopt, std::nullopt, key);
        };
        // The fields are assigned directly, without SetProperty, so construction raises no change
        // notifications.
        upperTitle_ = text("WhatsNewTitle");
        upperBody_ = text("WhatsNewMessage");
        // The flag starts as false, so without a text service the upper block stays hidden until
        // SetShowsUpperBlock is called.
        showsUpperBlock_ = true;
        lowerTitle_ = text("WhatsNewChangesTitle");
        lowerBody_ = text("WhatsNewChanges");
    }
}

async::Task<void> WhatsNewViewModel::CloseAsync(async::CancellationToken token)
{
    auto navigation = Navigation();
    co_await navigation->CloseAsync(*this, token);
}

const mvvm::PropertyRegistry& WhatsNewViewModel::Properties() const
{
    using Vm = WhatsNewViewModel;
    // One registry serves all instances; it is created on the first call and extends the base
    // class's properties.
    static const auto registry =
        mvvm::PropertyRegistry::Extending(ViewModel::Properties())
            .Add("UpperTitle", &Vm::UpperTitle, &Vm::SetUpperTitle)
            .Add("UpperBody", &Vm::UpperBody, &Vm::SetUpperBody)
            .Add("LowerTitle", &Vm::LowerTitle, &Vm::SetLowerTitle)
            .Add("LowerBody", &Vm::LowerBody, &Vm::SetLowerBody)
            .Add("ShowsUpperBlock", &Vm::ShowsUpperBlock, &Vm::SetShowsUpperBlock)
            .Add("ContinueCommand", &Vm::ContinueCommand);
    return registry;
}

} // namespace tavlo::viewmodels
