#pragma once

#include "core/app/texts/TextService.h"
#include "core/models/ProgrammeModel.h"
#include "core/viewmodels/items/ModelEntry.h"
#include "platform/mvvm/ValueConverter.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tavlo::viewmodels {

// Texts for the lists, looked up in the user's language at every conversion.

// "<count> <unit>": the singular unit for 1 or less, the plural one above.
inline constexpr const char* kCountFormat = "{0} {1}";
// "<start> - <stop>" in local hours and minutes.
inline constexpr const char* kTimeRangeFormat = "{0:02}:{1:02} - {2:02}:{3:02}";
// The text key of a status is the prefix and the status's name; the texts are complete sentences
// of their own, so nothing follows them.
inline constexpr const char* kStatusKeyPrefix = "PlaylistState";
inline constexpr const char* kStatusSuffix = "";

class TextConverterBase {
public:
    explicit TextConverterBase(std::shared_ptr<const app::TextService> texts);

protected:
    std::string Text(const std::string& key) const;
    std::string CountText(std::int32_t count) const;

private:
    std::shared_ptr<const app::TextService> texts_;
};

// The count with its unit; without a count the no-count text alone.
class CountTextConverter : public mvvm::ValueConverter<std::optional<std::int32_t>, std::string>,
                           private TextConverterBase {
public:
    using TextConverterBase::TextConverterBase;

protected:
    std::string Convert(const std::optional<std::int32_t>& count, const std::any&,
                        const std::string&) const override;
};

// A ready entry shows its count (Number1); any other shows its status text. An absent entry or
// one without a record shows nothing.
class ModelEntryTextConverter
    : public mvvm::ValueConverter<std::shared_ptr<ModelEntry>, std::string>,
      private TextConverterBase {
public:
    using TextConverterBase::TextConverterBase;
    // The name of a playlist state ("Ready", "Updating", ...), its number when it has none.
    static std::string StatusName(std::int32_t status);

protected:
    std::string Convert(const std::shared_ptr<ModelEntry>& entry, const std::any&,
                        const std::string&) const override;
};

// A programme's start and stop in local time; nothing without a programme.
class ProgrammeTimeRangeConverter
    : public mvvm::ValueConverter<std::shared_ptr<models::ProgrammeModel>,
                                  std::optional<std::string>> {
protected:
    std::optional<std::string> Convert(const std::shared_ptr<models::ProgrammeModel>& programme,
                                       const std::any&, const std::string&) const override;
};

} // namespace tavlo::viewmodels
