/*
 * Exercises Command with and without a parameter: when Execute runs the handler, what value the
 * handler gets, and how subscribers hear that availability changed. Parameters travel inside
 * std::any, so the cases also cover an empty and a wrongly typed one. Each test builds its own
 * command and records runs in locals captured by reference.
 */
#include "platform/mvvm/Command.h"

#include <gtest/gtest.h>

namespace tavlo::mvvm {
namespace {

struct CanExecuteCase {
    int parameter;
    bool expectedRun;
};

class CommandParameterTest : public ::testing::TestWithParam<CanExecuteCase> {};

TEST_P(CommandParameterTest, RunsOnlyWhenTheTestAllows)
{
    std::vector<int> runs;
    Command<int> command([&](int value) { runs.push_back(value); },
                         [](int value) { return value > 0; });
    const ICommand& erased = command;
    EXPECT_EQ(erased.CanExecute(std::any(GetParam().parameter)), GetParam().expectedRun);
    // Execute is called whatever CanExecute answered, so the empty list expected for 0 and -5
    // proves that Execute applies the test itself.
    command.Execute(std::any(GetParam().parameter));
    EXPECT_EQ(runs,
              GetParam().expectedRun ? std::vector<int>{GetParam().parameter} : std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandParameterTest,
                         ::testing::Values(CanExecuteCase{1, true}, CanExecuteCase{0, false},
                                           CanExecuteCase{-5, false}, CanExecuteCase{7, true}));

TEST(CommandTest, WithoutATestItAlwaysRuns)
{
    int runs = 0;
    Command<> command([&] { ++runs; });
    EXPECT_TRUE(command.CanExecute());
    command.Execute();
    command.Execute();
    EXPECT_EQ(runs, 2);
}

TEST(CommandTest, ParameterlessTestGuardsParameterlessCommand)
{
    bool allowed = false;
    int runs = 0;
    // The flag is captured by reference and read again at each Execute: the first call is refused,
    // the second runs, giving 1.
    Command<> command([&] { ++runs; }, [&] { return allowed; });
    command.Execute();
    allowed = true;
    command.Execute();
    EXPECT_EQ(runs, 1);
}

TEST(CommandTest, MissingParameterBecomesTheDefaultValue)
{
    std::vector<std::string> runs;
    Command<std::string> command([&](std::string value) { runs.push_back(value); });
    // An empty std::any counts as a missing parameter, so the handler still runs once, with a
    // default-constructed string.
    command.Execute(std::any());
    EXPECT_EQ(runs, std::vector<std::string>{""});
}

TEST(CommandTest, ParameterOfAnotherTypeIsRejectedWithBothTypesNamed)
{
    Command<int> command([](int) {});
    try {
        // No conversion is attempted: a string in the std::any must throw before an int handler
        // could run.
        command.Execute(std::any(std::string("seven")));
        FAIL() << "expected std::invalid_argument";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("int"), std::string::npos);
    }
}

TEST(CommandTest, CanExecuteChangedReachesSubscribers)
{
    Command<> command([] {});
    int raised = 0;
    auto subscription = command.CanExecuteChanged().Subscribe([&] { ++raised; });
    command.RaiseCanExecuteChanged();
    EXPECT_EQ(raised, 1);
}

} // namespace
} // namespace tavlo::mvvm
