/*
 * Tests several small classes that share little beyond their size: the version change check, the
 * text substitution, two holders and the application start. The version tests combine fakes that
 * give fixed answers with real preferences in a temporary folder. The start tests register a fake
 * start service, wait for StartupAsync and then drain the main thread, so that work queued there
 * has run before the test ends.
 */
#include "core/app/CoreApplication.h"
#include "core/app/Holders.h"
#include "core/app/diagnostics/VersionChangeCheck.h"
#include "core/app/texts/TextSubstitution.h"

#include "platform/async/MainThread.h"
#include "platform/async/SyncWait.h"
#include "platform/di/ServiceCollection.h"
#include "testing/TempDir.h"
#include "testing/Waiting.h"

#include <gtest/gtest.h>

namespace tavlo::app {
namespace {

// Either text may be nullopt, which stands for an app that cannot tell its version or build.
class FixedAppInfo : public IAppInfoService {
public:
    FixedAppInfo(std::optional<std::string> version, std::optional<std::string> build)
        : version_(std::move(version)), build_(std::move(build))
    {}
    std::optional<std::string> VersionText() const override { return version_; }
    std::optional<std::string> BuildText() const override { return build_; }

private:
    std::optional<std::string> version_;
    std::optional<std::string> build_;
};

// Answers with the same count on each call, so a test sets the number of launches directly instead
// of simulating starts.
class FixedLaunches : public ILaunchCounter {
public:
    explicit FixedLaunches(std::int32_t count) : count_(count) {}
    async::Task<std::int32_t> GetCountAsync(async::CancellationToken) override { co_return count_; }

private:
    std::int32_t count_;
};

TEST(VersionChangeCheckTest, KeyTextJoinsVersionAndBuild)
{
    tavlo::testing::TempDir dir("prefs");
    const auto preferences = std::make_shared<base::Preferences>(dir / "preferences");
    const auto launches = std::make_shared<FixedLaunches>(1);
    EXPECT_EQ(
        VersionChangeCheck(std::make_shared<FixedAppInfo>("2.4.0", "318"), launches, preferences)
            .VersionKeyText(),
        "2.4.0-318");
    // A missing version leaves its half empty but the dash stays, giving "-318".
    EXPECT_EQ(VersionChangeCheck(std::make_shared<FixedAppInfo>(std::nullopt, "318"), launches,
                                 preferences)
                  .VersionKeyText(),
              "-318");
}

TEST(VersionChangeCheckTest, AChangeNeedsACountedStartAndAnotherStoredText)
{
    tavlo::testing::TempDir dir("prefs");
    // With a count of 0 the answer is false whatever is stored. From 1 on, a missing text or one
    // other than "2.4.0-318" is a change, so a build going from 317 to 318 is enough.
    const struct {
        std::int32_t Count;
        std::optional<std::string> Stored;
        bool Changed;
    } cases[] = {
        {0, std::string("1.0-1"), false},
        {0, std::nullopt, false},
        {1, std::nullopt, true},
        {1, std::string("1.0-1"), true},
        {1, std::string("2.4.0-318"), false},
        {5, std::string("2.4.0-317"), true},
    };
    for (const auto& c : cases) {
        const auto preferences = std::make_shared<base::Preferences>(dir / "preferences");
        // All cases use the same file. Without this, the "1.0-1" stored by the first case would
        // still be there in the second, which needs nothing stored.
        preferences->Clear();
        if (c.Stored)
            preferences->Set(VersionChangeCheck::kStoredVersionKey, *c.Stored);
        VersionChangeCheck check(std::make_shared<FixedAppInfo>("2.4.0", "318"),
                                 std::make_shared<FixedLaunches>(c.Count), preferences);
        EXPECT_EQ(async::SyncWait(check.HasVersionChangedAsync()), c.Changed)
            << c.Count << " " << c.Stored.value_or("(none)");
    }
}

TEST(TextSubstitutionTest, SubstitutesTheOneKnownText)
{
    // Surrounding blanks are ignored when matching, so " m3u8 " gives "ts", but case matters and
    // "M3U8" stays. A text that does not match comes back with its blanks intact, as "  other "
    // shows.
    const struct {
        std::string Text;
        std::string Expected;
    } cases[] = {{"m3u8", "ts"},   {" m3u8 ", "ts"}, {"ts", "ts"},
                 {"M3U8", "M3U8"}, {"", ""},         {"  other ", "  other "}};
    for (const auto& c : cases)
        EXPECT_EQ(TextSubstitution::Substitute(c.Text), c.Expected) << c.Text;
    EXPECT_THROW(TextSubstitution::Substitute(std::nullopt), std::invalid_argument);
    // Each call has to return a map of its own: emptying this one must leave the next with its
    // single entry.
    auto map = TextSubstitution::CreateMap();
    map.clear();
    EXPECT_EQ(TextSubstitution::CreateMap().size(), 1u);
}

TEST(HoldersTest, FlagHolderReplacesItsList)
{
    FlagHolder holder;
    EXPECT_TRUE(holder.Flags().empty());
    holder.SetFlags({true, false, true});
    EXPECT_EQ(holder.Flags().size(), 3u);
    // Setting one flag replaces the whole list of three; it does not append a fourth.
    holder.SetFlag(false);
    EXPECT_EQ(holder.Flags(), std::vector<bool>{false});
    ReferenceHolder reference;
    EXPECT_FALSE(reference.Reference.has_value());
}

// Counts its runs, so a test can tell a single start from none or several.
class RecordingStart : public IStartService {
public:
    async::Task<void> StartAsync() override
    {
        ++Starts;
        co_return;
    }
    int Starts = 0;
};

class FailingStart : public IStartService {
public:
    async::Task<void> StartAsync() override
    {
        // The co_return below is unreachable but makes this a coroutine, so the exception is held
        // in the task and appears where the task is awaited.
        throw std::runtime_error("start failed");
        co_return;
    }
};

using tavlo::testing::RunMainUntilIdle;

TEST(CoreApplicationTest, StartsTheStartServiceWhenOneIsRegistered)
{
    const auto start = std::make_shared<RecordingStart>();
    di::ServiceCollection services;
    services.AddInstance<IStartService>(start);
    CoreApplication application(services.Build());
    EXPECT_TRUE(async::SyncWait(application.StartupAsync()));
    // StartupAsync may finish before the start service has run, so the main thread is drained
    // before counting.
    RunMainUntilIdle();
    EXPECT_EQ(start->Starts, 1);

    // With no start service registered, StartupAsync reports false instead of throwing.
    CoreApplication without(di::ServiceCollection().Build());
    EXPECT_FALSE(async::SyncWait(without.StartupAsync()));
}

TEST(CoreApplicationTest, AFailingStartServiceDoesNotFailTheStart)
{
    di::ServiceCollection services;
    services.AddInstance<IStartService>(std::make_shared<FailingStart>());
    CoreApplication application(services.Build());
    // True means that a start service was found, not that it succeeded. Draining the main thread
    // afterwards lets the failure happen within the test, where an escaping exception would be
    // noticed.
    EXPECT_TRUE(async::SyncWait(application.StartupAsync()));
    RunMainUntilIdle();
}

} // namespace
} // namespace tavlo::app
