#include "net/BinaryRestServiceBase.h"
#include "net/proto/rest_messages.pb.h"
#include "net/tests/TestSupport.h"
#include "net/tests/fake/FakeApiServer.h"
#include "platform/async/SyncWait.h"
#include "platform/base/RecordingLoggerFactory.h"

#include <gtest/gtest.h>

namespace tavlo::net {
namespace {

using async::SyncWait;

class BinaryRestServiceTest : public ::testing::Test {
protected:
    BinaryRestServiceTest()
    {
        item.set_id("7");
        item.set_name("Seven");
        item.set_address("http://media.example.test/7");
        item.set_value(-42);
    }

    fake::FakeApiServer server;
    std::shared_ptr<AnonymousBinaryRestService> service =
        std::make_shared<AnonymousBinaryRestService>(
            std::make_shared<testing::QuickFailFactory>(),
            std::make_shared<testing::TestSettings>(),
            std::make_shared<testing::TestConfiguration>(),
            std::make_shared<base::RecordingLoggerFactory>());
    proto::ItemMessage item;
};

TEST_F(BinaryRestServiceTest, BodyOnTheWireIsTheSerializedMessageAlsoAfterA401)
{
    server.QueueAnswers("/test/echo", {{401, ""}});
    const auto result =
        SyncWait(service->SendWithMethodAAsync<proto::ItemMessage, proto::ItemMessage>(
            server.Url("/test/echo"), item));
    ASSERT_TRUE(result.Data);
    EXPECT_EQ(result.Data->name(), "Seven");
    EXPECT_EQ(result.Data->value(), -42);
    const auto sent = server.RequestsTo("/test/echo");
    ASSERT_EQ(sent.size(), 2u);
    for (const auto& request : sent) {
        EXPECT_EQ(request.Body, item.SerializeAsString());
        EXPECT_EQ(request.Method, "POST");
        EXPECT_EQ(request.Headers.count("content-type"), 0u);
    }
}

TEST_F(BinaryRestServiceTest, FailureBodiesBecomeTheErrorRecord)
{
    proto::ErrorMessage error;
    error.set_code("conflict");
    error.set_message("already there");
    const auto withBody =
        SyncWait(service->SendWithMethodBAsync<proto::ErrorMessage, proto::ItemMessage>(
            server.Url("/test/echo?status=409"), error));
    EXPECT_EQ(withBody.StatusCode, 409);
    EXPECT_FALSE(withBody.Data);
    EXPECT_EQ(withBody.Error, (models::ServiceError{"conflict", "already there"}));

    const auto empty =
        SyncWait(service->RequestAsync<proto::ItemMessage>(server.Url("/test/status-empty/404")));
    EXPECT_EQ(empty.StatusCode, 404);
    EXPECT_EQ(empty.Error, (models::ServiceError{"", ""}));
}

TEST_F(BinaryRestServiceTest, UnreadableSuccessBodyIsAnError)
{
    const auto result =
        SyncWait(service->RequestAsync<proto::ItemMessage>(server.Url("/test/not-json")));
    EXPECT_EQ(result.StatusCode, 200);
    EXPECT_FALSE(result.Data);
    ASSERT_TRUE(result.Error);
    EXPECT_EQ(result.Error->Code, "invalid_body");
}

} // namespace
} // namespace tavlo::net
