#pragma once

#include "core/models/ContentKind.h"
#include "core/viewmodels/content/ContentRows.h"
#include "core/viewmodels/lists/BaseKindViewModelB.h"
#include "core/viewmodels/lists/ListServices.h"
#include "platform/mvvm/AsyncCommand.h"
#include "platform/mvvm/Command.h"

#include <memory>

namespace tavlo::viewmodels {

// The entries of one content kind that stored entries name (the recents), newest first, rebuilt
// whenever the stored entries change; a row is removed after a confirmation (the base's remove
// command). Opening a row opens it in its own playlist. The films and series lists also offer a
// sheet whose one option opens the row. Main thread only.
class RecentContentViewModel : public BaseKindViewModelB<ProgressItemViewModel> {
public:
    using Row = ContentRows::Row;

    enum class Sheet { None, Open };
    struct Rules {
        models::ContentKind Kind = models::ContentKind::Live;
        Sheet Options = Sheet::None;
    };

    RecentContentViewModel(Rules rules, std::shared_ptr<base::ILoggerFactory> loggerFactory,
                           std::shared_ptr<mvvm::NavigationService> navigationService,
                           std::shared_ptr<IRecordService> entryStore,
                           std::shared_ptr<IEntryLookup> entryLookup,
                           std::shared_ptr<IRecordSource> recordSource,
                           std::shared_ptr<mvvm::IDialogService> dialogService,
                           std::shared_ptr<app::TextService> textService,
                           std::shared_ptr<IOpenService> openService, di::ServiceProvider& rows);

    const Rules& ListRules() const { return rules_; }
    const std::shared_ptr<mvvm::AsyncCommand<Row>>& OpenCommand() const { return openCommand_; }
    const std::shared_ptr<mvvm::Command<Row>>& ItemOptionsCommand() const
    {
        return itemOptionsCommand_;
    }

    // Hands the row to the open service; a row without a model opens nothing.
    async::Task<void> OpenItemAsync(Row row, async::CancellationToken token);
    // The sheet of the row (lists that offer one); nothing for a row without a model.
    void ShowItemOptions(Row row);

protected:
    async::Task<ItemPtr> CreateItemAsync(models::ChannelModel record) override;

private:
    Rules rules_;
    std::shared_ptr<IOpenService> openService_;
    di::ServiceProvider* rows_;
    std::shared_ptr<mvvm::AsyncCommand<Row>> openCommand_;
    std::shared_ptr<mvvm::Command<Row>> itemOptionsCommand_;
};

// One class per kind, so the screens tell the lists apart by type.
template <models::ContentKind TKind> class KindRecentViewModel : public RecentContentViewModel {
public:
    static constexpr Rules kRules{TKind,
                                  TKind == models::ContentKind::Live ? Sheet::None : Sheet::Open};

    KindRecentViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                        std::shared_ptr<mvvm::NavigationService> navigationService,
                        std::shared_ptr<IRecordService> entryStore,
                        std::shared_ptr<IEntryLookup> entryLookup,
                        std::shared_ptr<IRecordSource> recordSource,
                        std::shared_ptr<mvvm::IDialogService> dialogService,
                        std::shared_ptr<app::TextService> textService,
                        std::shared_ptr<IOpenService> openService, di::ServiceProvider& rows)
        : RecentContentViewModel(kRules, std::move(loggerFactory), std::move(navigationService),
                                 std::move(entryStore), std::move(entryLookup),
                                 std::move(recordSource), std::move(dialogService),
                                 std::move(textService), std::move(openService), rows)
    {}
};

using KindZeroViewModelB = KindRecentViewModel<models::ContentKind::Live>;
using KindOneViewModelB = KindRecentViewModel<models::ContentKind::Film>;
using KindTwoViewModelB = KindRecentViewModel<models::ContentKind::Series>;

} // namespace tavlo::viewmodels
