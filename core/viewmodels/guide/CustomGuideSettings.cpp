/*
 * Checks a guide address, stores the guide and numbers new ones. A successful check records the
 * chosen interval under the address, and adding looks it up there, so the check has to come first
 * for the choice to take effect. The mutex guards that map, which both coroutines use.
 */
#include "core/viewmodels/guide/CustomGuideSettings.h"

#include "core/app/guide/GuideCatalog.h"
#include "core/app/guide/GuideImporter.h"
#include "core/app/guide/GuideRefresher.h"
#include "core/viewmodels/screens/SettingsCustomEpgViewModel.h"
#include "platform/base/Redaction.h"

#include <charconv>
#include <string_view>

namespace tavlo::viewmodels {

CustomGuideSettings::CustomGuideSettings(std::shared_ptr<app::GuideCatalog> catalog,
                                         std::shared_ptr<app::GuideImporter> importer,
                                         std::shared_ptr<app::GuideRefresher> refresher,
                                         std::shared_ptr<base::ILoggerFactory> loggers)
    : catalog_(std::move(catalog)), importer_(std::move(importer)),
      refresher_(std::move(refresher)), logger_(loggers->CreateLogger("CustomGuideSettings"))
{}

async::Task<models::OperationResult<bool>>
CustomGuideSettings::CheckGuideAsync(std::string address, ingest::RefreshInterval interval,
                                     GuideFileType fileType, std::optional<bool> flag,
                                     async::CancellationToken token)
{
    (void)fileType;
    (void)flag;
    // The local copy keeps the importer alive while the coroutine is suspended. This object must
    // outlive the task as well, since its map is used after the wait.
    auto importer = importer_;
    models::OperationResult<bool> result;
    try {
        const auto count = co_await importer->CheckAsync(address, token);
        // An empty guide counts as a failed check, so no interval is remembered for it.
        if (count == 0) {
            result.Error = models::ServiceError{"", "The guide holds no programmes."};
            co_return result;
        }
        // Locked only after the wait, so the mutex is never held across a suspension.
        std::lock_guard lock(mutex_);
        // The key is the exact address text; checking the same address again replaces its
        // interval.
        checkedIntervals_[address] = interval;
        result.Data = true;
    } catch (const app::GuideImportError& error) {
        result.Error = models::ServiceError{"", base::RedactText(error.what())};
    }
    co_return result;
}

async::Task<std::string> CustomGuideSettings::AddGuideAsync(std::string key, std::string address,
                                                            std::string name,
                                                            async::CancellationToken token)
{
    app::GuideSource guide;
    guide.Key = std::move(key);
    guide.Name = std::move(name);
    guide.Address = std::move(address);
    {
        // The inner block releases the lock before the catalog call and the wait below.
        std::lock_guard lock(mutex_);
        auto checked = checkedIntervals_.find(guide.Address);
        // For an address that was not checked, the guide keeps the default interval of
        // GuideSource.
        if (checked != checkedIntervals_.end())
            guide.Interval = checked->second;
    }
    // Stored before the import starts, so an import failure cannot undo it.
    catalog_->AddCustomGuide(guide);
    auto refresher = refresher_;
    const auto description = guide.Name + " (" + guide.Key + ")";
    try {
        co_await refresher->RefreshAsync(guide, token);
    } catch (const app::GuideImportError& error) {
        logger_->Error("The first import of guide {} failed: {}", guide.Name,
                       base::RedactText(error.what()));
    }
    // Returned after a failed import too, in the form "name (key)".
    co_return description;
}

std::int32_t CustomGuideSettings::GetNumber()
{
    // Only keys with the form's own prefix take part in the numbering.
    constexpr std::string_view prefix = SettingsCustomEpgViewModel::kGuideKeyPrefix;
    std::int32_t highest = 0;
    for (const auto& guide : catalog_->CustomGuides()) {
        if (!guide.Key.starts_with(prefix))
            continue;
        std::int32_t number = 0;
        const char* first = guide.Key.data() + prefix.size();
        const char* last = guide.Key.data() + guide.Key.size();
        // The whole rest of the key must be digits: "7b" stops early and is skipped. A number too
        // large for 32 bits leaves 0 behind and does not count.
        if (std::from_chars(first, last, number).ptr == last)
            highest = std::max(highest, number);
    }
    // Suffixes 2 and 7 give 8, so gaps are not filled; without a numbered guide the result is 1.
    return highest + 1;
}

} // namespace tavlo::viewmodels
