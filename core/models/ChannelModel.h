#pragma once

#include "core/models/IdentifiableModel.h"
#include "platform/base/DateTime.h"

#include <string>

namespace tavlo::models {

// A playlist item. Its identity is its key together with Text3.
class ChannelModel : public IdentifiableModel {
public:
    std::int32_t Integer1 = 0;
    std::optional<std::string> Text1;
    std::optional<std::string> Text2;
    std::optional<std::string> Text3;
    std::optional<std::string> Text4;
    std::optional<std::int32_t> OptionalInteger1;
    std::optional<std::int32_t> OptionalInteger2;
    std::optional<std::string> Text5;
    std::optional<std::string> Text6;
    std::optional<std::string> Text7;
    bool Flag = false;
    std::optional<bool> OptionalFlag;
    // When the stored row was last saved.
    std::optional<base::DateTime> UpdatedAt;
    // The record that owns the item.
    std::optional<base::Guid> OwnerKey;
    std::optional<std::string> Text8;
    std::optional<std::int32_t> OptionalInteger3;

    using IdentifiableModel::Equals;
    bool Equals(const ChannelModel* other) const;
    bool EqualsObject(const IdentifiableModel* other) const override;
    std::int32_t Hash() const override;
};

} // namespace tavlo::models
