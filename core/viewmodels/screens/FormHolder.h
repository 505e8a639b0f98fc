#pragma once

#include "core/models/ServiceRecords.h"
#include "platform/mvvm/NotifyObject.h"

#include <memory>
#include <optional>
#include <string>

namespace tavlo::viewmodels {

// Holds the playlist record a form edits. It raises nothing itself (the form announces a new
// record as its "Form" property); its properties let the screen bind the record's texts:
// Name (Text1), UserName (Text2), Address (Text3) and Password (Text6). Main thread only.
class FormHolder : public mvvm::NotifyObject {
public:
    std::shared_ptr<models::ServiceRecordK> Value;

    std::optional<std::string> Name() const { return Get(&models::ServiceRecordK::Text1); }
    void SetName(std::optional<std::string> value) { Put(&models::ServiceRecordK::Text1, value); }
    std::optional<std::string> UserName() const { return Get(&models::ServiceRecordK::Text2); }
    void SetUserName(std::optional<std::string> value)
    {
        Put(&models::ServiceRecordK::Text2, value);
    }
    std::optional<std::string> Address() const { return Get(&models::ServiceRecordK::Text3); }
    void SetAddress(std::optional<std::string> value)
    {
        Put(&models::ServiceRecordK::Text3, value);
    }
    std::optional<std::string> Password() const { return Get(&models::ServiceRecordK::Text6); }
    void SetPassword(std::optional<std::string> value)
    {
        Put(&models::ServiceRecordK::Text6, value);
    }

    const mvvm::PropertyRegistry& Properties() const override;

private:
    using Member = std::optional<std::string> models::ServiceRecordK::*;
    std::optional<std::string> Get(Member member) const
    {
        return Value ? (*Value).*member : std::nullopt;
    }
    void Put(Member member, std::optional<std::string> value)
    {
        if (Value)
            (*Value).*member = std::move(value);
    }
};

} // namespace tavlo::viewmodels
