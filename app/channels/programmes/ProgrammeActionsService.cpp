#include "app/channels/programmes/ProgrammeActionsService.h"

#include "app/channels/guide/GuideTimeText.h"
#include "core/models/ProgrammeModelFields.h"
#include "core/viewmodels/screens/RecordingNames.h"

#include <stdexcept>

namespace tavlo::channels {
namespace {

using ItemPointer = std::shared_ptr<viewmodels::ProgrammeItemViewModel>;

// Runs `command` with the item when the request carried one.
std::function<void()> Run(std::shared_ptr<viewmodels::ProgrammeActions::ItemCommand> command,
                          ItemPointer item)
{
    return [command = std::move(command), item = std::move(item)] {
        if (command)
            command->Execute(std::any(item));
    };
}

void AppendLine(std::string& message, const std::optional<std::string>& text)
{
    if (text && !text->empty())
        message += *text + "\n";
}

} // namespace

ProgrammeActionsService::ProgrammeActionsService(
    std::shared_ptr<viewmodels::IDownloadLookup> downloads,
    std::shared_ptr<mvvm::IDialogService> dialogs, std::shared_ptr<const mvvm::TextProvider> texts,
    std::shared_ptr<app::IDeviceKindService> deviceKind)
    : downloads_(std::move(downloads)), dialogs_(std::move(dialogs)), texts_(std::move(texts)),
      deviceKind_(std::move(deviceKind))
{
    if (!downloads_ || !dialogs_ || !texts_)
        throw std::invalid_argument(
            "the programme actions need the download lookup, the dialogs and the texts");
}

std::string ProgrammeActionsService::Text(const char* key) const
{
    return texts_->GetText(std::nullopt, std::nullopt, key);
}

async::Task<void>
ProgrammeActionsService::ShowProgrammeActions(viewmodels::ProgrammeActions actions)
{
    if (!actions.Item || !actions.Item->Programme())
        throw std::invalid_argument("the programme actions need a programme item");
    const auto item = actions.Item;
    const auto programme = item->Programme();
    if (programme->Id) {
        auto downloads = downloads_;
        auto found = co_await downloads->GetByKeyAsync(
            viewmodels::RecordingNames::DownloadKey(*programme->Id), async::CancellationToken());
        item->SetItem(std::move(found));
    }
    auto sheet = BuildSheet(actions);
    dialogs_->ShowOptionsSheet(std::move(sheet));
}

mvvm::OptionsSheet
ProgrammeActionsService::BuildSheet(const viewmodels::ProgrammeActions& actions) const
{
    const auto& item = actions.Item;
    const auto& programme = *item->Programme();
    mvvm::OptionsSheet sheet;
    sheet.Title = models::ProgrammeTitle(programme).value_or("");
    std::string message = LocalTimeRangeText(programme.Start, programme.Stop) + "\n";
    AppendLine(message, programme.Text3);
    AppendLine(message, programme.Text4);
    sheet.Message = std::move(message);

    const bool onNow = item->ProgrammeTimeTest();
    const bool recording = item->Item() && item->Item()->State == kDownloadRunning;
    if (recording)
        sheet.Options.push_back(
            {Text(kCancelRecordingKey), Run(actions.CancelRecordingCommand, item)});
    else if (!onNow)
        sheet.Options.push_back({Text(programme.HasEnded() ? kDownloadKey : kRecordKey),
                                 Run(actions.RecordCommand, item)});
    const bool largeLayout =
        deviceKind_ && deviceKind_->DeviceKind() == app::kLargeLayoutDeviceKind;
    if (!onNow && !largeLayout)
        sheet.Options.push_back({Text(kAddToCalendarKey), Run(actions.ReminderCommand, item)});
    sheet.Cancel = mvvm::SheetOption{Text(kCancelKey), nullptr};
    return sheet;
}

} // namespace tavlo::channels
