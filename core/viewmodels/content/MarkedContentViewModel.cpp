/*
 * Reads marked entries through the content query, turns those of one kind into rows and carries
 * out what is done with a row. The source asks for entries of all kinds, and CreateItemAsync then
 * drops those that don't match the rules. Opening and marking go through services, so no row or
 * list is changed here directly. The option sheet is built from the row's mark at that moment, and
 * its actions lead back to MarkItemAsync or UnmarkItemAsync.
 */
#include "core/viewmodels/content/MarkedContentViewModel.h"

#include "core/models/ChannelModelFields.h"

namespace tavlo::viewmodels {

async::Task<std::vector<models::ChannelModel>>
MarkedEntrySource::GetAllModelsAsync(std::optional<std::string>, std::optional<std::int32_t>)
{
    // The local copy lives in the coroutine's frame, so the query stays alive across the wait even
    // if this source is destroyed meanwhile.
    auto query = query_;
    co_return co_await query->GetByKindAsync(std::nullopt);
}

MarkedContentViewModel::MarkedContentViewModel(
    Rules rules, std::shared_ptr<base::ILoggerFactory> loggerFactory,
    std::shared_ptr<mvvm::NavigationService> navigationService,
    std::shared_ptr<IModelSource<models::ChannelModel>> source,
    std::shared_ptr<IRecordService> changeSource, Services services, di::ServiceProvider& rows)
    : BaseKindViewModelD(std::move(loggerFactory), std::move(navigationService), std::move(source),
                         std::move(changeSource)),
      rules_(rules), services_(std::move(services)), rows_(&rows),
      openCommand_(std::make_shared<mvvm::AsyncCommand<Row>>(
          [this](Row row, async::CancellationToken token) {
              return OpenItemAsync(std::move(row), std::move(token));
          })),
      itemOptionsCommand_(
          std::make_shared<mvvm::Command<Row>>([this](const Row& row) { ShowItemOptions(row); }))
{}

ScreenParameter MarkedContentViewModel::SectionOf(const models::ChannelModel& model)
{
    return ScreenParameter(std::nullopt, models::PlaylistId(model), 0);
}

async::Task<MarkedContentViewModel::ItemPtr>
MarkedContentViewModel::CreateItemAsync(models::ChannelModel model)
{
    // Each list shows the marked entries of its own kind only.
    if (!models::IsOfKind(model, rules_.Kind))
        co_return nullptr;
    co_return ContentRows::RowFor(*rows_, std::move(model));
}

async::Task<void> MarkedContentViewModel::OpenItemAsync(Row row, async::CancellationToken token)
{
    if (!row || !row->Model())
        co_return;
    auto request = ContentRows::OpenRequestFor(*row, SectionOf(*row->Model()));
    // Copied like the query above: once suspended, the coroutine needs no member of the view
    // model.
    auto open = services_.Open;
    co_await open->OpenAsync(std::move(request), std::move(token));
}

async::Task<void> MarkedContentViewModel::MarkItemAsync(Row row)
{
    co_await ContentRows::SetMarkAsync(services_.Channels, std::move(row), true);
}

async::Task<void> MarkedContentViewModel::UnmarkItemAsync(Row row)
{
    co_await ContentRows::SetMarkAsync(services_.Channels, std::move(row), false);
}

void MarkedContentViewModel::ShowItemOptions(Row row)
{
    // Checked first, so Texts and Dialogs are used only by lists whose rules offer the marking
    // sheet.
    if (rules_.Options != Sheet::Marking || !row || !row->Model())
        return;
    auto text = [this](const char* key) {
        return services_.Texts->GetText(std::nullopt, std::nullopt, key);
    };
    // The sheet can stay open longer than the page lives, so its actions get a weak pointer, while
    // `text` may capture `this` because it runs only within this call. shared_from_this requires
    // that a shared_ptr already owns the view model.
    std::weak_ptr<MarkedContentViewModel> weak =
        std::static_pointer_cast<MarkedContentViewModel>(shared_from_this());
    mvvm::OptionsSheet sheet;
    if (models::IsMarked(*row->Model()))
        sheet.Options.push_back(
            {text("SheetOption5"),
             ContentRows::StartAction(weak, Logger(), [row](MarkedContentViewModel& vm) {
                 return vm.UnmarkItemAsync(row);
             })});
    else
        sheet.Options.push_back(
            {text("SheetOption4"),
             ContentRows::StartAction(weak, Logger(), [row](MarkedContentViewModel& vm) {
                 return vm.MarkItemAsync(row);
             })});
    sheet.Cancel = mvvm::SheetOption{text("OptionsCancel"), [] {}};
    services_.Dialogs->ShowOptionsSheet(std::move(sheet));
}

} // namespace tavlo::viewmodels
