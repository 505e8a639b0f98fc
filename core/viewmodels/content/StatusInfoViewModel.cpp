/*
 * Composes two titled texts that explain the current status. Each text joins a fixed lead with a
 * part whose key is made from the status name and a suffix, then turns line break markers into
 * real line breaks and trims the ends. Nothing is cached here: the status is read again whenever a
 * text is asked for.
 */
#include "core/viewmodels/content/StatusInfoViewModel.h"

#include "platform/mvvm/NavigationService.h"

#include <utility>

namespace tavlo::viewmodels {

namespace {

std::string WithLineBreaks(std::string text)
{
    const auto& marker = StatusInfoViewModel::kLineBreakMarker;
    // The marker is replaced by a single character, so searching on from at + 1 continues right
    // behind the new line break and does not skip a marker that follows directly.
    for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1))
        text.replace(at, marker.size(), "\n");
    return text;
}

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    // A blank text has to leave here, because substr throws when its start lies beyond the end.
    if (first == std::string::npos)
        return std::string();
    const auto last = text.find_last_not_of(" \t\r\n");
    // For "  ab " first is 2 and last is 3, so two characters are taken and "ab" remains.
    return text.substr(first, last - first + 1);
}

} // namespace

StatusInfoViewModel::StatusInfoViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                                         std::shared_ptr<mvvm::NavigationService> navigationService,
                                         std::shared_ptr<app::IStatusSource> readiness,
                                         std::shared_ptr<app::TextService> textService)
    : ViewModel(std::move(loggerFactory), std::move(navigationService)),
      readiness_(std::move(readiness)), texts_(std::move(textService))
{
    auto close = [this](async::CancellationToken) -> async::Task<void> {
        // The local pointer keeps the navigation service alive until the awaited close has
        // finished. The command's token is not passed on.
        auto navigation = Navigation();
        co_await navigation->CloseAsync(*this);
    };
    closeCommand_ = std::make_shared<mvvm::AsyncCommand<>>(std::move(close));
}

std::string StatusInfoViewModel::StatusName(std::int32_t status)
{
    static constexpr const char* kNames[] = {"NotReady", "Ready", "Busy", "Restricted"};
    // The status is used as an index, so the order of the names is tied to the status numbers. 0
    // to 3 have a name; -1 or 4, for example, give "Unknown".
    if (status < 0 || status >= static_cast<std::int32_t>(std::size(kNames)))
        return "Unknown";
    return kNames[status];
}

std::string StatusInfoViewModel::Text(const std::string& key) const
{
    return texts_->GetText(std::nullopt, std::nullopt, key);
}

std::string StatusInfoViewModel::Compose(const char* leadKey, const char* suffix) const
{
    auto text = WithLineBreaks(Text(leadKey));
    // Status 2 looks up the key "Busy" followed by the suffix, so both texts share one set of
    // names and differ only in lead and suffix.
    const auto statusText = Text(StatusName(readiness_->Status()) + suffix);
    if (!statusText.empty())
        text += "\n" + WithLineBreaks(statusText);
    // With an empty lead the joined text would start with the line break added above; trimming
    // removes it.
    return Trimmed(text);
}

std::string StatusInfoViewModel::FirstTitle() const
{
    return Text("StatusInfoFirstTitle");
}

std::string StatusInfoViewModel::SecondTitle() const
{
    return Text("StatusInfoSecondTitle");
}

std::string StatusInfoViewModel::FirstText() const
{
    return Compose("StatusInfoFirstText", kFirstSuffix);
}

std::string StatusInfoViewModel::SecondText() const
{
    return Compose("StatusInfoSecondText", kSecondSuffix);
}

const mvvm::PropertyRegistry& StatusInfoViewModel::Properties() const
{
    static const auto registry = mvvm::PropertyRegistry::Extending(ViewModel::Properties())
                                     .Add("FirstTitle", &StatusInfoViewModel::FirstTitle)
                                     .Add("SecondTitle", &StatusInfoViewModel::SecondTitle)
                                     .Add("FirstText", &StatusInfoViewModel::FirstText)
                                     .Add("SecondText", &StatusInfoViewModel::SecondText)
                                     .Add("HasSecondText", &StatusInfoViewModel::HasSecondText)
                                     .Add("CloseCommand", &StatusInfoViewModel::CloseCommand);
    return registry;
}

} // namespace tavlo::viewmodels
