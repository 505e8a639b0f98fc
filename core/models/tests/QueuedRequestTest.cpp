/*
 * Checks the queued and scheduled transfer requests and the record that turns status reports into
 * events. Progress values set on a request go to its receiver as statuses, and StatusLog records
 * them so that the tests can compare what was stored with what was forwarded. The other tests
 * cover equality, cancellation and schedules.
 */
#include "core/models/QueuedRequest.h"
#include "core/models/EventSourceRecord.h"
#include "core/models/ScheduledRequest.h"

#include <gtest/gtest.h>

namespace tavlo::models {
namespace {

// Keeps statuses as plain integers so that they compare directly with the numbers in the cases;
// progress reports are dropped.
class StatusLog : public TransferReceiver {
public:
    void ReportStatus(TransferStatus status) override { statuses.push_back(int(status)); }
    void ReportProgress(const TransferProgress&) override {}
    std::vector<int> statuses;
};

// The values set in order, and the statuses that the receiver should hear for them.
struct ProgressCase {
    const char* name;
    std::vector<std::optional<std::int32_t>> sets;
    std::vector<int> forwarded;
};

class QueuedRequestProgressTest : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(QueuedRequestProgressTest, ForwardsOnlyPresentChangedValues)
{
    auto log = std::make_shared<StatusLog>();
    QueuedRequest request("http://a/1", "/tmp/1", log);
    for (const auto& value : GetParam().sets)
        request.SetProgress(value);
    EXPECT_EQ(log->statuses, GetParam().forwarded);
    // Progress returns the last value set, even an empty one. The check for an empty list is
    // needed because back() requires an element.
    EXPECT_EQ(request.Progress(), GetParam().sets.empty() ? std::nullopt : GetParam().sets.back());
}

// In TwoEmptyTwo the empty value is stored but not forwarded. The second 2 then differs from the
// stored value and is forwarded again, giving {2, 2}; in SameTwice it does not differ and is heard
// once.
INSTANTIATE_TEST_SUITE_P(Cases, QueuedRequestProgressTest,
                         ::testing::Values(ProgressCase{"SameTwice", {2, 2}, {2}},
                                           ProgressCase{"EmptyOnly", {std::nullopt}, {}},
                                           ProgressCase{
                                               "TwoEmptyTwo", {2, std::nullopt, 2}, {2, 2}},
                                           ProgressCase{"Sequence", {1, 2, 3}, {1, 2, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QueuedRequestTest, ProgressWithoutReceiverIsStored)
{
    QueuedRequest request("http://a/1", "/tmp/1", nullptr);
    request.SetProgress(3);
    EXPECT_EQ(request.Progress(), 3);
}

TEST(QueuedRequestTest, EqualityByAddressAndPathAndRuntimeType)
{
    // The receivers differ on purpose: they take no part in equality.
    QueuedRequest a("http://a/1", "/tmp/1", std::make_shared<StatusLog>());
    QueuedRequest b("http://a/1", "/tmp/1", std::make_shared<StatusLog>());
    QueuedRequest otherPath("http://a/1", "/tmp/2", nullptr);
    ScheduledRequest scheduled("http://a/1", "/tmp/1", std::nullopt, std::nullopt, nullptr);
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.HashCode(), b.HashCode());
    EXPECT_FALSE(a == otherPath);
    // Address and path match here, so only the runtime type makes these unequal, and it must do so
    // from both sides.
    EXPECT_FALSE(a == scheduled);
    EXPECT_FALSE(scheduled == a);
    EXPECT_TRUE(a.Equals(&scheduled)); // the typed comparison ignores the runtime type
    EXPECT_FALSE(a.Equals(nullptr));
}

TEST(QueuedRequestTest, EachRequestHasItsOwnCancellation)
{
    QueuedRequest a("http://a/1", "/tmp/1", nullptr);
    QueuedRequest b("http://a/1", "/tmp/1", nullptr);
    // Stopping one request must not stop an equal one.
    a.Cancellation().request_stop();
    EXPECT_TRUE(a.Cancellation().stop_requested());
    EXPECT_FALSE(b.Cancellation().stop_requested());
}

TEST(ScheduledRequestTest, HasScheduleNeedsBothTimes)
{
    const base::DateTime start(2026, 1, 1, 10, 0, 0, base::DateTimeKind::Utc);
    const base::DateTime end(2026, 1, 1, 11, 0, 0, base::DateTimeKind::Utc);
    EXPECT_TRUE(ScheduledRequest("a", "b", start, end, nullptr).HasSchedule());
    EXPECT_FALSE(ScheduledRequest("a", "b", start, std::nullopt, nullptr).HasSchedule());
    EXPECT_FALSE(ScheduledRequest("a", "b", std::nullopt, end, nullptr).HasSchedule());
}

TEST(EventSourceRecordTest, StatusReportsBecomeEventsAndProgressIsKept)
{
    auto record = std::make_shared<EventSourceRecord>();
    std::vector<int> values;
    EventSourceRecord* sender = nullptr;
    // The handler captures values and sender by reference; both are declared before the
    // subscription and so outlive it.
    auto subscription = record->ValueChanged.Subscribe([&](EventSourceRecord& s, std::int32_t v) {
        sender = &s;
        values.push_back(v);
    });
    record->ReportStatus(TransferStatus::Transferring);
    record->ReportProgress(TransferProgress{50.0, 5, 10});
    record->ReportStatus(TransferStatus::Completed);
    // Transferring is 2 and Completed is 3; the progress report between them raises no event.
    EXPECT_EQ(values, (std::vector<int>{2, 3}));
    EXPECT_EQ(sender, record.get());
    EXPECT_EQ(record->LastProgress().BytesTransferred, 5);
}

} // namespace
} // namespace tavlo::models
