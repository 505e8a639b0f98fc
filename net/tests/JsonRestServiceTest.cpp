/*
 * Runs the JSON REST service against a fake HTTP server and checks both sides of the exchange.
 * Most tests build a service with the fixture's Make, run one or more requests to their end with
 * SyncWait, then compare the returned OperationResult with what the server received. Statuses
 * queued on a route are answered before the route's own reply, which is how runs of 401 are
 * produced. The service and the test share the settings, configuration and logger objects, so a
 * test steers the service through the first and reads its traces from the others. Two
 * parameterized suites cover repeats after a 401 and answers that can't become data.
 */
#include "net/JsonRestServiceBase.h"
#include "net/tests/TestSupport.h"
#include "net/tests/fake/FakeApiServer.h"
#include "platform/async/SyncWait.h"
#include "platform/base/RecordingLoggerFactory.h"

#include <gtest/gtest.h>

namespace tavlo::net {
namespace {

using async::SyncWait;
using models::OperationResult;

struct Item {
    std::string id;
    std::string name;
};
// The JSON library finds this pair by argument-dependent lookup, so both functions must stay in
// the namespace of Item. A missing member or one that is not a string throws here, so a body of
// another shape can't yield a half-filled Item.
void from_json(const nlohmann::json& json, Item& item)
{
    item.id = json.at("id").get<std::string>();
    item.name = json.at("name").get<std::string>();
}
void to_json(nlohmann::json& json, const Item& item)
{
    json = {{"id", item.id}, {"name", item.name}};
}

// Hands out "token-<n>" where n counts the re-authentications so far.
class TokenService : public JsonRestService {
public:
    using JsonRestService::JsonRestService;
    using JsonRestService::RequestAsync;
    // Atomic, so that the test can read the count whichever thread the coroutine ran on.
    std::atomic<int> reauthentications = 0;

protected:
    async::Task<void> ReauthenticateAsync(async::CancellationToken) override
    {
        ++reauthentications;
        co_return;
    }
    // The token is built anew on each call from the current count. A request made before any
    // renewal carries token-0, and the one after the first renewal carries token-1, which lets a
    // test tell from the header alone which renewal came before a send.
    async::Task<std::optional<std::string>> GetAccessTokenAsync(async::CancellationToken) override
    {
        co_return "token-" + std::to_string(reauthentications.load());
    }
};

class JsonRestServiceTest : public ::testing::Test {
protected:
    // Each service gets the fixture's own shared objects, not copies, so changes to the settings
    // made after this call are still visible to it. T needs a constructor that takes these four
    // pointers in this order.
    template <typename T> std::shared_ptr<T> Make()
    {
        return std::make_shared<T>(factory, settings, configuration, loggers);
    }

    fake::FakeApiServer server;
    std::shared_ptr<testing::QuickFailFactory> factory =
        std::make_shared<testing::QuickFailFactory>();
    std::shared_ptr<testing::TestSettings> settings = std::make_shared<testing::TestSettings>();
    std::shared_ptr<testing::TestConfiguration> configuration =
        std::make_shared<testing::TestConfiguration>();
    std::shared_ptr<base::RecordingLoggerFactory> loggers =
        std::make_shared<base::RecordingLoggerFactory>();
};

// One run of answers and its expected outcome. In each row the sends are one more than the
// re-authentications, because only a renewal leads to another send.
struct ReauthCase {
    const char* name;
    std::vector<int> answers; // queued statuses before the route's own 200
    // Counts the repeats, not the sends: a limit of 3 allows four requests in all.
    int limit;
    int expectedStatus;
    int expectedSends;
    int expectedReauthentications;
};

class ReauthenticationTest : public JsonRestServiceTest,
                             public ::testing::WithParamInterface<ReauthCase> {};

TEST_P(ReauthenticationTest, RepeatsAfter401UpToTheLimit)
{
    const auto& c = GetParam();
    settings->attempts = c.limit;
    std::vector<fake::Answer> answers;
    for (int status : c.answers)
        answers.push_back({status, R"({"code":"expired","message":"token expired"})"});
    // The queued failures are used up first. With {401, 401} the third request would be the first
    // to reach the route's own 200.
    server.QueueAnswers("/test/item", answers);
    auto service = Make<TokenService>();
    const auto result = SyncWait(service->RequestAsync<Item>(server.Url("/test/item")));
    EXPECT_EQ(result.StatusCode, c.expectedStatus);
    EXPECT_EQ(service->reauthentications, c.expectedReauthentications);
    const auto sent = server.RequestsTo("/test/item");
    // Must stop the test on a mismatch, because the loop below indexes sent up to the expected
    // count.
    ASSERT_EQ(int(sent.size()), c.expectedSends);
    // Every repeat is a new request carrying the token renewed before it.
    for (int i = 0; i < c.expectedSends; ++i)
        EXPECT_EQ(sent[i].Headers.at("authorization"), "Bearer token-" + std::to_string(i));
    // The configuration has to be applied to each request that goes out, repeats included, and not
    // just once for each call.
    EXPECT_EQ(configuration->configured, c.expectedSends);
    // Data and Error exclude each other. On failure the error code comes from the body of the last
    // queued answer, so "expired" is also expected for the 403 row.
    if (c.expectedStatus == 200) {
        ASSERT_TRUE(result.HasData());
        EXPECT_EQ(result.Data->id, "i1");
        EXPECT_FALSE(result.Error);
    } else {
        EXPECT_FALSE(result.HasData());
        ASSERT_TRUE(result.Error);
        EXPECT_EQ(result.Error->Code, "expired");
    }
}

// FourAtLimitThree shows the edge: the sends carry token-0 to token-3, three renewals use up the
// limit, and the fourth 401 is returned to the caller. ThreeThenOk has the same limit but meets
// the 200 on that fourth send. The last argument turns the row name into the test name, so names
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ReauthenticationTest,
    ::testing::Values(ReauthCase{"OkAtOnce", {}, 3, 200, 1, 0},
                      ReauthCase{"OneThenOk", {401}, 3, 200, 2, 1},
                      ReauthCase{"ThreeThenOk", {401, 401, 401}, 3, 200, 4, 3},
                      ReauthCase{"FourAtLimitThree", {401, 401, 401, 401}, 3, 401, 4, 3},
                      ReauthCase{"LimitZero", {401}, 0, 401, 1, 0},
                      ReauthCase{"OtherFailureIsNotRepeated", {403}, 3, 403, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JsonRestServiceTest, EachCallCountsItsOwnReauthentications)
{
    // A call that succeeded in between must not let another call's 401 run go on for ever.
    settings->attempts = 2;
    auto service = Make<TokenService>();
    // With a limit of 2 the first call makes three sends and takes all three queued answers,
    // ending with 401. The second call gets the route's 200 on its first send, which gives 3 + 1 =
    // 4 requests.
    server.QueueAnswers("/test/item", {{401, "{}"}, {401, "{}"}, {401, "{}"}});
    const auto first = SyncWait(service->RequestAsync<Item>(server.Url("/test/item")));
    EXPECT_EQ(first.StatusCode, 401);
    const auto second = SyncWait(service->RequestAsync<Item>(server.Url("/test/item")));
    EXPECT_EQ(second.StatusCode, 200);
    EXPECT_EQ(server.RequestsTo("/test/item").size(), 4u);
}

TEST_F(JsonRestServiceTest, AnonymousServiceRepeatsWithoutAuthorization)
{
    auto service = Make<AnonymousJsonRestService>();
    // The limit is left at the default of TestSettings, so the four sends expected below rest on
    // that default being 3. With a higher one a fifth send would reach the route's 200.
    server.QueueAnswers("/test/item", {{401, "{}"}, {401, "{}"}, {401, "{}"}, {401, "{}"}});
    const auto result = SyncWait(service->RequestAsync<Item>(server.Url("/test/item")));
    EXPECT_EQ(result.StatusCode, 401);
    const auto sent = server.RequestsTo("/test/item");
    ASSERT_EQ(sent.size(), 4u);
    for (const auto& request : sent)
        EXPECT_EQ(request.Headers.count("authorization"), 0u);
}

TEST_F(JsonRestServiceTest, TextResultIsTheRawBody)
{
    auto service = Make<AnonymousJsonRestService>();
    const auto result = SyncWait(service->RequestAsync<std::string>(server.Url("/test/text")));
    // A std::string result skips JSON parsing. The space after the colon matters, since parsing
    // and writing the text again in compact form would drop it.
    EXPECT_EQ(result.Data, "{\"plain\": true}");
}

TEST_F(JsonRestServiceTest, BodiesAreJsonWithTheSettingsMediaTypeAndTheirMethods)
{
    auto service = Make<AnonymousJsonRestService>();
    const Item body{"7", "Seven"};
    const auto a =
        SyncWait(service->SendWithMethodAAsync<Item, std::string>(server.Url("/test/echo"), body));
    const auto b =
        SyncWait(service->SendWithMethodBAsync<Item, std::string>(server.Url("/test/echo"), body));
    const auto c =
        SyncWait(service->SendWithMethodCAsync<Item, std::string>(server.Url("/test/echo"), body));
    const auto sent = server.RequestsTo("/test/echo");
    // Guards the indexing below, and shows that no call was repeated.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].Method, "POST");
    EXPECT_EQ(sent[1].Method, "PUT");
    EXPECT_EQ(sent[2].Method, "PATCH");
    for (const auto& request : sent) {
        // Both sides are compared as parsed JSON, so spacing and member order in the sent text
        // don't matter.
        EXPECT_EQ(nlohmann::json::parse(request.Body), nlohmann::json(body));
        EXPECT_EQ(request.Headers.at("content-type"), "application/json; charset=utf-8");
        EXPECT_EQ(request.Headers.at("x-test"), "yes");
        // Only a part of the value is checked, so other encodings may be offered beside gzip.
        EXPECT_NE(request.Headers.at("accept-encoding").find("gzip"), std::string::npos);
    }
    EXPECT_EQ(a.Data, b.Data);
    EXPECT_EQ(b.Data, c.Data);
}

TEST_F(JsonRestServiceTest, ContentIsSentAgainAfterReauthentication)
{
    auto service = Make<TokenService>();
    server.QueueAnswers("/test/echo", {{401, "{}"}});
    // The same content object serves both sends. It has to be readable more than once, otherwise
    // the repeat after the 401 would go out with an empty body.
    auto content = std::make_shared<StringContent>("payload", "text/plain");
    const auto result =
        SyncWait(service->SendContentAsync<std::string>(server.Url("/test/echo"), content));
    EXPECT_EQ(result.Data, "payload");
    const auto sent = server.RequestsTo("/test/echo");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].Body, "payload");
    EXPECT_EQ(sent[1].Body, "payload");
}

struct BadAnswerCase {
    const char* name;
    std::string path;
    // Empty in the rows where the exchange itself failed, including a body over the limit. Those
    // rows all expect the code "transport".
    std::optional<int> status;
    std::string code;     // expected Error.Code
    std::string fragment; // expected in Error.Message
};

class BadAnswerTest : public JsonRestServiceTest,
                      public ::testing::WithParamInterface<BadAnswerCase> {};

TEST_P(BadAnswerTest, EndsAsAClearErrorResult)
{
    const auto& c = GetParam();
    auto service = Make<AnonymousJsonRestService>();
    // The name is a plain char pointer, so it is wrapped in a std::string to compare the text and
    // not the addresses. The limit is set after the service was built, which works only if the
    // service reads it for the request and not in its constructor.
    if (c.name == std::string("BodyAboveLimit"))
        settings->bufferSize = 1000;
    std::string address = server.Url(c.path);
    // This row has no path of its own. Nothing normally listens on port 1, so the redirect is
    // followed to a refused connection.
    if (c.name == std::string("RedirectToClosedPort"))
        address = server.Url("/test/redirect?to=http://127.0.0.1:1/nothing");
    const auto result = SyncWait(service->RequestAsync<Item>(address));
    EXPECT_FALSE(result.HasData());
    // Two empty optionals compare equal, so the rows without a status need no branch of their own.
    EXPECT_EQ(result.StatusCode, c.status);
    ASSERT_TRUE(result.Error);
    EXPECT_EQ(result.Error->Code, c.code);
    EXPECT_NE(result.Error->Message.find(c.fragment), std::string::npos) << result.Error->Message;
}

// An error answer that offers no code gets one made from its status, such as http_500 or http_400.
// A 200 whose body can't be read as an Item keeps its status but is still an error, so callers
// can't take the status alone as success. BodyAboveLimit asks for 5000 bytes against a limit of
// 1000, and its message must name that limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadAnswerTest,
    ::testing::Values(
        BadAnswerCase{"NotFoundWithErrorBody", "/test/status/404", 404, "c404", "status 404"},
        BadAnswerCase{"ServerErrorWithErrorBody", "/test/status/503", 503, "c503", "status 503"},
        BadAnswerCase{"ServerErrorWithHtml", "/test/status-text/500", 500, "http_500",
                      "Server trouble"},
        BadAnswerCase{"ClientErrorWithoutBody", "/test/status-empty/400", 400, "http_400",
                      "without a body"},
        BadAnswerCase{"SuccessNotJson", "/test/not-json", 200, "invalid_body",
                      "not the expected JSON"},
        BadAnswerCase{"SuccessWrongShape", "/test/status-empty/200", 200, "invalid_body",
                      "not the expected JSON"},
        BadAnswerCase{"TruncatedBody", "/test/truncated", std::nullopt, "transport",
                      "/test/truncated"},
        BadAnswerCase{"RedirectLoop", "/test/redirect-loop", std::nullopt, "transport", "redirect"},
        BadAnswerCase{"RedirectToClosedPort", "", std::nullopt, "transport", "failed"},
        BadAnswerCase{"StalledBeforeHead", "/test/stall-head", std::nullopt, "transport", "failed"},
        BadAnswerCase{"StalledMidBody", "/test/stall-body", std::nullopt, "transport", "failed"},
        BadAnswerCase{"BodyAboveLimit", "/test/bytes/5000", std::nullopt, "transport",
                      "larger than 1000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JsonRestServiceTest, FailureIsLoggedOnceAndAddressesAreRedacted)
{
    auto service = Make<AnonymousJsonRestService>();
    const auto address = server.Url("/test/status/404?username=alice&password=secret");
    const auto result = SyncWait(service->RequestAsync<Item>(address));
    EXPECT_EQ(result.StatusCode, 404);
    int failures = 0;
    // The query values must be missing from lines of every level, not only from the warning.
    // Exactly one warning is expected, so the same failure must not be reported again by another
    // layer.
    for (const auto& line : loggers->Lines()) {
        EXPECT_EQ(line.message.find("secret"), std::string::npos) << line.message;
        EXPECT_EQ(line.message.find("alice"), std::string::npos) << line.message;
        if (line.level == base::LogLevel::Warning)
            ++failures;
    }
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(loggers->Contains("ended after"));
}

TEST_F(JsonRestServiceTest, AuthorizationIsNotForwardedToAnotherHost)
{
    fake::FakeApiServer other;
    auto service = Make<TokenService>();
    const auto address = server.Url("/test/redirect?to=" + other.Url("/test/item"));
    const auto result = SyncWait(service->RequestAsync<Item>(address));
    // The 200 and the single arrival prove that the redirect was followed. Without them a missing
    // header would show nothing.
    EXPECT_EQ(result.StatusCode, 200);
    const auto arrived = other.RequestsTo("/test/item");
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0].Headers.count("authorization"), 0u);
}

TEST_F(JsonRestServiceTest, CancellationIsThrown)
{
    auto service = Make<AnonymousJsonRestService>();
    async::CancellationTokenSource source;
    // Stopped before the call starts, so the outcome doesn't depend on timing. Cancellation leaves
    // as an exception, unlike transport failures, which come back as an error result.
    source.request_stop();
    EXPECT_THROW(
        SyncWait(service->RequestAsync<Item>(server.Url("/test/item"), source.get_token())),
        async::OperationCanceledError);
}

TEST_F(JsonRestServiceTest, BufferLimitFromSettingsOnlyWhenPositive)
{
    auto service = Make<AnonymousJsonRestService>();
    // Zero and negative values must count as no setting. If 0 were taken literally, even the first
    // byte of the 50000 would be over the limit.
    for (const int limit : {0, -5}) {
        settings->bufferSize = limit;
        const auto result =
            SyncWait(service->RequestAsync<std::string>(server.Url("/test/bytes/50000")));
        EXPECT_EQ(result.Data->size(), 50000u) << limit;
    }
}

} // namespace
} // namespace tavlo::net
