/*
 * Checks the step between typed converters and the untyped interface that carries values as
 * std::any. The small converters below override the protected typed methods, while the tests call
 * ConvertAny and ConvertBackAny, which unpack the value, call the override and pack its answer
 * again. Covered are missing values, a wrong source type, colours, and conversion back with and
 * without an override.
 */
#include "platform/mvvm/ValueConverter.h"

#include <gtest/gtest.h>

namespace tavlo::mvvm {
namespace {

// "absent" for no count, otherwise the count with its unit.
class CountTextConverter : public ValueConverter<std::optional<int>, std::string> {
protected:
    std::string Convert(const std::optional<int>& value, const std::any& parameter,
                        const std::string&) const override
    {
        if (!value)
            return "absent";
        // The pointer form of any_cast gives null for an empty parameter or one of another type
        // instead of throwing, so a missing unit merely drops the suffix. With 5 and "items" the
        // result is "5 items"; with 3 and no parameter it is "3".
        const auto* unit = std::any_cast<std::string>(&parameter);
        return std::to_string(*value) + (unit ? " " + *unit : std::string());
    }
};

class FlagColorConverter : public ColorValueConverter<bool> {
protected:
    Color Convert(const bool& value, const std::any&, const std::string&) const override
    {
        return value ? Color::FromRgb(0.97, 0.58, 0.12) : Color::FromRgba8(0, 0, 0, 0);
    }
};

class TwiceConverter : public ValueConverter<int, int> {
protected:
    int Convert(const int& value, const std::any&, const std::string&) const override
    {
        return value * 2;
    }
    std::optional<int> ConvertBack(const int& value, const std::any&,
                                   const std::string&) const override
    {
        // An odd number is not the double of any int, so there is nothing to give back: 8 becomes
        // 4, but 7 has no answer.
        if (value % 2 != 0)
            return std::nullopt;
        return value / 2;
    }
};

struct CountCase {
    std::any value;
    std::any parameter;
    std::string expected;
};

class TypedConverterTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(TypedConverterTest, ConvertsOptionalSources)
{
    const CountTextConverter converter;
    const IValueConverter& erased = converter;
    const auto result =
        erased.ConvertAny(GetParam().value, typeid(std::string), GetParam().parameter, "");
    EXPECT_EQ(std::any_cast<std::string>(result), GetParam().expected);
}

// The first two cases differ in form: one std::any is empty, the other holds an empty optional.
// Both must reach the converter as no count.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedConverterTest,
    ::testing::Values(CountCase{std::any(), std::any(), "absent"},
                      CountCase{std::any(std::optional<int>()), std::any(), "absent"},
                      CountCase{std::any(std::optional<int>(3)), std::any(), "3"},
                      // A plain int reaches an optional-int converter too.
                      CountCase{std::any(5), std::any(std::string("items")), "5 items"}));

TEST(ValueConverterTest, WrongSourceTypeIsAConversionError)
{
    const CountTextConverter converter;
    // The text "5" must not be parsed, nor taken for a missing count: a source of the wrong type
    // has to throw.
    EXPECT_THROW(converter.ConvertAny(std::any(std::string("5")), typeid(std::string), {}, ""),
                 ConversionError);
}

TEST(ValueConverterTest, ColourConverterGivesNeutralColours)
{
    const FlagColorConverter converter;
    const auto on =
        std::any_cast<Color>(converter.ConvertAny(std::any(true), typeid(Color), {}, ""));
    const auto off =
        std::any_cast<Color>(converter.ConvertAny(std::any(false), typeid(Color), {}, ""));
    EXPECT_EQ(on, Color::FromRgb(0.97, 0.58, 0.12));
    EXPECT_EQ(off.Alpha, 0.0);
    // 51/255 is exactly one fifth, so the division rounds to the same double as the literal 0.2
    // and an exact comparison holds.
    EXPECT_EQ(Color::FromRgba8(255, 0, 51).Blue, 0.2);
}

TEST(ValueConverterTest, ConvertBackIsNothingUnlessOverridden)
{
    const CountTextConverter oneWay;
    // CountTextConverter does not override ConvertBack, so this is the base class's answer.
    EXPECT_FALSE(
        oneWay.ConvertBackAny(std::any(std::string("3")), typeid(std::optional<int>), {}, "")
            .has_value());
    const TwiceConverter twoWay;
    EXPECT_EQ(std::any_cast<int>(twoWay.ConvertBackAny(std::any(8), typeid(int), {}, "")), 4);
    // The override's nullopt must come out as an empty std::any, not as one that holds an empty
    // optional.
    EXPECT_FALSE(twoWay.ConvertBackAny(std::any(7), typeid(int), {}, "").has_value());
}

} // namespace
} // namespace tavlo::mvvm
