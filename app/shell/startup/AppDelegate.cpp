/*
 * Turns application events into calls on services, found at that moment through a weak pointer to
 * the container, so this object does not keep the container alive. Addresses from the command line
 * and those passed to OpenAddress are both judged by PlaylistAddressOf. Imports, inbox checks and
 * token registration run as coroutines that are started and not waited for, so the return values
 * tell what was accepted, not how it ended. wasInBackground_ carries state from DidEnterBackground
 * to the next DidBecomeActive.
 */
#include "app/shell/startup/AppDelegate.h"

#include "app/shell/player/IPlayerService.h"
#include "app/shell/startup/IActivationListener.h"
#include "core/app/playlists/AppCoordinator.h"
#include "core/app/playlists/PlaylistTriggers.h"
#include "net/EncodingHelpers.h"
#include "net/PushRegistrationService.h"
#include "platform/async/FireAndForget.h"
#include "platform/async/MainThread.h"
#include "platform/base/AsciiText.h"
#include "platform/base/Logger.h"
#include "platform/base/PercentEncoding.h"

#include <nlohmann/json.hpp>

namespace tavlo::shell {

namespace {

constexpr std::string_view kScheme = "tavlo:";
constexpr std::string_view kPlaylistQuery = "playlist=";

bool IsWebAddress(std::string_view text)
{
    return base::StartsWithIgnoringAsciiCase(text, "http://") ||
           base::StartsWithIgnoringAsciiCase(text, "https://");
}

// Null when no logger factory is registered, so code here that logs directly checks the logger
// first.
std::shared_ptr<base::ILogger> LoggerOf(di::ServiceProvider& provider)
{
    auto loggers = provider.TryResolve<base::ILoggerFactory>();
    return loggers ? loggers->CreateLogger("AppDelegate") : nullptr;
}

} // namespace

AppDelegate::AppDelegate(std::shared_ptr<di::ServiceProvider> provider,
                         std::shared_ptr<device::NotificationCenter> notificationCenter,
                         std::vector<std::string> launchArguments)
    : provider_(provider), notificationCenter_(std::move(notificationCenter)),
      launchArguments_(std::move(launchArguments))
{}

// Tries a plain web address first, then the application's scheme: there the query form comes
// before the direct one. Surrounding space is dropped and the scheme may be in any case.
std::optional<std::string> AppDelegate::PlaylistAddressOf(std::string_view address)
{
    address = base::TrimAsciiSpace(address);
    if (IsWebAddress(address))
        return std::string(address);
    if (!base::StartsWithIgnoringAsciiCase(address, kScheme))
        return std::nullopt;
    std::string_view rest = address.substr(kScheme.size());
    if (rest.starts_with("//"))
        rest.remove_prefix(2);
    // Once the parameter is present it alone decides: a value that is no web address gives none,
    // and the direct form is not tried.
    if (const auto query = rest.find(kPlaylistQuery); query != std::string_view::npos) {
        auto value = rest.substr(query + kPlaylistQuery.size());
        // Cut at the `&` before decoding, so an encoded `%26` inside the value stays part of the
        // address instead of ending it. Without an `&`, find gives npos and the whole value is
        // kept.
        value = value.substr(0, value.find('&'));
        auto decoded = base::PercentDecode(value, base::BrokenEscape::KeepAsWritten);
        if (IsWebAddress(decoded))
            return decoded;
        return std::nullopt;
    }
    if (IsWebAddress(rest))
        return std::string(rest);
    return std::nullopt;
}

// Walks from the back, so the last matching argument wins. With three arguments it looks at index
// 2, then 1; with one or none the loop does not run.
std::optional<std::string> AppDelegate::LaunchAddressOf(const std::vector<std::string>& arguments)
{
    // The program path comes first and is never an address.
    for (std::size_t i = arguments.size(); i-- > 1;)
        if (auto address = PlaylistAddressOf(arguments[i]))
            return address;
    return std::nullopt;
}

void AppDelegate::DidBecomeActive()
{
    if (notificationCenter_)
        notificationCenter_->SetApplicationIconBadgeNumber(0);
    if (auto provider = provider_.lock()) {
        if (auto listener = provider->TryResolve<IActivationListener>())
            listener->OnActivated();
        if (auto player = provider->TryResolve<IPlayerService>())
            player->OnAppActivated();
    }
    if (!wasInBackground_)
        HandleLaunchArguments();
    // Cleared only after the launch check above has read it.
    wasInBackground_ = false;
}

void AppDelegate::DidEnterBackground()
{
    if (auto provider = provider_.lock())
        if (auto player = provider->TryResolve<IPlayerService>())
            player->OnAppBackgrounded();
    wasInBackground_ = true;
}

void AppDelegate::HandleLaunchArguments()
{
    if (launchArguments_.size() < 2)
        return;
    if (auto address = LaunchAddressOf(launchArguments_))
        OpenAddress(*address);
}

// True means the address names a playlist, even when the container is gone or no service takes it.
bool AppDelegate::OpenAddress(std::string_view address)
{
    const auto playlist = PlaylistAddressOf(address);
    if (!playlist)
        return false;
    auto provider = provider_.lock();
    if (!provider)
        return true;
    // The coordinator's import adds a playlist it does not know yet and reloads one it does;
    // the text inbox only reloads stored playlists, so it takes the address only where no
    // coordinator runs.
    if (auto coordinator = provider->TryResolve<app::AppCoordinator>()) {
        // The lambda captures nothing and takes its values as parameters: a coroutine keeps its
        // parameters in its own frame, while captures would end with the lambda, possibly before
        // the import does. The other coroutines here follow the same rule.
        auto import = [](std::shared_ptr<app::AppCoordinator> coordinator,
                         std::string address) -> async::Task<void> {
            co_await coordinator->ImportAsync(std::move(address), std::nullopt, {});
        };
        async::FireAndForget(import(std::move(coordinator), *playlist), LoggerOf(*provider));
        return true;
    }
    auto inbox = provider->TryResolve<app::PlaylistTextInbox>();
    if (!inbox)
        return true;
    inbox->Submit(*playlist);
    // Submit only hands the address over; the check started here makes the inbox act on it now.
    auto check = [](std::shared_ptr<app::PlaylistTextInbox> inbox) -> async::Task<void> {
        co_await inbox->CheckAsync({});
    };
    async::FireAndForget(check(inbox), LoggerOf(*provider));
    return true;
}

AppDelegate::FetchResult AppDelegate::DidReceiveRemoteNotification(const nlohmann::json& payload)
{
    auto provider = provider_.lock();
    auto logger = provider ? LoggerOf(*provider) : nullptr;
    // Together with the object check below, this lets at() run without throwing, whatever shape
    // the payload has.
    if (!payload.is_object() || !payload.contains(kPayloadKey)) {
        if (logger)
            logger->Warning("A remote notification came without the application's part");
        return FetchResult::NoData;
    }
    const auto& part = payload.at(kPayloadKey);
    if (!part.is_object()) {
        if (logger)
            logger->Warning("A remote notification's application part is not an object");
        return FetchResult::NoData;
    }
    auto inbox = provider ? provider->TryResolve<app::PlaylistPayloadInbox>() : nullptr;
    // An inbox exists only when the provider does, so the code below uses the provider without
    // asking again.
    if (!inbox)
        return FetchResult::NoData;
    // The inbox takes text, so the part is written back as JSON, indented by four spaces.
    inbox->Submit(part.dump(4));
    // Where the playlist road runs, the notice is read now rather than at the next job run.
    if (provider->TryResolve<app::AppCoordinator>()) {
        auto check = [](std::shared_ptr<app::PlaylistPayloadInbox> inbox) -> async::Task<void> {
            co_await inbox->CheckAsync({});
        };
        async::FireAndForget(check(inbox), logger);
    }
    // Says that the part was handed over; the check may still be running.
    return FetchResult::NewData;
}

void AppDelegate::DidRegisterForRemoteNotifications(const std::string& tokenBytes)
{
    auto provider = provider_.lock();
    auto push = provider ? provider->TryResolve<net::PushRegistrationService>() : nullptr;
    if (!push)
        return;
    auto logger = LoggerOf(*provider);
    auto registerToken = [](std::shared_ptr<net::PushRegistrationService> push, std::string token,
                            std::shared_ptr<base::ILogger> logger) -> async::Task<void> {
        std::exception_ptr failure;
        try {
            co_await push->RegisterDeviceAsync(std::move(token));
        } catch (...) {
            // Kept and logged after the handler, not rethrown, so the coroutine ends normally even
            // when the registration fails.
            failure = std::current_exception();
        }
        if (failure && logger)
            logger->Error(failure, "Registering for remote notifications failed");
    };
    // The string holds raw bytes, which may include zeros; Base64 makes plain text of them.
    async::FireAndForget(registerToken(push, net::EncodingHelpers::ToBase64(tokenBytes), logger),
                         logger);
}

} // namespace tavlo::shell
