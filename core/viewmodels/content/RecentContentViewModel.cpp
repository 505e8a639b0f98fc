/*
 * Narrows a list of recent entries to one content kind and opens its rows. The base class passes
 * records to CreateItemAsync, which makes rows of those that match rules_. Both the open command
 * and the sheet's single option end in OpenItemAsync, which turns a row into a request for the
 * open service.
 */
#include "core/viewmodels/content/RecentContentViewModel.h"

#include "core/models/ChannelModelFields.h"

namespace tavlo::viewmodels {

// The row provider is kept as a plain pointer, so it must outlive this view model.
RecentContentViewModel::RecentContentViewModel(
    Rules rules, std::shared_ptr<base::ILoggerFactory> loggerFactory,
    std::shared_ptr<mvvm::NavigationService> navigationService,
    std::shared_ptr<IRecordService> entryStore, std::shared_ptr<IEntryLookup> entryLookup,
    std::shared_ptr<IRecordSource> recordSource,
    std::shared_ptr<mvvm::IDialogService> dialogService,
    std::shared_ptr<app::TextService> textService, std::shared_ptr<IOpenService> openService,
    di::ServiceProvider& rows)
    : BaseKindViewModelB(std::move(loggerFactory), std::move(navigationService),
                         std::move(entryStore), std::move(entryLookup), std::move(recordSource),
                         std::move(dialogService), std::move(textService)),
      rules_(rules), openService_(std::move(openService)), rows_(&rows),
      openCommand_(std::make_shared<mvvm::AsyncCommand<Row>>(
          [this](Row row, async::CancellationToken token) {
              return OpenItemAsync(std::move(row), std::move(token));
          })),
      itemOptionsCommand_(
          std::make_shared<mvvm::Command<Row>>([this](const Row& row) { ShowItemOptions(row); }))
{}

async::Task<RecentContentViewModel::ItemPtr>
RecentContentViewModel::CreateItemAsync(models::ChannelModel record)
{
    // Each list shows the entries of its own kind only.
    if (!models::IsOfKind(record, rules_.Kind))
        co_return nullptr;
    co_return ContentRows::RowFor(*rows_, std::move(record));
}

async::Task<void> RecentContentViewModel::OpenItemAsync(Row row, async::CancellationToken token)
{
    if (!row || !row->Model())
        co_return;
    // The playlist is taken from the row's own record, so rows from different playlists can share
    // the list.
    auto request = ContentRows::OpenRequestFor(
        *row, ScreenParameter(std::nullopt, models::PlaylistId(*row->Model())));
    // This reference keeps the service alive until the open has finished, even if the view model
    // goes first.
    auto open = openService_;
    co_await open->OpenAsync(std::move(request), std::move(token));
}

void RecentContentViewModel::ShowItemOptions(Row row)
{
    // Lists with Sheet::None, such as the live one, stop here.
    if (rules_.Options != Sheet::Open || !row || !row->Model())
        return;
    // Held weakly so an open sheet does not keep the view model alive. shared_from_this needs an
    // instance owned by a shared_ptr.
    std::weak_ptr<RecentContentViewModel> weak =
        std::static_pointer_cast<RecentContentViewModel>(shared_from_this());
    mvvm::OptionsSheet sheet;
    sheet.Options.push_back(
        {Text("SheetOption3"),
         ContentRows::StartAction(weak, Logger(), [row](RecentContentViewModel& vm) {
             return vm.OpenItemAsync(row, async::CancellationToken());
         })});
    sheet.Cancel = mvvm::SheetOption{Text("OptionsCancel"), [] {}};
    DialogService()->ShowOptionsSheet(std::move(sheet));
}

} // namespace tavlo::viewmodels
