/*
 * Tests items that show a channel's picture: how Load finds, stores and announces it, how Stop
 * ends a load, and how picture and title are chosen from the model and the attached details.
 * MakeItem connects an item to a fake lookup and a store and records its events in the fixture. A
 * load that has work to do finishes through the main loop, so the tests call RunUntil before they
 * check its outcome. The later tests need no loop: they call the picture helpers directly and
 * compare items by their models.
 */
#include "core/viewmodels/items/EntityItemViewModel.h"
#include "core/viewmodels/items/EntityExtraItemViewModel.h"
#include "core/viewmodels/items/EntityPictures.h"
#include "core/viewmodels/tests/ItemTestSupport.h"

#include <gtest/gtest.h>

namespace tavlo::viewmodels {
namespace {

using testing::FakePictureLookup;
using testing::ItemDataTest;
using testing::RunUntil;

class EntityItemViewModelTest : public ItemDataTest {
protected:
    // The model is set before the subscriptions, so changed_ holds only what happens afterwards. A
    // second call replaces the subscriptions but keeps the counters, which a test then has to
    // reset itself.
    std::shared_ptr<EntityItemViewModel> MakeItem(std::shared_ptr<models::ChannelModel> model)
    {
        auto item = std::make_shared<EntityItemViewModel>(lookup_, store_, loggers_);
        item->SetModel(std::move(model));
        loadedSubscription_ = item->Loaded.Subscribe([this](const void*) { ++loaded_; });
        changedSubscription_ = item->PropertyChanged().Subscribe(
            [this](const std::string& name) { changed_.push_back(name); });
        return item;
    }

    int loaded_ = 0;
    std::vector<std::string> changed_;
    // Held as members so that they outlive MakeItem. They are declared after the counters and are
    // therefore destroyed before them.
    base::Subscription loadedSubscription_;
    base::Subscription changedSubscription_;
};

TEST_F(EntityItemViewModelTest, KnownPictureAnnouncesWithoutAskingAnyService)
{
    auto model = StoredChannel("News");
    PictureAddress(*model) = "http://127.0.0.1/news.png";
    auto item = MakeItem(model);

    item->Load();
    // The item counts as loading right after the call even when the picture is known; the end is
    // reported by a later turn of the loop.
    EXPECT_TRUE(item->IsLoading());
    ASSERT_TRUE(RunUntil([&] { return loaded_ == 1; }));

    EXPECT_TRUE(lookup_->Calls.empty());
    EXPECT_FALSE(item->IsLoading());
    // Compares pointers: a known picture leaves the item with the very same model object.
    EXPECT_EQ(item->Model(), model);
    for (const char* name : {"HasPicture", "HasSecondaryPictures", "Picture", "DisplayTitle"})
        EXPECT_NE(std::find(changed_.begin(), changed_.end(), name), changed_.end()) << name;
    EXPECT_EQ(item->Picture(), "http://127.0.0.1/news.png");
}

TEST_F(EntityItemViewModelTest, FoundPictureIsStoredAndReplacesTheModel)
{
    auto model = StoredChannel("Sport");
    EpisodeNumber(*model) = -1;
    SeasonNumber(*model) = 0;
    lookup_->Answer = "http://127.0.0.1/sport.png";
    auto item = MakeItem(model);

    item->Load();
    ASSERT_TRUE(RunUntil([&] { return loaded_ == 1; }));

    ASSERT_EQ(lookup_->Calls.size(), 1u);
    EXPECT_EQ(lookup_->Calls[0].SearchText, "Sport");
    EXPECT_EQ(lookup_->Calls[0].Number1, std::nullopt);
    // Zero is passed on as a real number, while the -1 set above appears in none of the three.
    EXPECT_EQ(lookup_->Calls[0].Number2, std::optional<std::int32_t>(0));
    EXPECT_EQ(lookup_->Calls[0].Number3, std::nullopt);
    // Storing a found picture gives the item another model object, so a pointer fetched before the
    // load no longer refers to the item's model.
    EXPECT_NE(item->Model(), model);
    EXPECT_EQ(PictureAddress(*item->Model()), "http://127.0.0.1/sport.png");
    EXPECT_TRUE(item->HasPicture());
    EXPECT_FALSE(item->IsLoading());
    // Reads the record back from the store, since the item's own model would not show whether it
    // was saved.
    const auto stored = Reread(*model->Id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(PictureAddress(*stored), "http://127.0.0.1/sport.png");
}

TEST_F(EntityItemViewModelTest, LookupAsksWithTheAlternativeNameWhenTheNameIsAbsent)
{
    auto model = StoredChannel("x");
    // An absent name, not an empty one, is what makes the search fall back to the alternative
    // name.
    Name(*model).reset();
    AlternativeName(*model) = "Line title";
    auto item = MakeItem(model);

    item->Load();
    ASSERT_TRUE(RunUntil([&] { return loaded_ == 1; }));

    ASSERT_EQ(lookup_->Calls.size(), 1u);
    EXPECT_EQ(lookup_->Calls[0].SearchText, "Line title");
}

TEST_F(EntityItemViewModelTest, NothingFoundIsLoggedAsAWarningAndNothingIsStored)
{
    auto model = StoredChannel("Quiet");
    auto item = MakeItem(model);

    item->Load();
    ASSERT_TRUE(RunUntil([&] { return loaded_ == 1; }));

    EXPECT_EQ(item->Picture(), kDefaultPicture);
    EXPECT_EQ(item->Model(), model);
    // Level and name have to occur in the same log line, so a warning about something else does
    // not count.
    bool warned = false;
    for (const auto& line : loggers_->Lines())
        warned |= line.level == base::LogLevel::Warning &&
                  line.message.find("Quiet") != std::string::npos;
    EXPECT_TRUE(warned);
    EXPECT_FALSE(PictureAddress(*Reread(*model->Id)));
}

TEST_F(EntityItemViewModelTest, LoadWithoutModelOrWhileLoadingOnlyReportsLoaded)
{
    auto empty = MakeItem(nullptr);
    empty->Load();
    // No loop turn is needed here: without a model, Loaded is raised within Load itself.
    EXPECT_EQ(loaded_, 1);
    EXPECT_FALSE(empty->IsLoading());

    loaded_ = 0;
    lookup_->Hold = true;
    auto item = MakeItem(StoredChannel("Busy"));
    item->Load();
    ASSERT_TRUE(RunUntil([&] { return lookup_->Calls.size() == 1; }));
    // The first lookup is still held. This second call reports Loaded at once but starts no lookup
    // of its own, so one call remains on record.
    item->Load();
    EXPECT_EQ(loaded_, 1);
    EXPECT_EQ(lookup_->Calls.size(), 1u);
    // Ends the held lookup, which would otherwise still be pending when the test finishes.
    item->Stop();
}

TEST_F(EntityItemViewModelTest, StopCancelsTheLookupAndTheNextLoadRunsAgain)
{
    lookup_->Hold = true;
    auto item = MakeItem(StoredChannel("Movies"));

    item->Load();
    ASSERT_TRUE(RunUntil([&] { return lookup_->Calls.size() == 1; }));
    item->Stop();
    // The item is idle immediately, while the lookup learns of the cancellation only as the loop
    // turns. A cancelled load raises no Loaded.
    EXPECT_FALSE(item->IsLoading());
    ASSERT_TRUE(RunUntil([&] { return lookup_->Cancelled == 1; }));
    EXPECT_EQ(loaded_, 0);

    lookup_->Hold = false;
    lookup_->Answer = "http://127.0.0.1/movies.png";
    item->Load();
    ASSERT_TRUE(RunUntil([&] { return loaded_ == 1; }));
    // One call was cancelled and one is new: stopping does not block a later load.
    EXPECT_EQ(lookup_->Calls.size(), 2u);
    EXPECT_EQ(item->Picture(), "http://127.0.0.1/movies.png");
    EXPECT_FALSE(item->IsLoading());
}

TEST_F(EntityItemViewModelTest, StopWhenIdleDoesNothing)
{
    auto item = MakeItem(StoredChannel("Idle"));
    item->Stop();
    EXPECT_TRUE(changed_.empty());
}

TEST_F(EntityItemViewModelTest, IsActiveAnnouncesOnlyChanges)
{
    auto item = MakeItem(nullptr);
    item->SetIsActive(true);
    item->SetIsActive(true);
    item->SetIsActive(false);
    // Three calls give two announcements: false to true, then true to false. Setting true again is
    // silent.
    EXPECT_EQ(changed_, (std::vector<std::string>{"IsActive", "IsActive"}));
}

// The co_return after the throw makes the method a coroutine, so the exception travels in the task
// and surfaces when it is awaited.
class FailingStore : public IChannelModelStore {
public:
    async::Task<models::ChannelModel> SaveAsync(models::ChannelModel model,
                                                async::CancellationToken, bool) override
    {
        throw std::runtime_error("store refused " + Name(model).value_or(""));
        co_return model;
    }
};

TEST_F(EntityItemViewModelTest, FailedSaveLeavesTheItemLoadingUntilStopped)
{
    lookup_->Answer = "http://127.0.0.1/p.png";
    // Built by hand because MakeItem always passes the working store.
    auto item =
        std::make_shared<EntityItemViewModel>(lookup_, std::make_shared<FailingStore>(), loggers_);
    item->SetModel(StoredChannel("Unsaved"));
    auto subscription = item->Loaded.Subscribe([this](const void*) { ++loaded_; });

    item->Load();
    // The log is the only signal to wait for, since a failed save raises no Loaded.
    ASSERT_TRUE(RunUntil([&] { return loggers_->Contains("store refused Unsaved"); }));
    EXPECT_EQ(loaded_, 0);
    EXPECT_TRUE(item->IsLoading());
    item->Stop();
    EXPECT_FALSE(item->IsLoading());
}

// Picture and title members over the item's own fields and the attached details.
struct PictureCase {
    const char* name;
    // No value and an empty string are different cases: an empty string counts as set and keeps
    // the details from being used.
    std::optional<std::string> own;
    // Both lists matter only when withDetails is true; otherwise the helpers receive a null
    // pointer for the details.
    std::vector<std::string> pictures;
    std::vector<std::string> secondary;
    bool withDetails;
    bool hasPicture;
    std::string picture;
    // Falls back to the main picture and then to the default, whereas secondaryOrNone has no
    // fallback.
    std::string secondaryPicture;
    std::optional<std::string> secondaryOrNone;
};

class EntityPicturesTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(EntityPicturesTest, PicksOwnThenDetailsThenDefault)
{
    const auto& c = GetParam();
    auto model = std::make_shared<models::ChannelModel>();
    PictureAddress(*model) = c.own;
    std::shared_ptr<ItemDetails> details;
    if (c.withDetails) {
        details = std::make_shared<ItemDetails>();
        details->PictureAddresses = c.pictures;
        details->SecondaryPictureAddresses = c.secondary;
    }
    EXPECT_EQ(EntityPictures::HasPicture(model, details), c.hasPicture);
    EXPECT_EQ(EntityPictures::Picture(model, details), c.picture);
    EXPECT_EQ(EntityPictures::SecondaryPicture(model, details), c.secondaryPicture);
    EXPECT_EQ(EntityPictures::SecondaryPictureOrNone(details), c.secondaryOrNone);
    // The expectation is derived from the list, which also holds without details because that case
    // has an empty list.
    EXPECT_EQ(EntityPictures::HasSecondaryPictures(details), !c.secondary.empty());
}

// With two pictures in the details the first one wins, "d.png" over "e.png". The lambda turns each
// case name into part of the test name, so names may contain only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntityPicturesTest,
    ::testing::Values(
        PictureCase{"Nothing",
                    std::nullopt,
                    {},
                    {},
                    false,
                    false,
                    kDefaultPicture,
                    kDefaultPicture,
                    std::nullopt},
        PictureCase{
            "Own", "own.png", {"d.png"}, {}, true, true, "own.png", "own.png", std::nullopt},
        PictureCase{"EmptyOwnHidesDetails", "", {"d.png"}, {}, true, false, "", "", std::nullopt},
        PictureCase{"FromDetails",
                    std::nullopt,
                    {"d.png", "e.png"},
                    {"s.png"},
                    true,
                    true,
                    "d.png",
                    "s.png",
                    "s.png"},
        PictureCase{"EmptyDetailsList",
                    std::nullopt,
                    {},
                    {},
                    true,
                    false,
                    kDefaultPicture,
                    kDefaultPicture,
                    std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EntityPicturesTitleTest, DetailsTitleThenAlternativeThenName)
{
    auto model = std::make_shared<models::ChannelModel>();
    Name(*model) = "Name";
    auto details = std::make_shared<ItemDetails>();
    EXPECT_EQ(EntityPictures::DisplayTitle(model, nullptr), "Name");
    // Details without any title do not hide the model's name.
    EXPECT_EQ(EntityPictures::DisplayTitle(model, details), "Name");
    details->AlternativeTitle = "Alternative";
    EXPECT_EQ(EntityPictures::DisplayTitle(model, details), "Alternative");
    details->Title = "Title";
    EXPECT_EQ(EntityPictures::DisplayTitle(model, details), "Title");
    EXPECT_EQ(EntityPictures::DisplayTitle(nullptr, nullptr), std::nullopt);
}

TEST(BaseEntityItemViewModelTest, EqualityAndHashFollowTheModel)
{
    auto key = data::testing::Key(7);
    auto a = std::make_shared<models::ChannelModel>();
    a->Id = key;
    // A copy, so the two models are different objects with the same Id; equality between items
    // must not depend on the pointer.
    auto b = std::make_shared<models::ChannelModel>(*a);
    BaseEntityItemViewModel first;
    BaseEntityItemViewModel second;
    EntityExtraItemViewModel extra;
    // Two items without a model are equal and hash to 0, but an item with a model never equals one
    // without.
    EXPECT_TRUE(first.Equals(&second));
    EXPECT_EQ(first.Hash(), 0);
    first.SetModel(a);
    EXPECT_FALSE(first.Equals(&second));
    EXPECT_FALSE(first.Equals(nullptr));
    second.SetModel(b);
    extra.SetModel(b);
    EXPECT_TRUE(first.Equals(&second));
    EXPECT_EQ(first.Hash(), second.Hash());
    EXPECT_NE(first.Hash(), 0);
    // Equals looks at the model alone and accepts another item class, while EqualsObject also
    // requires the same class.
    EXPECT_TRUE(first.Equals(&extra));
    EXPECT_FALSE(first.EqualsObject(&extra));
    EXPECT_TRUE(first.EqualsObject(&second));
    // second points to this same model, so the new Id takes effect at once. Equality is worked out
    // from the current Id and not from one remembered by SetModel.
    b->Id = data::testing::Key(8);
    EXPECT_FALSE(first.Equals(&second));
}

} // namespace
} // namespace tavlo::viewmodels
