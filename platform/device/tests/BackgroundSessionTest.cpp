/*
 * Runs background sessions against a local test server and checks what they report, what they ask
 * of the server and what they leave on disk. A test opens a session on a temporary folder, resumes
 * a task and waits on a recording delegate, whose callbacks come from another thread. Flushing the
 * queue then lets work already posted finish before the checks. Time comes from a manual clock, so
 * begin dates arrive only when a test advances it. The last tests cover address canonicalisation
 * and the delegate queue by themselves.
 */
#include "platform/device/BackgroundSession.h"
#include "TransferTestServer.h"
#include "platform/device/TransferAddress.h"
#include "testing/TempDir.h"
#include "testing/Waiting.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>

namespace tavlo::device {
namespace {

using testing::MakeBody;
using testing::TransferTestServer;

// Keeps what the session reported and lets a test wait for it.
class RecordingSessionDelegate : public BackgroundSessionDelegate {
public:
    void DidWriteData(std::shared_ptr<TransferTask>, std::int64_t, std::int64_t total,
                      std::int64_t expected) override
    {
        // Keeps the running total, not the size of the latest piece, so a test can wait for an
        // exact byte count.
        Update([&] {
            written = total;
            this->expected = expected;
        });
    }
    void DidFinishDownloading(std::shared_ptr<TransferTask>,
                              std::filesystem::path location) override
    {
        // The content must be read inside the callback, because the session removes the temporary
        // file afterwards. Reading comes before Update so that the lock is not held during file
        // access.
        std::ifstream in(location, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        Update([&] {
            downloaded = content.str();
            temporaryFile = location;
        });
    }
    void DidReceiveData(std::shared_ptr<TransferTask>, std::string_view data) override
    {
        // Pieces are appended as they arrive, so a lost, repeated or misplaced piece makes the
        // result differ from the body of the server.
        Update([&] { received += data; });
    }
    void DidComplete(std::shared_ptr<TransferTask> task,
                     std::optional<TransferError> error) override
    {
        Update([&] {
            completed = true;
            // Success is recorded as 0, which is also the initial value, so errorCode means
            // something only once completed is true.
            errorCode = error ? error->Code : 0;
            completedAddress = task->Address();
        });
    }
    void DidFinishEventsForBackgroundSession() override
    {
        Update([&] { ++eventsFinished; });
    }

    template <typename P> bool WaitUntil(P predicate)
    {
        // The predicate runs with the mutex held and must not lock it again. It is tested before
        // the first wait, so a report that came earlier is not missed. The result is false when
        // the time limit passes first.
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, tavlo::testing::kHangGuard, predicate);
    }
    bool WaitForCompletion()
    {
        return WaitUntil([&] { return completed; });
    }

    // Guards the recorded fields below while callbacks write them. Tests read them directly after
    // waiting for the report they need.
    std::mutex mutex;
    std::condition_variable changed;
    std::int64_t written = 0;
    std::int64_t expected = 0;
    std::string downloaded;
    std::filesystem::path temporaryFile;
    std::string received;
    bool completed = false;
    std::int32_t errorCode = 0;
    std::string completedAddress;
    int eventsFinished = 0;

private:
    template <typename F> void Update(F change)
    {
        {
            // The lock is released before the notification, so a woken test does not run straight
            // into a held mutex.
            std::lock_guard lock(mutex);
            change();
        }
        changed.notify_all();
    }
};

class BackgroundSessionTest : public ::testing::Test {
protected:
    std::shared_ptr<BackgroundSession>
    Open(const std::shared_ptr<RecordingSessionDelegate>& delegate)
    {
        // The identifier and folder are the same on each call, so a second session opened in one
        // test finds the records that the first left behind.
        auto configuration = BackgroundSessionConfiguration::Background("test-session");
        configuration.Folder = folder.Path() / "records";
        configuration.Clock = clock;
        return BackgroundSession::Create(configuration, delegate, queue);
    }
    std::size_t RecordFiles() const
    {
        std::size_t count = 0;
        // The folder must exist, or the iterator throws. Only .task files count; partial downloads
        // are not included.
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path() / "records"))
            count += entry.path().extension() == ".task" ? 1 : 0;
        return count;
    }

    // Declared first and therefore destroyed last, after the clock and the queue.
    tavlo::testing::TempDir folder;
    std::shared_ptr<base::ManualClock> clock = std::make_shared<base::ManualClock>();
    std::shared_ptr<DelegateQueue> queue = std::make_shared<DelegateQueue>();
};

TEST_F(BackgroundSessionTest, DownloadsIntoATemporaryFileThatIsRemovedAfterwards)
{
    TransferTestServer server(MakeBody(10'000));
    auto delegate = std::make_shared<RecordingSessionDelegate>();
    auto session = Open(delegate);
    auto task = session->CreateDownloadTask(server.Address());
    task->Resume();

    ASSERT_TRUE(delegate->WaitForCompletion());
    // DidComplete wakes the test while the queue may still be busy with that callback. Flush waits
    // for the work, so the checks on the file and the records do not race with it.
    queue->Flush();
    EXPECT_EQ(delegate->errorCode, 0);
    EXPECT_EQ(delegate->downloaded, server.Body());
    EXPECT_EQ(delegate->written, 10'000);
    EXPECT_EQ(delegate->expected, 10'000);
    EXPECT_FALSE(std::filesystem::exists(delegate->temporaryFile));
    EXPECT_EQ(RecordFiles(), 0u);
    EXPECT_EQ(task->State(), TransferTaskState::Completed);
    EXPECT_TRUE(session->GetAllTasks().empty());
}

// A download cut off by stopping the application continues on the next start, with a Range
// request; a server that ignores it sends the whole body again.
class InterruptedDownloadTest : public BackgroundSessionTest,
                                public ::testing::WithParamInterface<TransferTestServer::Ranges> {};

TEST_P(InterruptedDownloadTest, ContinuesOnTheNextStartWithTheRightBytes)
{
    constexpr std::size_t kSize = 64 * 1024;
    constexpr std::size_t kCut = 24 * 1024;
    TransferTestServer server(MakeBody(kSize), GetParam());
    // The server stops after 24,576 of the 65,536 bytes until Release, which makes the point of
    // interruption exact.
    server.HoldAfter(kCut);
    {
        auto delegate = std::make_shared<RecordingSessionDelegate>();
        auto session = Open(delegate);
        session->CreateDownloadTask(server.Address())->Resume();
        // Waiting until the delegate has heard of all bytes up to the cut fixes the offset that
        // the next session must ask for.
        ASSERT_TRUE(delegate->WaitUntil([&] { return delegate->written == kCut; }));
        // Stopping the application: the session goes, the transfer does not end.
        session.reset();
        // Released only after the session is gone. Earlier, the first session could receive more
        // bytes and move the offset past the cut.
        server.Release();
        EXPECT_FALSE(delegate->completed);
    }
    // The surviving record is what the next session restores its task from.
    EXPECT_EQ(RecordFiles(), 1u);

    auto delegate = std::make_shared<RecordingSessionDelegate>();
    auto session = Open(delegate);
    // No task is created or resumed here: the restored one appears by itself and continues without
    // a call from the test.
    ASSERT_EQ(session->GetAllTasks().size(), 1u);
    ASSERT_TRUE(delegate->WaitForCompletion());
    queue->Flush();
    EXPECT_EQ(delegate->errorCode, 0);
    // If the server ignores the range, it sends the body from byte 0. Appending that to the
    // partial file would give 24,576 + 65,536 = 90,112 bytes, so the size shows that the old part
    // was discarded.
    EXPECT_EQ(delegate->downloaded.size(), kSize);
    EXPECT_TRUE(delegate->downloaded == server.Body());
    EXPECT_EQ(delegate->completedAddress, server.Address());
    EXPECT_EQ(delegate->eventsFinished, 1);
    EXPECT_EQ(RecordFiles(), 0u);
    const auto ranges = server.RangeHeaders();
    // Both server modes see the same two requests: one without a range, then "bytes=24576-". They
    // differ only in the reply.
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0], "");
    EXPECT_EQ(ranges[1], "bytes=" + std::to_string(kCut) + "-");
}

INSTANTIATE_TEST_SUITE_P(Servers, InterruptedDownloadTest,
                         ::testing::Values(TransferTestServer::Ranges::Honoured,
                                           TransferTestServer::Ranges::Ignored));

TEST_F(BackgroundSessionTest, CancelStopsTheRunningTransferAndForgetsIt)
{
    TransferTestServer server(MakeBody(64 * 1024));
    // Held at 4,096 bytes, the transfer cannot finish before Cancel reaches it.
    server.HoldAfter(4096);
    auto delegate = std::make_shared<RecordingSessionDelegate>();
    auto session = Open(delegate);
    auto task = session->CreateDownloadTask(server.Address());
    task->Resume();
    ASSERT_TRUE(delegate->WaitUntil([&] { return delegate->written == 4096; }));

    task->Cancel();
    ASSERT_TRUE(delegate->WaitForCompletion());
    EXPECT_EQ(delegate->errorCode, TransferError::kCancelled);
    // The delegate must not be offered a file for a cancelled download; completion is the only end
    // it hears of.
    EXPECT_TRUE(delegate->downloaded.empty());
    EXPECT_EQ(RecordFiles(), 0u);
    EXPECT_TRUE(session->GetAllTasks().empty());
    // RecordFiles does not count partial files, so this one is looked for by name.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "records" / "1.part"));
}

TEST_F(BackgroundSessionTest, AFailureStatusEndsTheTaskWithAnErrorAndNoFile)
{
    TransferTestServer server("");
    auto delegate = std::make_shared<RecordingSessionDelegate>();
    auto session = Open(delegate);
    session->CreateDownloadTask(server.Address("/missing"))->Resume();

    ASSERT_TRUE(delegate->WaitForCompletion());
    EXPECT_EQ(delegate->errorCode, TransferError::kBadServerResponse);
    // Still empty because DidFinishDownloading was not called: the error page does not pass for a
    // download.
    EXPECT_TRUE(delegate->temporaryFile.empty());
    EXPECT_EQ(RecordFiles(), 0u);
}

TEST_F(BackgroundSessionTest, ADataTaskWaitsForItsBeginDateThenDeliversTheBodyInOrder)
{
    TransferTestServer server(MakeBody(50'000));
    auto delegate = std::make_shared<RecordingSessionDelegate>();
    auto session = Open(delegate);
    auto task = session->CreateDataTask(server.Address());
    // Set before Resume, since a later date would not take effect.
    task->SetEarliestBeginDate(clock->UtcNow().AddMinutes(5));
    task->Resume();
    queue->Flush();
    // The manual clock has not moved, so a request at this point would mean that the begin date
    // was ignored.
    EXPECT_EQ(server.Requests(), 0);

    // Moves the clock exactly to the begin date; reaching it is enough, it need not be passed.
    clock->Advance(base::TimeSpan::FromMinutes(5));
    ASSERT_TRUE(delegate->WaitForCompletion());
    queue->Flush();
    EXPECT_EQ(delegate->errorCode, 0);
    EXPECT_TRUE(delegate->received == server.Body());
}

TEST_F(BackgroundSessionTest, CancellingAWaitingTaskEndsItWithoutARequest)
{
    TransferTestServer server("x");
    auto delegate = std::make_shared<RecordingSessionDelegate>();
    auto session = Open(delegate);
    auto task = session->CreateDataTask(server.Address());
    task->SetEarliestBeginDate(clock->UtcNow().AddHours(1));
    task->Resume();
    task->Cancel();
    // The clock stands still an hour before the begin date, so completion has to come from Cancel
    // itself.
    ASSERT_TRUE(delegate->WaitForCompletion());
    EXPECT_EQ(delegate->errorCode, TransferError::kCancelled);
    EXPECT_EQ(server.Requests(), 0);
    EXPECT_EQ(RecordFiles(), 0u);
}

TEST_F(BackgroundSessionTest, InvalidateCancelsEverythingAndRefusesNewTasks)
{
    auto delegate = std::make_shared<RecordingSessionDelegate>();
    auto session = Open(delegate);
    auto task = session->CreateDataTask("http://127.0.0.1:9/never");
    task->SetEarliestBeginDate(clock->UtcNow().AddHours(1));
    task->Resume();
    session->InvalidateAndCancel();
    // Flush alone is enough here: the cancellation has been posted to the queue by the time
    // InvalidateAndCancel returns.
    queue->Flush();
    EXPECT_TRUE(delegate->completed);
    EXPECT_EQ(delegate->errorCode, TransferError::kCancelled);
    EXPECT_THROW(session->CreateDownloadTask("http://127.0.0.1/x"), std::logic_error);
}

TEST(BackgroundSessionIdentifierTest, RefusesAnIdentifierThatIsNotAPlainName)
{
    // An empty name, a parent folder reference, a path separator and a space are each refused. The
    // loop shares one assertion, so the identifier is added to the failure message.
    for (const char* identifier : {"", "..", "a/b", "x y"}) {
        auto configuration = BackgroundSessionConfiguration::Background(identifier);
        EXPECT_THROW(BackgroundSession::Create(configuration, {}, nullptr), std::invalid_argument)
            << identifier;
    }
}

struct CanonicalCase {
    const char* input;
    const char* expected; // nullptr: refused
};

class TransferAddressTest : public ::testing::TestWithParam<CanonicalCase> {};

TEST_P(TransferAddressTest, AnswersTheCanonicalFormOrRefuses)
{
    const auto& c = GetParam();
    if (c.expected == nullptr) {
        EXPECT_THROW(TransferAddress::Canonical(c.input), std::invalid_argument);
        // The lenient variant hands back refused input unchanged instead of throwing.
        EXPECT_EQ(TransferAddress::CanonicalOrSame(c.input), c.input);
    } else {
        EXPECT_EQ(TransferAddress::Canonical(c.input), c.expected);
    }
}

// Scheme and host become lower case while path and query keep theirs, an empty path becomes "/",
// and a port is dropped only when it is the default of its scheme: 443 goes, 8443 stays. Another
// scheme, plain text and a line break are refused.
INSTANTIATE_TEST_SUITE_P(Cases, TransferAddressTest,
                         ::testing::Values(CanonicalCase{"http://host", "http://host/"},
                                           CanonicalCase{"HTTP://Host.Example:80/Path?q=1",
                                                         "http://host.example/Path?q=1"},
                                           CanonicalCase{"https://host:443/a", "https://host/a"},
                                           CanonicalCase{"https://host:8443/a",
                                                         "https://host:8443/a"},
                                           CanonicalCase{"ftp://host/a", nullptr},
                                           CanonicalCase{"not an address", nullptr},
                                           CanonicalCase{"http://host/a\nb", nullptr}));

} // namespace
} // namespace tavlo::device

namespace tavlo::device {
namespace {

TEST(DelegateQueueTest, RunsWorkInOrderAndSurvivesBeingDroppedByItsOwnWork)
{
    auto queue = std::make_shared<DelegateQueue>("order");
    std::vector<int> seen;
    // The vector needs no lock: the queue runs one piece of work after another, and the test reads
    // it after Flush.
    for (int i = 0; i < 100; ++i)
        queue->Post([&seen, i] { seen.push_back(i); });
    // An exception from a callback must not stop the queue, or the Flush below would not return
    // normally.
    queue->Post([] { throw std::runtime_error("a failing callback"); });
    queue->Flush();
    ASSERT_EQ(seen.size(), 100u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));

    std::mutex mutex;
    std::condition_variable changed;
    bool dropped = false;
    bool ran = false;
    // The queue's last reference goes with the work it runs.
    queue->Post(
        [held = std::shared_ptr<DelegateQueue>(queue), &mutex, &changed, &dropped, &ran]() mutable {
            {
                std::unique_lock lock(mutex);
                changed.wait_for(lock, tavlo::testing::kHangGuard, [&] { return dropped; });
            }
            // This drops the last reference, so the queue is destroyed from within its own work. A
            // destructor that simply joined the worker thread would be joining itself.
            held.reset();
            std::lock_guard lock(mutex);
            ran = true;
            // Notified with the lock still held, so the test cannot return and destroy the
            // condition variable during the call.
            changed.notify_all();
        });
    // The test gives up its reference before setting dropped. The work waits for that flag, which
    // ensures that its own reference is the last.
    queue.reset();
    std::unique_lock lock(mutex);
    dropped = true;
    changed.notify_all();
    EXPECT_TRUE(changed.wait_for(lock, tavlo::testing::kHangGuard, [&] { return ran; }));
}

} // namespace
} // namespace tavlo::device
