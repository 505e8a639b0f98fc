#include "core/app/CoreConstants.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tavlo::app {
namespace {

TEST(CoreConstantsTest, FirstAndFifthAreTheSameTextAndTheOthersDistinct)
{
    const CoreConstants constants;
    EXPECT_EQ(constants.Constant1(), constants.Constant5());
    const std::set<std::string> distinct = {
        constants.Constant1(), constants.Constant2(), constants.Constant3(), constants.Constant4(),
        constants.Constant6(), constants.Constant7(), constants.Constant8(), constants.Constant9()};
    EXPECT_EQ(distinct.size(), 8u);
}

TEST(CoreConstantsTest, TextsAreTheCoresOwnConstants)
{
    const CoreConstants constants;
    EXPECT_EQ(constants.Constant1(), kApplicationName);
    EXPECT_EQ(constants.Constant2(), data::LocalDatabaseOptions::kFileName);
    EXPECT_EQ(constants.Constant3(), kCodePlaylistPrefix);
}

} // namespace
} // namespace tavlo::app
