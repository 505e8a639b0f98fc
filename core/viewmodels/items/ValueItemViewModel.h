#pragma once

#include "platform/mvvm/ICommand.h"
#include "platform/mvvm/NotifyObject.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tavlo::viewmodels {

// A row of a settings-style list: a fixed identifier, texts, a command and one switch value.
// Main thread only.
class ValueItemViewModel : public mvvm::NotifyObject {
public:
    explicit ValueItemViewModel(std::int32_t identifier) : identifier_(identifier) {}

    const std::string& Title() const { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }
    const std::string& Subtitle() const { return subtitle_; }
    void SetSubtitle(std::string subtitle) { subtitle_ = std::move(subtitle); }
    const std::shared_ptr<mvvm::ICommand>& Command() const { return command_; }
    void SetCommand(std::shared_ptr<mvvm::ICommand> command) { command_ = std::move(command); }
    const std::string& ImageName() const { return imageName_; }
    void SetImageName(std::string name) { imageName_ = std::move(name); }
    std::int32_t Identifier() const { return identifier_; }
    void SetIdentifier(std::int32_t identifier) { identifier_ = identifier; }
    bool Value() const { return value_; }
    void SetValue(bool value) { SetProperty(value_, value, "Value"); }

    const mvvm::PropertyRegistry& Properties() const override;

private:
    std::string title_;
    std::string subtitle_;
    std::shared_ptr<mvvm::ICommand> command_;
    std::string imageName_;
    std::int32_t identifier_;
    bool value_ = false;
};

// The same row as a type of its own, so a list can tell its second kind of row apart.
class AlternateValueItemViewModel : public ValueItemViewModel {
public:
    explicit AlternateValueItemViewModel(std::int32_t identifier) : ValueItemViewModel(identifier)
    {}
};

} // namespace tavlo::viewmodels
