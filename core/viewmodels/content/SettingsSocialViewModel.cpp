/*
 * Builds a page of link rows on top of the list base class. Creating the view fills the list, and
 * running a row's command raises one shared event with that row's address, so opening the link is
 * left to whoever subscribes.
 */
#include "core/viewmodels/content/SettingsSocialViewModel.h"

namespace tavlo::viewmodels {

SettingsSocialViewModel::SettingsSocialViewModel(
    std::shared_ptr<base::ILoggerFactory> loggerFactory,
    std::shared_ptr<mvvm::NavigationService> navigationService,
    std::shared_ptr<app::TextService> texts)
    : SettingsListViewModel(std::move(loggerFactory), std::move(navigationService),
                            std::move(texts))
{}

void SettingsSocialViewModel::ViewCreated()
{
    SettingsListViewModel::ViewCreated();
    BuildRows();
}

void SettingsSocialViewModel::BuildRows()
{
    std::vector<Row> rows;
    rows.push_back(
        MakeLinkRow(kWebsiteRow, "SocialWebsiteTitle", "SocialWebsiteSubtitle", kWebsiteAddress));
    rows.push_back(MakeLinkRow(kNewsRow, "SocialNewsTitle", "SocialNewsSubtitle", kNewsAddress));
    rows.push_back(MakeLinkRow(kCommunityRow, "SocialCommunityTitle", "SocialCommunitySubtitle",
                               kCommunityAddress));
    // Clearing first makes a repeated call replace the rows instead of adding the same three
    // again.
    Rows().Clear();
    Rows().AddRange(std::move(rows));
}

SettingsListViewModel::Row SettingsSocialViewModel::MakeLinkRow(std::int32_t kind,
                                                                const char* titleKey,
                                                                const char* subtitleKey,
                                                                std::string address)
{
    // The lambda keeps its own copy of the address, so the reference handed to the event's
    // handlers stays valid while they run. A handler that needs the address later must copy it.
    auto open = std::make_shared<mvvm::Command<>>(
        [this, address = std::move(address)] { linkRequested_.Raise(address); });
    return MakeRow(kind, titleKey, Text(subtitleKey), std::move(open), "settings-link");
}

} // namespace tavlo::viewmodels
