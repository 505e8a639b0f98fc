/*
 * Gives the tests two small bindable objects, one of which can hold the other. Their setters pass
 * the field, the new value and the property's name to SetProperty, and the same names are entered
 * in a registry that extends NotifyObject's, so a lookup by name leads to the typed getters and
 * setters. A Household reaches its Person and its command through shared pointers, which gives
 * tests a nested object to watch and replace.
 */
#pragma once

// Small notifying classes shared by the tests of this folder.

#include "platform/async/MainThread.h"
#include "platform/mvvm/AsyncCommand.h"
#include "platform/mvvm/NotifyObject.h"
#include "testing/Waiting.h"

#include <memory>
#include <string>

namespace tavlo::mvvm::testing {

using tavlo::testing::RunMainUntilIdle;

class Person : public NotifyObject {
public:
    const std::string& Name() const { return name_; }
    // Passes on SetProperty's result, which the other setters here drop.
    bool SetName(std::string value) { return SetProperty(name_, std::move(value), "Name"); }
    int Age() const { return age_; }
    void SetAge(int value) { SetProperty(age_, value, "Age"); }
    // Read-only from bindings.
    std::string Initials() const { return name_.empty() ? std::string() : name_.substr(0, 1); }

    const PropertyRegistry& Properties() const override
    {
        // Built on the first call and then shared by every Person: it holds member pointers, not
        // values, so nothing in it belongs to one instance.
        static const auto registry = PropertyRegistry::Extending(NotifyObject::Properties())
                                         .Add("Name", &Person::Name, &Person::SetName)
                                         .Add("Age", &Person::Age, &Person::SetAge)
                                         .Add("Initials", &Person::Initials);
        return registry;
    }

private:
    std::string name_;
    int age_ = 0;
};

class Household : public NotifyObject {
public:
    const std::shared_ptr<Person>& Owner() const { return owner_; }
    void SetOwner(std::shared_ptr<Person> value) { SetProperty(owner_, std::move(value), "Owner"); }
    const std::shared_ptr<ICommand>& SaveCommand() const { return saveCommand_; }
    void SetSaveCommand(std::shared_ptr<ICommand> value)
    {
        SetProperty(saveCommand_, std::move(value), "SaveCommand");
    }
    const std::string& Title() const { return title_; }
    void SetTitle(std::string value) { SetProperty(title_, std::move(value), "Title"); }

    const PropertyRegistry& Properties() const override
    {
        // SaveCommand is entered with its getter alone. Replacing the command takes a call to
        // SetSaveCommand, which reports it under this same name.
        static const auto registry = PropertyRegistry::Extending(NotifyObject::Properties())
                                         .Add("Owner", &Household::Owner, &Household::SetOwner)
                                         .Add("SaveCommand", &Household::SaveCommand)
                                         .Add("Title", &Household::Title, &Household::SetTitle);
        return registry;
    }

private:
    std::shared_ptr<Person> owner_;
    std::shared_ptr<ICommand> saveCommand_;
    std::string title_;
};

} // namespace tavlo::mvvm::testing
