/*
 * Builds the texts shown for counts, model entries and programme times. The two converters that
 * need words inherit the lookup and the count formatting from a common base, while the time range
 * uses numbers only. A model entry is first judged by its status, and only status 0 goes on to the
 * count.
 */
#include "core/viewmodels/converters/TextConverters.h"

#include "core/app/CoreHelpers.h"
#include "core/models/StatusRecordFields.h"

#include <fmt/format.h>

#include <stdexcept>

namespace tavlo::viewmodels {

TextConverterBase::TextConverterBase(std::shared_ptr<const app::TextService> texts)
    : texts_(std::move(texts))
{
    if (!texts_)
        throw std::invalid_argument("a text converter needs the text service");
}

std::string TextConverterBase::Text(const std::string& key) const
{
    return texts_->GetText(std::nullopt, std::nullopt, key);
}

std::string TextConverterBase::CountText(std::int32_t count) const
{
    // Zero and negative counts take the singular unit too, unlike a plural rule that singles out
    // exactly 1.
    const auto unit = Text(count > 1 ? "PluralUnitText" : "SingularUnitText");
    return fmt::format(fmt::runtime(kCountFormat), count, unit);
}

std::string CountTextConverter::Convert(const std::optional<std::int32_t>& count, const std::any&,
                                        const std::string&) const
{
    // Only an absent count gets this text; a count of 0 goes on and is shown with its unit.
    if (!count)
        return Text("NoCountText");
    return CountText(*count);
}

std::string ModelEntryTextConverter::StatusName(std::int32_t status)
{
    switch (status) {
    case 0:
        return "Ready";
    case 1:
        return "Failed";
    case 2:
        return "Downloaded";
    case 5:
        return "Updating";
    case 6:
        return "Storing";
    default:
        // A status without a name, such as 3, yields "3", which then becomes part of the text key.
        return std::to_string(status);
    }
}

std::string ModelEntryTextConverter::Convert(const std::shared_ptr<ModelEntry>& entry,
                                             const std::any&, const std::string&) const
{
    if (!entry || !entry->Model)
        return std::string();
    const auto status = models::Status(*entry->Model);
    if (status != 0) {
        // Status 5 gives "Updating", which is normalised before the prefix is put in front.
        const auto key = kStatusKeyPrefix + app::CoreHelpers::NormalizeKeyText(StatusName(status));
        return Text(key) + kStatusSuffix;
    }
    return CountText(entry->Number1);
}

std::optional<std::string>
ProgrammeTimeRangeConverter::Convert(const std::shared_ptr<models::ProgrammeModel>& programme,
                                     const std::any&, const std::string&) const
{
    if (!programme)
        return std::nullopt;
    const auto start = programme->Start.ToLocalTime();
    const auto stop = programme->Stop.ToLocalTime();
    // Hours and minutes are padded to two digits, as in "09:05 - 10:30". No date is shown, so a
    // programme past midnight reads like "23:30 - 00:15".
    return fmt::format(fmt::runtime(kTimeRangeFormat), start.Hour(), start.Minute(), stop.Hour(),
                       stop.Minute());
}

} // namespace tavlo::viewmodels
