#pragma once

#include "core/viewmodels/content/SettingsListViewModel.h"
#include "platform/async/FireAndForget.h"
#include "platform/di/ServiceProvider.h"
#include "platform/mvvm/AsyncCommand.h"
#include "platform/mvvm/NavigationService.h"

#include <functional>
#include <vector>

namespace tavlo::viewmodels {

// Which of the settings pages that may be left out are there: a page is offered when the
// screens layer registered its screen. The support form also needs a configured service desk,
// which the registration checks (see ContentScreenRegistration::AddSettingsRoot).
struct SettingsPages {
    bool Downloads = false;
    bool Recents = false;
    bool CustomGuide = false;
    bool ServiceDesk = false;

    // Asks `provider` for the screens `TScreens` names.
    template <typename TScreens>
    static SettingsPages Registered(const di::ServiceProvider& provider)
    {
        return SettingsPages{provider.CanResolve<typename TScreens::Downloads>(),
                             provider.CanResolve<typename TScreens::Recents>(),
                             provider.CanResolve<typename TScreens::CustomGuide>(),
                             provider.CanResolve<typename TScreens::ServiceDesk>()};
    }
};

// The settings page that lists the other settings pages: streaming (always), downloads, recents
// and the custom programme guide (each when its screen is there), "follow us" (always) and the
// support form (when there is a service desk to send to), in this order. Each row opens its
// page. The pages are screens of the screens layer, which names them (`TScreens::Streaming`,
// `Downloads`, `Recents`, `CustomGuide`, `Social`, `ServiceDesk`) when it registers this view
// model. Main thread only.
template <typename TScreens> class SettingsRootViewModel : public SettingsListViewModel {
public:
    static constexpr std::int32_t kStreamingRow = 13;
    static constexpr std::int32_t kDownloadsRow = 14;
    static constexpr std::int32_t kRecentsRow = 15;
    static constexpr std::int32_t kCustomGuideRow = 12;
    static constexpr std::int32_t kSocialRow = 16;
    static constexpr std::int32_t kServiceDeskRow = 17;

    SettingsRootViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                          std::shared_ptr<mvvm::NavigationService> navigationService,
                          std::shared_ptr<app::TextService> texts, SettingsPages pages)
        : SettingsListViewModel(std::move(loggerFactory), std::move(navigationService),
                                std::move(texts)),
          pages_(pages),
          closeCommand_(std::make_shared<mvvm::AsyncCommand<>>(
              [this](async::CancellationToken token) { return CloseAsync(std::move(token)); }))
    {}

    const std::shared_ptr<mvvm::AsyncCommand<>>& CloseCommand() const { return closeCommand_; }

    void ViewCreated() override
    {
        SettingsListViewModel::ViewCreated();
        BuildRows();
    }

    void BuildRows()
    {
        std::vector<Row> rows;
        rows.push_back(PageRow<typename TScreens::Streaming>(
            kStreamingRow, "StreamingSettingsTitle", "StreamingSettingsSubtitle",
            "settings-streaming"));
        if (pages_.Downloads)
            rows.push_back(PageRow<typename TScreens::Downloads>(
                kDownloadsRow, "DownloadSettingsTitle", "DownloadSettingsSubtitle",
                "settings-downloads"));
        if (pages_.Recents)
            rows.push_back(PageRow<typename TScreens::Recents>(kRecentsRow, "RecentsSettingsTitle",
                                                               "RecentsSettingsSubtitle",
                                                               "settings-recents"));
        if (pages_.CustomGuide)
            rows.push_back(PageRow<typename TScreens::CustomGuide>(
                kCustomGuideRow, "CustomGuideTitle", "CustomGuideSettingsSubtitle",
                "settings-guide"));
        rows.push_back(PageRow<typename TScreens::Social>(
            kSocialRow, "SocialSettingsTitle", "SocialSettingsSubtitle", "settings-social"));
        if (pages_.ServiceDesk)
            rows.push_back(PageRow<typename TScreens::ServiceDesk>(
                kServiceDeskRow, "ServiceDeskTitle", "ServiceDeskSettingsSubtitle",
                "settings-support"));
        Rows().Clear();
        Rows().AddRange(std::move(rows));
    }

    async::Task<void> CloseAsync(async::CancellationToken token)
    {
        auto self = shared_from_this();
        co_await Navigation()->CloseAsync(*this, std::move(token));
    }

private:
    template <typename TPage>
    Row PageRow(std::int32_t kind, const char* titleKey, const char* subtitleKey,
                const char* icon) const
    {
        auto navigation = Navigation();
        auto open =
            std::make_shared<mvvm::AsyncCommand<>>([navigation](async::CancellationToken token) {
                return OpenPageAsync<TPage>(navigation, std::move(token));
            });
        return MakeRow(kind, titleKey, Text(subtitleKey), std::move(open), icon);
    }

    template <typename TPage>
    static async::Task<void> OpenPageAsync(std::shared_ptr<mvvm::NavigationService> navigation,
                                           async::CancellationToken token)
    {
        co_await navigation->template NavigateAsync<TPage>(mvvm::PresentationBundle{},
                                                           std::move(token));
    }

    SettingsPages pages_;
    std::shared_ptr<mvvm::AsyncCommand<>> closeCommand_;
};

} // namespace tavlo::viewmodels
