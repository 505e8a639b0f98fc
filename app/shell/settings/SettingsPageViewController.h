#pragma once

#include "app/shell/screens/BoundViewController.h"

namespace tavlo::shell {

// The setting pages reached from the settings list that show only their title for now.
enum class SettingsPage { Download, Recent, Social, Streaming };

constexpr const char* SettingsPageTitleKey(SettingsPage page)
{
    switch (page) {
    case SettingsPage::Download:
        return "DownloadSettingsTitle";
    case SettingsPage::Recent:
        return "RecentsSettingsTitle";
    case SettingsPage::Social:
        return "SocialSettingsTitle";
    case SettingsPage::Streaming:
        return "StreamingSettingsTitle";
    }
    return "";
}

// A titled setting page bound to its view model; without a text provider it opens untitled.
template <typename TViewModel, SettingsPage Page>
class SettingsPageViewController : public BoundViewController<TViewModel> {
public:
    using BoundViewController<TViewModel>::BoundViewController;

    void loadView() override
    {
        ui::ViewController::loadView();
        if (auto title = this->Services().Text(SettingsPageTitleKey(Page)))
            this->setTitle(*title);
        if (const auto palette = this->Services().Palette())
            this->view().setBackgroundColor(palette->BackgroundColor);
    }
};

template <typename TViewModel>
using SettingsDownloadViewController =
    SettingsPageViewController<TViewModel, SettingsPage::Download>;
template <typename TViewModel>
using SettingsRecentViewController = SettingsPageViewController<TViewModel, SettingsPage::Recent>;
template <typename TViewModel>
using SettingsSocialViewController = SettingsPageViewController<TViewModel, SettingsPage::Social>;
template <typename TViewModel>
using SettingsStreamingViewController =
    SettingsPageViewController<TViewModel, SettingsPage::Streaming>;

} // namespace tavlo::shell
