#pragma once

#include "core/models/PlaylistRecordFields.h"
#include "platform/mvvm/NotifyObject.h"

#include <memory>
#include <optional>
#include <string>

namespace tavlo::viewmodels {

// Holds the playlist record a form edits. It raises nothing itself (the form announces a new
// record as its "Form" property); its properties let the screen bind the record's texts:
// its name, user name, address and password. Main thread only.
class FormHolder : public mvvm::NotifyObject {
public:
    std::shared_ptr<models::PlaylistRecord> Value;

    std::optional<std::string> Name() const { return Get(models::PlaylistField::Name); }
    void SetName(std::optional<std::string> value) { Put(models::PlaylistField::Name, value); }
    std::optional<std::string> UserName() const { return Get(models::PlaylistField::UserName); }
    void SetUserName(std::optional<std::string> value)
    {
        Put(models::PlaylistField::UserName, value);
    }
    std::optional<std::string> Address() const { return Get(models::PlaylistField::Address); }
    void SetAddress(std::optional<std::string> value)
    {
        Put(models::PlaylistField::Address, value);
    }
    std::optional<std::string> Password() const { return Get(models::PlaylistField::Password); }
    void SetPassword(std::optional<std::string> value)
    {
        Put(models::PlaylistField::Password, value);
    }

    const mvvm::PropertyRegistry& Properties() const override;

private:
    using Member = std::optional<std::string> models::PlaylistRecord::*;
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
