/*
 * Builds the list of guide sources from two places: a JSON list in the preferences, and the
 * addresses of stored playlists from which a guide address can be derived. Derived guides are
 * worked out anew on each call and never saved. Import times sit under a preferences key per
 * source, apart from the list, and are joined in when sources are read. One mutex guards this
 * class's use of the preferences.
 */
#include "core/app/guide/GuideCatalog.h"

#include "core/app/guide/XtreamGuideAddress.h"
#include "core/app/playlists/PlaylistRepository.h"
#include "platform/base/Preferences.h"

#include <nlohmann/json.hpp>

namespace tavlo::app {

namespace {

std::vector<GuideSource> ReadGuides(const std::optional<std::string>& text)
{
    std::vector<GuideSource> guides;
    if (!text)
        return guides;
    // With exceptions off, malformed text gives a discarded value, which is no array and so reads
    // as an empty list.
    const auto list = nlohmann::json::parse(*text, nullptr, false);
    if (!list.is_array())
        return guides;
    for (const auto& item : list) {
        if (!item.is_object() || !item.contains("key") || !item.contains("address"))
            continue;
        // A damaged entry (a member of the wrong type) is passed over; the others stay.
        try {
            GuideSource guide;
            guide.Key = item.value("key", std::string());
            guide.Name = item.value("name", std::string());
            guide.Address = item.value("address", std::string());
            const auto interval = item.value("interval", 0);
            // A number without a refresh span is not cast; the guide then keeps the default
            // interval of GuideSource.
            if (ingest::RefreshSpan(interval))
                guide.Interval = static_cast<ingest::RefreshInterval>(interval);
            if (!guide.Key.empty() && !guide.Address.empty())
                guides.push_back(std::move(guide));
        } catch (const nlohmann::json::exception&) {
        }
    }
    return guides;
}

std::string WriteGuides(const std::vector<GuideSource>& guides)
{
    // LastRefresh is left out, as MarkRefreshed keeps it under a key of its own.
    auto list = nlohmann::json::array();
    for (const auto& guide : guides)
        list.push_back({{"key", guide.Key},
                        {"name", guide.Name},
                        {"address", guide.Address},
                        {"interval", static_cast<std::int32_t>(guide.Interval)}});
    return list.dump();
}

} // namespace

GuideCatalog::GuideCatalog(std::shared_ptr<base::Preferences> preferences,
                           std::shared_ptr<PlaylistRepository> playlists)
    : preferences_(std::move(preferences)), playlists_(std::move(playlists))
{}

std::vector<GuideSource> GuideCatalog::CustomGuides() const
{
    std::lock_guard lock(mutex_);
    auto guides = ReadGuides(preferences_->Get(kCustomGuidesKey));
    for (auto& guide : guides)
        guide.LastRefresh = LastRefreshOf(guide.Key);
    return guides;
}

void GuideCatalog::AddCustomGuide(GuideSource guide)
{
    // Held from read to write; otherwise two concurrent adds could start from the same list and
    // one would be lost.
    std::lock_guard lock(mutex_);
    auto guides = ReadGuides(preferences_->Get(kCustomGuidesKey));
    // A replaced guide moves to the end of the list.
    std::erase_if(guides, [&](const GuideSource& stored) { return stored.Key == guide.Key; });
    guides.push_back(std::move(guide));
    preferences_->Set(kCustomGuidesKey, WriteGuides(guides));
}

async::Task<std::vector<GuideSource>> GuideCatalog::GetSourcesAsync(async::CancellationToken token)
{
    // CustomGuides takes and releases the mutex itself. It is locked again only after the
    // co_await, because the coroutine may resume on another thread and a std::mutex must be
    // unlocked by the thread that locked it.
    auto sources = CustomGuides();
    auto playlists = co_await playlists_->GetPlaylistsAsync(token);
    std::lock_guard lock(mutex_);
    for (const auto& playlist : playlists) {
        if (!playlist.Id || !playlist.Text3)
            continue;
        auto address = XtreamGuideAddress::FromPlaylistAddress(*playlist.Text3);
        if (!address)
            continue;
        GuideSource guide;
        guide.Key = kXtreamKeyPrefix + playlist.Id->ToString();
        guide.Name = playlist.Text1.value_or(std::string());
        guide.Address = std::move(*address);
        guide.LastRefresh = LastRefreshOf(guide.Key);
        sources.push_back(std::move(guide));
    }
    co_return sources;
}

void GuideCatalog::MarkRefreshed(const std::string& key, base::DateTime time)
{
    std::lock_guard lock(mutex_);
    preferences_->Set(kLastRefreshPrefix + key, time.ToIsoString());
}

// The caller must hold mutex_; locking it here would deadlock, as it is not recursive.
std::optional<base::DateTime> GuideCatalog::LastRefreshOf(const std::string& key) const
{
    auto text = preferences_->Get(kLastRefreshPrefix + key);
    return text ? base::DateTime::ParseIso(*text) : std::nullopt;
}

} // namespace tavlo::app
