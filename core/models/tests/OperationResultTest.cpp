/*
 * Checks when an operation result counts as having data and how its status and error are written
 * as text.
 */
#include "core/models/OperationResult.h"

#include <gtest/gtest.h>

namespace tavlo::models {
namespace {

TEST(OperationResultTest, HasDataFollowsThePayload)
{
    OperationResult<std::string> failed;
    failed.StatusCode = 404;
    EXPECT_FALSE(failed.HasData());
    OperationResult<std::string> ok;
    // An empty string is still a payload.
    ok.Data = "";
    EXPECT_TRUE(ok.HasData());
    OperationResult<std::shared_ptr<int>> nullPointer;
    // A null pointer is not, even though Data was assigned.
    nullPointer.Data = nullptr;
    EXPECT_FALSE(nullPointer.HasData());
    nullPointer.Data = std::make_shared<int>(1);
    EXPECT_TRUE(nullPointer.HasData());
}

TEST(OperationResultTest, TextFormNamesStatusAndError)
{
    OperationResult<int> none;
    // Without a status code the number's place stays blank, hence the space before the comma.
    EXPECT_EQ(none.ToString(), "status , no error");
    OperationResult<int> failed;
    failed.StatusCode = 500;
    failed.Error = ServiceError{"server", "went away"};
    EXPECT_EQ(failed.ToString(), "status 500, server: went away");
}

} // namespace
} // namespace tavlo::models
