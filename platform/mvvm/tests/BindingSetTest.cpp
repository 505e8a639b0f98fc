/*
 * Checks how a BindingSet links view model properties and commands to plain targets. The fixture
 * supplies a household, a person and a text field that records each text it is given, so a test
 * compares the whole history and catches missing as well as repeated updates. Values flow from
 * property to setter, optionally through a converter, and in two-way bindings also from the
 * field's event back to the property. The last tests look at the PropertyRegistry, which finds
 * properties by name.
 */
#include "TestViewModels.h"

#include "platform/base/RecordingLoggerFactory.h"
#include "platform/mvvm/BindingSet.h"
#include "platform/mvvm/Command.h"

#include <gtest/gtest.h>

namespace tavlo::mvvm {
namespace {

using testing::Household;
using testing::Person;

// A plain target: a text field with a setter and a change event of its own.
struct TextField {
    std::vector<std::string> shown;
    base::Event<const std::string&> TextChanged;
    void SetText(const std::string& text) { shown.push_back(text); }
    // Imitates user input: the text is recorded and then announced. SetText does not raise the
    // event, so a value written by a binding cannot echo back to the model.
    void Type(const std::string& text)
    {
        shown.push_back(text);
        TextChanged.Raise(text);
    }
};

struct Button {
    base::Event<> Tapped;
    std::vector<bool> enabled;
};

// Converts to upper case and back to lower case. A suffix passed as the parameter is added on the
// way out but not removed on the way back.
class UpperConverter : public ValueConverter<std::string, std::string> {
protected:
    std::string Convert(const std::string& value, const std::any& parameter,
                        const std::string&) const override
    {
        std::string result = value;
        // The cast to unsigned char is required: toupper has undefined behaviour for negative
        // values other than EOF, which a plain char can hold.
        for (auto& c : result)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // The pointer form of any_cast gives null for an empty or differently typed parameter, so
        // the suffix is simply left out then.
        if (const auto* suffix = std::any_cast<std::string>(&parameter))
            result += *suffix;
        return result;
    }
    std::optional<std::string> ConvertBack(const std::string& value, const std::any&,
                                           const std::string&) const override
    {
        std::string result = value;
        for (auto& c : result)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return result;
    }
};

class BindingSetTest : public ::testing::Test {
protected:
    // The setter refers to the field, so the field must outlive the bindings. As a fixture member
    // it outlives the sets that are local to a test.
    std::function<void(const std::string&)> SetterOf(TextField& field)
    {
        return [&field](const std::string& text) { field.SetText(text); };
    }

    std::shared_ptr<Household> household = std::make_shared<Household>();
    std::shared_ptr<Person> ada = std::make_shared<Person>();
    TextField field;
};

TEST_F(BindingSetTest, OneStepFollowsChangesUntilCleared)
{
    household->SetTitle("Home");
    BindingSet set(household);
    set.Bind<std::string>(SetterOf(field), "Title");
    household->SetTitle("Cottage");
    // An equal value adds no entry to the history, and neither does the change of Owner that
    // follows, because the binding follows Title.
    household->SetTitle("Cottage");
    household->SetOwner(ada);
    set.Clear();
    household->SetTitle("Barn");
    EXPECT_EQ(field.shown, (std::vector<std::string>{"Home", "Cottage"}));
}

TEST_F(BindingSetTest, DestroyingTheSetStopsItsBindings)
{
    {
        BindingSet set(household);
        set.Bind<std::string>(SetterOf(field), "Title");
    }
    household->SetTitle("Barn");
    EXPECT_EQ(field.shown, std::vector<std::string>{""});
    // The household outlives the set, so a subscription left behind would still be counted here.
    EXPECT_EQ(household->PropertyChanged().SubscriberCount(), 0u);
}

TEST_F(BindingSetTest, TwoStepsFollowBothTheObjectAndItsProperty)
{
    ada->SetName("Ada");
    BindingSet set(household);
    set.Bind<std::string>(SetterOf(field), "Owner.Name");
    // The binding starts without an owner and shows an empty text. Setting the owner shows "Ada"
    // at once, and the rename shows "Ada L."; the binding therefore has to move its inner
    // subscription whenever Owner changes.
    household->SetOwner(ada);
    ada->SetName("Ada L.");
    auto grace = std::make_shared<Person>();
    grace->SetName("Grace");
    household->SetOwner(grace);
    // The replaced object no longer reaches the target.
    ada->SetName("ignored");
    grace->SetName("Grace H.");
    // Losing the owner resets the target to an empty text instead of leaving "Grace H." on show.
    household->SetOwner(nullptr);
    EXPECT_EQ(field.shown,
              (std::vector<std::string>{"", "Ada", "Ada L.", "Grace", "Grace H.", ""}));
}

TEST_F(BindingSetTest, ConverterAndItsParameterShapeTheValue)
{
    household->SetTitle("home");
    BindingSet set(household);
    set.Bind<std::string>(SetterOf(field), "Title",
                          BindingOptions{std::make_shared<UpperConverter>(), std::string("!"), ""});
    household->SetTitle("barn");
    EXPECT_EQ(field.shown, (std::vector<std::string>{"HOME!", "BARN!"}));
}

TEST_F(BindingSetTest, TwoWayWritesTheTargetsChangesBack)
{
    household->SetOwner(ada);
    BindingSet set(household);
    set.BindTwoWay<std::string>(SetterOf(field), field.TextChanged, "Owner.Name");
    // The typed text travels from the event through the path to the current owner's Name.
    field.Type("Typed");
    EXPECT_EQ(ada->Name(), "Typed");
    ada->SetName("From model");
    EXPECT_EQ(field.shown.back(), "From model");
    set.Clear();
    field.Type("after clear");
    EXPECT_EQ(ada->Name(), "From model");
}

TEST_F(BindingSetTest, TwoWayThroughAConverterConvertsBack)
{
    BindingSet set(household);
    set.BindTwoWay<std::string>(SetterOf(field), field.TextChanged, "Title",
                                BindingOptions{std::make_shared<UpperConverter>(), {}, ""});
    // Binding shows the empty title first, and Type records "LOUD". ConvertBack stores "loud",
    // whose change notification is converted to "LOUD" and shown again, giving three entries.
    field.Type("LOUD");
    EXPECT_EQ(household->Title(), "loud");
    // The model's change came back converted, once.
    EXPECT_EQ(field.shown, (std::vector<std::string>{"", "LOUD", "LOUD"}));
}

TEST_F(BindingSetTest, TwoWayIntoAGoneObjectChangesNothing)
{
    BindingSet set(household);
    set.BindTwoWay<std::string>(SetterOf(field), field.TextChanged, "Owner.Name");
    // There is no owner to receive the name, so the write is dropped without an exception and no
    // owner is created.
    field.Type("nobody");
    EXPECT_EQ(household->Owner(), nullptr);
}

TEST_F(BindingSetTest, WrongValueTypeIsLoggedAndSkipped)
{
    base::RecordingLoggerFactory logs;
    // The fallback factory is global, so the previous one is put back before `logs` goes out of
    // scope. The deleter does nothing because `logs` lives on the stack.
    auto previous = base::FallbackLoggerFactory();
    base::SetFallbackLoggerFactory(
        std::shared_ptr<base::ILoggerFactory>(&logs, [](base::ILoggerFactory*) {}));
    std::vector<int> shown;
    {
        BindingSet set(household);
        // Title holds a string while the target takes an int. The path itself is valid, so the
        // mismatch shows up when the value is delivered: Bind does not throw, and the log names
        // the property.
        set.Bind<int>([&](const int& value) { shown.push_back(value); }, "Title");
    }
    base::SetFallbackLoggerFactory(previous);
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(logs.Contains("Title"));
}

// One path that must be refused; `name` becomes part of the test's name, so it has to be unique
// and free of spaces and dots.
struct BadPathCase {
    const char* name;
    std::string path;
    bool twoWay;
};

class BindingSetPathErrorTest : public BindingSetTest,
                                public ::testing::WithParamInterface<BadPathCase> {};

TEST_P(BindingSetPathErrorTest, IsRefusedNamingThePath)
{
    // With an owner present, a refused "Owner." path cannot be put down to a missing object.
    household->SetOwner(ada);
    BindingSet set(household);
    try {
        if (GetParam().twoWay)
            set.BindTwoWay<std::string>(SetterOf(field), field.TextChanged, GetParam().path);
        else
            set.Bind<std::string>(SetterOf(field), GetParam().path);
        FAIL() << "expected BindingError";
    } catch (const BindingError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().path), std::string::npos);
    }
    // A refused binding must leave nothing behind in the set.
    EXPECT_EQ(set.Count(), 0u);
}

// The cases cover unknown names at either step, a step into a plain string, an empty step and a
// third step. "Owner.Initials" can be read but has no setter, so it is tried as a two-way binding.
INSTANTIATE_TEST_SUITE_P(Cases, BindingSetPathErrorTest,
                         ::testing::Values(BadPathCase{"Unknown", "Colour", false},
                                           BadPathCase{"UnknownSecondStep", "Owner.Colour", false},
                                           BadPathCase{"NotAnObject", "Title.Length", false},
                                           BadPathCase{"EmptyStep", "Owner..Name", false},
                                           BadPathCase{"ThreeSteps", "Owner.Name.Size", false},
                                           BadPathCase{"ReadOnlyTwoWay", "Owner.Initials", true}),
                         [](const ::testing::TestParamInfo<BadPathCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(BindingSetTest, CommandFollowsItsPropertyAndCanExecute)
{
    Button button;
    bool allowed = false;
    std::vector<std::string> runs;
    // The predicate reads `allowed` by reference, so changing the flag alone notifies nobody;
    // RaiseCanExecuteChanged below makes the binding ask again.
    auto save = std::make_shared<Command<std::string>>(
        [&](std::string value) { runs.push_back(value); }, [&](std::string) { return allowed; });
    BindingSet set(household);
    set.BindCommand(button.Tapped, "SaveCommand",
                    CommandBindingOptions{std::string("draft"), [&](bool enabled) {
                                              button.enabled.push_back(enabled);
                                          }});
    // No command is set yet, so this tap does nothing and the button is reported disabled. The
    // command then arrives but refuses, giving a second false. After the flag changes and is
    // announced, the report is true and the next tap runs "draft"; the tap after Clear is ignored.
    button.Tapped.Raise();
    household->SetSaveCommand(save);
    button.Tapped.Raise();
    allowed = true;
    save->RaiseCanExecuteChanged();
    button.Tapped.Raise();
    set.Clear();
    button.Tapped.Raise();
    EXPECT_EQ(runs, std::vector<std::string>{"draft"});
    EXPECT_EQ(button.enabled, (std::vector<bool>{false, false, true}));
}

TEST_F(BindingSetTest, CommandPathMustNameACommand)
{
    Button button;
    BindingSet set(household);
    // Title exists but holds a string, and Missing does not exist; both are refused when binding,
    // not at the first tap.
    EXPECT_THROW(set.BindCommand(button.Tapped, "Title"), BindingError);
    EXPECT_THROW(set.BindCommand(button.Tapped, "Missing"), BindingError);
    EXPECT_EQ(set.Count(), 0u);
}

TEST_F(BindingSetTest, ACommandObjectCanBeBoundDirectly)
{
    Button button;
    int runs = 0;
    auto command = std::make_shared<Command<>>([&] { ++runs; });
    BindingSet set(household);
    // No property path is involved here, so the binding keeps to this one command.
    set.BindCommand(button.Tapped, command);
    button.Tapped.Raise();
    button.Tapped.Raise();
    EXPECT_EQ(runs, 2);
}

TEST(PropertyRegistryTest, FindsOwnThenBaseAndRejectsWrongTypes)
{
    Person person;
    const auto& registry = person.Properties();
    ASSERT_NE(registry.Find("Name"), nullptr);
    EXPECT_EQ(registry.Find("Missing"), nullptr);
    EXPECT_EQ(registry.Find("Age")->ValueType, std::type_index(typeid(int)));
    EXPECT_FALSE(static_cast<bool>(registry.Find("Initials")->Set));
    registry.Find("Age")->Set(person, std::any(7));
    EXPECT_EQ(person.Age(), 7);
    // Values are not converted: the text "7" is rejected for an int property although it would
    // parse.
    EXPECT_THROW(registry.Find("Age")->Set(person, std::any(std::string("7"))),
                 std::invalid_argument);
    // The order counts: the names are not sorted, as "Age" would then come first.
    EXPECT_EQ(registry.Names(), (std::vector<std::string>{"Name", "Age", "Initials"}));
}

TEST(PropertyRegistryTest, RegisteringANameTwiceIsAnError)
{
    auto registry = PropertyRegistry();
    registry.Add("Age", &Person::Age);
    // Even an identical second registration is refused, so a name cannot be silently replaced.
    EXPECT_THROW(registry.Add("Age", &Person::Age), std::logic_error);
}

} // namespace
} // namespace tavlo::mvvm
