/*
 * Tests how a channel item loads its current and next programme and its linked record, and how it
 * picks its picture. The fixture stores two programmes around the test clock's noon, and items
 * read them back through the real store, wrapped so that the requested keys are logged. Load
 * returns before its results are in, so tests pump until the Loaded event has raised loaded_ and
 * only then look at the item.
 */
#include "core/viewmodels/items/ChannelItemViewModel.h"
#include "core/data/ProgrammeDataService.h"
#include "core/data/ProgrammeStore.h"
#include "core/models/ChannelModelFields.h"
#include "core/models/ProgrammeModelFields.h"
#include "core/viewmodels/items/EntityPictures.h"
#include "core/viewmodels/stores/StoredChannelProgrammes.h"
#include "core/viewmodels/tests/ItemTestSupport.h"

#include <gtest/gtest.h>

namespace tavlo::viewmodels {
namespace {

using testing::ItemDataTest;
using testing::RunUntil;

class FixedAddress : public IPictureAddressSource {
public:
    std::string PictureBaseAddress() const override { return "http://127.0.0.1/logos"; }
};

// No picture service is set up.
class NoPictureBase : public IPictureAddressSource {
public:
    std::string PictureBaseAddress() const override { return {}; }
};

// Passes every question on to the real source and logs its key. Both methods write to one list, so
// one load of a live channel adds two entries.
class CountingGuide : public IChannelProgrammeSource {
public:
    explicit CountingGuide(std::shared_ptr<IChannelProgrammeSource> inner)
        : inner_(std::move(inner))
    {}
    async::Task<std::optional<models::ProgrammeModel>>
    GetCurrentProgrammeAsync(std::optional<std::string> guideKey,
                             async::CancellationToken token) override
    {
        // Noted before the key is moved into the inner call, after which its content could no
        // longer be relied on. An absent key is logged as an empty string.
        Keys.push_back(guideKey.value_or(""));
        return inner_->GetCurrentProgrammeAsync(std::move(guideKey), std::move(token));
    }
    async::Task<std::optional<models::ProgrammeModel>>
    GetNextProgrammeAsync(std::optional<std::string> guideKey,
                          async::CancellationToken token) override
    {
        Keys.push_back(guideKey.value_or(""));
        return inner_->GetNextProgrammeAsync(std::move(guideKey), std::move(token));
    }
    std::vector<std::string> Keys;

private:
    std::shared_ptr<IChannelProgrammeSource> inner_;
};

// Answers every id with the int 7, so a test can recognise the value and must read it back as an
// int.
class Linked : public ILinkedRecordSource {
public:
    std::vector<base::Guid> Asked;
    async::Task<std::any> GetByIdAsync(base::Guid id, async::CancellationToken) override
    {
        Asked.push_back(id);
        co_return std::any(7);
    }
};

class ChannelItemViewModelTest : public ItemDataTest {
protected:
    ChannelItemViewModelTest()
    {
        // Now is noon: one programme from 11:30 to 12:30, the next from 12:30 to 13:00.
        const auto now = clock_->UtcNow();
        std::vector<models::ProgrammeModel> programmes;
        for (auto [title, from, to] : {std::tuple{"Morning", -30, 30}, {"Lunch", 30, 60}}) {
            models::ProgrammeModel programme;
            // The same text as the guide key set in MakeItem; the store finds a channel's
            // programmes through it.
            programme.Text1 = "news.uk";
            ProgrammeTitle(programme) = title;
            programme.Start = now + base::TimeSpan::FromMinutes(from);
            programme.Stop = now + base::TimeSpan::FromMinutes(to);
            programmes.push_back(programme);
        }
        auto writer = std::make_shared<data::ProgrammeDataService>(database_, options_, mapper_,
                                                                   loggers_, messages_);
        // Waits for the save, so the guide is complete before any test starts a load.
        Wait(writer->SaveAllAsync(programmes, {}));
    }

    // Builds an item on the shared fakes. Its kind decides whether the guide is asked: 0 asks,
    // while 1 and no kind do not.
    std::shared_ptr<ChannelItemViewModel> MakeItem(std::optional<std::int32_t> kind)
    {
        auto model = StoredChannel("News");
        GuideKey(*model) = "news.uk";
        Kind(*model) = kind;
        auto item = std::make_shared<ChannelItemViewModel>(addresses_, guide_, linked_);
        item->SetModel(model);
        // Subscribed after SetModel, so changed_ holds no notifications from setting the model.
        // The subscriptions go to the fixture because they have to outlast this function.
        subscriptions_.push_back(item->Loaded.Subscribe([this](const void*) { ++loaded_; }));
        subscriptions_.push_back(item->PropertyChanged().Subscribe(
            [this](const std::string& name) { changed_.push_back(name); }));
        return item;
    }

    std::shared_ptr<FixedAddress> addresses_ = std::make_shared<FixedAddress>();
    std::shared_ptr<CountingGuide> guide_ =
        std::make_shared<CountingGuide>(std::make_shared<StoredChannelProgrammes>(
            std::make_shared<data::ProgrammeStore>(database_, options_, mapper_, clock_)));
    std::shared_ptr<Linked> linked_ = std::make_shared<Linked>();
    // Counts for all items of a test together, so a test with several items compares with the
    // value before its own load.
    int loaded_ = 0;
    std::vector<std::string> changed_;
    // Declared last and therefore destroyed first, while the counter and the list that the
    // callbacks write to still exist.
    std::vector<base::Subscription> subscriptions_;
};

TEST_F(ChannelItemViewModelTest, LiveChannelLoadsNowAndNextFromTheStoredGuide)
{
    auto item = MakeItem(0);
    item->Load();
    ASSERT_TRUE(RunUntil([&] { return loaded_ == 1; }));

    // One entry for the current and one for the next programme, both asked with the channel's own
    // key.
    EXPECT_EQ(guide_->Keys, (std::vector<std::string>{"news.uk", "news.uk"}));
    EXPECT_EQ(item->CurrentProgrammeTitle(), "Morning");
    EXPECT_EQ(item->NextProgrammeTitle(), "Lunch");
    EXPECT_EQ(std::any_cast<int>(item->LinkedRecord()), 7);
    EXPECT_EQ(linked_->Asked, std::vector<base::Guid>{*item->Model()->Id});
    // Each name must appear exactly once, so both a missing and a repeated notification fail.
    for (const char* name : {"CurrentProgramme", "NextProgramme", "CurrentProgrammeTitle",
                             "NextProgrammeTitle", "LinkedRecord"})
        EXPECT_EQ(std::count(changed_.begin(), changed_.end(), name), 1) << name;
}

TEST_F(ChannelItemViewModelTest, OtherKindsAskNoGuideButStillLinkTheRecord)
{
    for (std::optional<std::int32_t> kind :
         {std::optional<std::int32_t>(1), std::optional<std::int32_t>()}) {
        auto item = MakeItem(kind);
        // Puts in a programme beforehand, so that finding none afterwards proves that Load cleared
        // it and did not merely leave it unset.
        item->SetCurrentProgramme(std::make_shared<models::ProgrammeModel>());
        const int before = loaded_;
        item->Load();
        ASSERT_TRUE(RunUntil([&] { return loaded_ == before + 1; }));
        EXPECT_FALSE(item->CurrentProgramme());
        EXPECT_FALSE(item->NextProgramme());
        EXPECT_EQ(item->CurrentProgrammeTitle(), std::nullopt);
    }
    // Checked after both rounds: neither kind asked the guide, while the linked record was asked
    // for twice, once per item.
    EXPECT_TRUE(guide_->Keys.empty());
    EXPECT_EQ(linked_->Asked.size(), 2u);
}

TEST_F(ChannelItemViewModelTest, EveryLoadRunsAndStopChangesNothing)
{
    auto item = MakeItem(0);
    item->Load();
    // Falls between two loads, and both still finish: two Loaded events and four guide questions,
    // two for each load.
    item->Stop();
    item->Load();
    ASSERT_TRUE(RunUntil([&] { return loaded_ == 2; }));
    EXPECT_EQ(guide_->Keys.size(), 4u);
    EXPECT_EQ(item->NextProgrammeTitle(), "Lunch");
}

TEST_F(ChannelItemViewModelTest, LoadWithoutModelFailsQuietly)
{
    auto item = std::make_shared<ChannelItemViewModel>(addresses_, guide_, linked_);
    auto subscription = item->Loaded.Subscribe([this](const void*) { ++loaded_; });
    item->Load();
    // Runs whatever the load has queued, so a Loaded event arriving late would still be counted
    // before the check.
    async::MainThread::Instance().RunPending();
    EXPECT_EQ(loaded_, 0);
    EXPECT_TRUE(linked_->Asked.empty());
}

TEST_F(ChannelItemViewModelTest, PictureEncodesTheGuideKey)
{
    struct Case {
        std::optional<std::string> key;
        std::optional<std::string> logo;
        std::string expected;
    };
    // A usable guide key wins over the logo, the logo over the default, and "NONE" counts as no
    // key. The key is percent-encoded whole: in "a/b?c" the slash becomes %2F and the question
    // mark %3F, so it stays one path segment and starts no query.
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, kDefaultPicture},
        {std::nullopt, "logo.png", "logo.png"},
        {"NONE", "logo.png", "logo.png"},
        {"bbc one.uk", "logo.png", "http://127.0.0.1/logos/bbc%20one.uk"},
        {"a/b?c", std::nullopt, "http://127.0.0.1/logos/a%2Fb%3Fc"},
    };
    auto item = std::make_shared<ChannelItemViewModel>(addresses_, guide_, linked_);
    // Before any model is set the item already answers with the default picture.
    EXPECT_EQ(item->Picture(), kDefaultPicture);
    EXPECT_EQ(item->DefaultPicture(), kDefaultPicture);
    for (const auto& c : cases) {
        auto model = std::make_shared<models::ChannelModel>();
        GuideKey(*model) = c.key;
        LogoAddress(*model) = c.logo;
        // One item takes all the models in turn, so the picture has to follow the current model
        // and not an earlier result.
        item->SetModel(model);
        EXPECT_EQ(item->Picture(), c.expected) << c.key.value_or("<none>");
    }
    // Without a picture service the playlist's logo shows even for a channel with a guide key.
    auto withoutService =
        std::make_shared<ChannelItemViewModel>(std::make_shared<NoPictureBase>(), guide_, linked_);
    // The guide key is left out of the choice here, and the rest of the order holds: the logo if
    // there is one, otherwise the default.
    for (const auto& [logo, expected] :
         std::vector<std::pair<std::optional<std::string>, std::string>>{
             {"file:///demo/logos/news.png", "file:///demo/logos/news.png"},
             {std::nullopt, kDefaultPicture}}) {
        auto model = std::make_shared<models::ChannelModel>();
        GuideKey(*model) = "tavlo.news";
        LogoAddress(*model) = logo;
        withoutService->SetModel(model);
        EXPECT_EQ(withoutService->Picture(), expected);
    }
}

} // namespace
} // namespace tavlo::viewmodels
