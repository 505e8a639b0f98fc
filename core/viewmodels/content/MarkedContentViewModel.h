#pragma once

#include "core/app/texts/TextService.h"
#include "core/models/ContentKind.h"
#include "core/viewmodels/content/ContentQuery.h"
#include "core/viewmodels/content/ContentRows.h"
#include "core/viewmodels/lists/BaseKindViewModelD.h"
#include "core/viewmodels/lists/ListServices.h"
#include "platform/mvvm/AsyncCommand.h"
#include "platform/mvvm/Command.h"
#include "platform/mvvm/IDialogService.h"

#include <memory>

namespace tavlo::viewmodels {

// Every marked entry of every playlist, as the lists of marked entries read them.
class MarkedEntrySource : public IModelSource<models::ChannelModel> {
public:
    explicit MarkedEntrySource(std::shared_ptr<ContentQuery> query) : query_(std::move(query)) {}

    async::Task<std::vector<models::ChannelModel>>
    GetAllModelsAsync(std::optional<std::string> filter,
                      std::optional<std::int32_t> option) override;

private:
    std::shared_ptr<ContentQuery> query_;
};

// The marked entries (favourites) of one content kind across every playlist, rebuilt whenever the
// entries change. Opening a row opens it in the list of marked entries of its own playlist,
// whichever list it was shown in. The series list also offers a sheet that marks or unmarks the
// row. Main thread only.
class MarkedContentViewModel
    : public BaseKindViewModelD<ProgressItemViewModel, models::ChannelModel> {
public:
    using Row = ContentRows::Row;
    using ChannelDataService = ContentRows::ChannelDataService;

    enum class Sheet { None, Marking };
    struct Rules {
        models::ContentKind Kind = models::ContentKind::Live;
        Sheet Options = Sheet::None;
    };
    struct Services {
        std::shared_ptr<IOpenService> Open;
        std::shared_ptr<ChannelDataService> Channels;
        std::shared_ptr<app::TextService> Texts;
        std::shared_ptr<mvvm::IDialogService> Dialogs;
    };

    MarkedContentViewModel(Rules rules, std::shared_ptr<base::ILoggerFactory> loggerFactory,
                           std::shared_ptr<mvvm::NavigationService> navigationService,
                           std::shared_ptr<IModelSource<models::ChannelModel>> source,
                           std::shared_ptr<IRecordService> changeSource, Services services,
                           di::ServiceProvider& rows);

    const Rules& ListRules() const { return rules_; }
    const std::shared_ptr<mvvm::AsyncCommand<Row>>& OpenCommand() const { return openCommand_; }
    const std::shared_ptr<mvvm::Command<Row>>& ItemOptionsCommand() const
    {
        return itemOptionsCommand_;
    }

    // The section a row opens in: the marked entries of the row's playlist.
    static ScreenParameter SectionOf(const models::ChannelModel& model);

    // Hands the row to the open service; a row without a model opens nothing.
    async::Task<void> OpenItemAsync(Row row, async::CancellationToken token);
    async::Task<void> MarkItemAsync(Row row);
    async::Task<void> UnmarkItemAsync(Row row);
    // The marking sheet of the row (lists that offer one); nothing for a row without a model.
    void ShowItemOptions(Row row);

protected:
    async::Task<ItemPtr> CreateItemAsync(models::ChannelModel model) override;

private:
    Rules rules_;
    Services services_;
    di::ServiceProvider* rows_;
    std::shared_ptr<mvvm::AsyncCommand<Row>> openCommand_;
    std::shared_ptr<mvvm::Command<Row>> itemOptionsCommand_;
};

// One class per kind, so the screens tell the lists apart by type.
template <models::ContentKind TKind> class KindMarkedViewModel : public MarkedContentViewModel {
public:
    static constexpr Rules kRules{TKind, TKind == models::ContentKind::Series ? Sheet::Marking
                                                                              : Sheet::None};

    KindMarkedViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                        std::shared_ptr<mvvm::NavigationService> navigationService,
                        std::shared_ptr<IModelSource<models::ChannelModel>> source,
                        std::shared_ptr<IRecordService> changeSource, Services services,
                        di::ServiceProvider& rows)
        : MarkedContentViewModel(kRules, std::move(loggerFactory), std::move(navigationService),
                                 std::move(source), std::move(changeSource), std::move(services),
                                 rows)
    {}
};

using KindZeroViewModelD = KindMarkedViewModel<models::ContentKind::Live>;
using KindOneViewModelD = KindMarkedViewModel<models::ContentKind::Film>;
using KindTwoViewModelD = KindMarkedViewModel<models::ContentKind::Series>;

} // namespace tavlo::viewmodels
