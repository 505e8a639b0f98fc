#pragma once

#include "platform/async/FireAndForget.h"
#include "platform/async/WhenAll.h"
#include "platform/mvvm/NavigationService.h"
#include "platform/mvvm/ViewModel.h"

#include <memory>
#include <vector>

namespace tavlo::viewmodels {

// The screen with the two download lists as its tabs. Each time its view is shown it asks for
// both tabs at once, until one such request has shown both.
template <typename TFirstTab, typename TSecondTab>
class DownloadsTabViewModel : public mvvm::ViewModel {
public:
    using ViewModel::ViewModel;

    bool TabsShown() const { return tabsShown_; }

    void ViewAppearing() override
    {
        auto self = std::static_pointer_cast<DownloadsTabViewModel>(shared_from_this());
        async::FireAndForget(ShowTabs(self), Logger());
    }
    void ViewCreated() override {}

private:
    static async::Task<void> ShowTabs(std::weak_ptr<DownloadsTabViewModel> weak)
    {
        auto self = weak.lock();
        if (!self || self->tabsShown_)
            co_return;
        auto navigation = self->Navigation();
        self.reset();
        std::vector<async::Task<bool>> tabs;
        tabs.push_back(navigation->template NavigateAsync<TFirstTab>());
        tabs.push_back(navigation->template NavigateAsync<TSecondTab>());
        co_await async::WhenAll(std::move(tabs));
        self = weak.lock();
        if (self)
            self->tabsShown_ = true;
    }

    bool tabsShown_ = false;
};

} // namespace tavlo::viewmodels
