/*
 * Shows the two numbers of a stored pair as rows and lets a prompt change either one. All reads of
 * the numbers go through record_, which BuildRowsAsync refills from the store and EditAsync alters
 * before saving. Appearing subscribes to changes and builds the rows; disappearing ends the
 * subscription. Until a build has loaded a pair, the rows have empty values and editing does
 * nothing.
 */
#include "core/viewmodels/content/NumberSettingsViewModel.h"

#include "platform/async/FireAndForget.h"
#include "platform/base/AsciiText.h"

#include <charconv>

namespace tavlo::viewmodels {

NumberSettingsViewModel::NumberSettingsViewModel(
    std::shared_ptr<base::ILoggerFactory> loggerFactory,
    std::shared_ptr<mvvm::NavigationService> navigationService,
    std::shared_ptr<app::ISettingsRecords> records, std::shared_ptr<IRecordService> changes,
    std::shared_ptr<app::TextService> texts, std::shared_ptr<mvvm::IDialogService> dialogs)
    : SettingsListViewModel(std::move(loggerFactory), std::move(navigationService),
                            std::move(texts)),
      records_(std::move(records)), changes_(std::move(changes)), dialogs_(std::move(dialogs)),
      editFirstCommand_(
          std::make_shared<mvvm::AsyncCommand<>>([this] { return EditFirstAsync(); })),
      editSecondCommand_(
          std::make_shared<mvvm::AsyncCommand<>>([this] { return EditSecondAsync(); }))
{}

std::optional<std::int32_t> NumberSettingsViewModel::ParseNumber(std::string_view text)
{
    const auto trimmed = base::TrimAsciiSpace(text);
    std::int32_t value = 0;
    const auto* end = trimmed.data() + trimmed.size();
    // from_chars reports an error for empty text and for values beyond 32 bits, and stops at the
    // first character that is no digit. Thus " 25 " is trimmed and gives 25, while "12a" stops at
    // the "a", short of the end, and is refused. A leading minus is accepted here, so "-3" gives
    // -3 and the caller must check the sign.
    const auto [stop, error] = std::from_chars(trimmed.data(), end, value);
    if (trimmed.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

void NumberSettingsViewModel::ViewAppearing()
{
    SettingsListViewModel::ViewAppearing();
    auto self = std::static_pointer_cast<NumberSettingsViewModel>(shared_from_this());
    // Subscribed before the first build starts, so a change that arrives during that read leads to
    // another build.
    changed_ = SubscribeChangedOnMain(
        *changes_, std::weak_ptr<NumberSettingsViewModel>(self), [](NumberSettingsViewModel& page) {
            async::FireAndForget(page.BuildRowsAsync(), page.Logger());
        });
    async::FireAndForget(BuildRowsAsync(), Logger());
}

void NumberSettingsViewModel::ViewDisappearing()
{
    SettingsListViewModel::ViewDisappearing();
    changed_ = {};
}

async::Task<void> NumberSettingsViewModel::BuildRowsAsync()
{
    // Keeps the page alive while the record is read.
    auto self = shared_from_this();
    record_ =
        co_await records_->GetRecordAsync(models::kRecordFKindPair, async::CancellationToken());
    // Taken only after the wait, since the assignment above replaces the record this points into.
    // Null leaves both values empty, but the rows are still there.
    const auto* pair = Pair();
    std::vector<Row> rows;
    rows.push_back(MakeRow(kFirstRow, "RecentChannelsCountTitle",
                           pair ? std::to_string(pair->First) : std::string(), editFirstCommand_,
                           "settings-recents"));
    rows.push_back(MakeRow(kSecondRow, "RecentItemsCountTitle",
                           pair ? std::to_string(pair->Second) : std::string(), editSecondCommand_,
                           "settings-recents"));
    Rows().ReplaceWith(std::move(rows));
}

async::Task<void> NumberSettingsViewModel::EditFirstAsync()
{
    co_await EditAsync(Number::First);
}

async::Task<void> NumberSettingsViewModel::EditSecondAsync()
{
    co_await EditAsync(Number::Second);
}

async::Task<void> NumberSettingsViewModel::EditAsync(Number number)
{
    auto* pair = Pair();
    if (!pair)
        co_return;
    auto self = shared_from_this();
    const bool first = number == Number::First;
    mvvm::PromptConfig prompt;
    prompt.Title = Text(first ? "RecentChannelsCountTitle" : "RecentItemsCountTitle");
    prompt.Message = Text("RecentCountPromptMessage");
    prompt.Input = mvvm::InputType::Number;
    prompt.Text = std::to_string(first ? pair->First : pair->Second);
    const auto answer = co_await dialogs_->PromptAsync(std::move(prompt));
    const auto value = ParseNumber(answer.Text);
    // Fetched again because a change may have rebuilt the rows while the prompt was open,
    // replacing record_ and making the earlier pointer invalid.
    pair = Pair();
    // The numbers are counts: a negative one is refused like any other non-number.
    if (!answer.Ok || !value || *value < 0 || !pair)
        co_return;
    (first ? pair->First : pair->Second) = *value;
    // A copy is saved, so record_ stays in place for the page; the build that follows reads the
    // stored record back.
    std::vector<models::ServiceRecordF> records{*record_};
    co_await records_->SaveRecordsAsync(std::move(records), async::CancellationToken());
    co_await BuildRowsAsync();
}

models::IntegerPair* NumberSettingsViewModel::Pair()
{
    // Null when no record is loaded or its value holds another type. The pointer leads into
    // record_, so it must not be kept across a wait.
    return record_ ? std::get_if<models::IntegerPair>(&record_->Value) : nullptr;
}

} // namespace tavlo::viewmodels
