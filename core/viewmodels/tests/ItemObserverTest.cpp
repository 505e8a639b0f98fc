#include "core/viewmodels/items/ItemObserver.h"
#include "core/models/ProgressEventSourceRecord.h"
#include "core/models/ChannelModelFields.h"
#include "core/models/DownloadModelFields.h"
#include "core/viewmodels/items/EntityPictures.h"
#include "core/viewmodels/items/ValueItemViewModel.h"
#include "core/viewmodels/tests/ItemTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

namespace tavlo::viewmodels {
namespace {

using testing::RunUntil;

class FixedAddress : public IPictureAddressSource {
public:
    std::string PictureBaseAddress() const override { return "http://127.0.0.1/pictures"; }
};

class Registry : public ITransferRegistry {
public:
    std::map<std::string, std::shared_ptr<models::TransferReceiver>> Transfers;
    std::shared_ptr<models::TransferReceiver> FindTransfer(std::string sourceAddress) override
    {
        auto found = Transfers.find(sourceAddress);
        return found == Transfers.end() ? nullptr : found->second;
    }
};

class ItemObserverTest : public ::testing::Test {
protected:
    std::shared_ptr<models::DownloadModel> Download(const std::string& address)
    {
        auto download = std::make_shared<models::DownloadModel>();
        download->Id = base::Guid::NewGuid();
        SourceAddress(*download) = address;
        download->State = 1;
        return download;
    }

    std::shared_ptr<FixedAddress> addresses_ = std::make_shared<FixedAddress>();
    std::shared_ptr<Registry> registry_ = std::make_shared<Registry>();
};

TEST_F(ItemObserverTest, CreateAttachesAndTheStateFollowsTheTransferUntilRelease)
{
    auto transfer = std::make_shared<models::EventSourceRecord>();
    registry_->Transfers["http://127.0.0.1/a"] = transfer;
    auto download = Download("http://127.0.0.1/a");
    auto model = std::make_shared<models::ChannelModel>();
    auto observer =
        ItemObserver::Create(model, std::string("tag"), download, addresses_, registry_);
    int announced = 0;
    auto subscription = observer->PropertyChanged().Subscribe([&](const std::string& name) {
        if (name == "ItemState")
            ++announced;
    });

    EXPECT_TRUE(observer->IsAttached());
    EXPECT_EQ(observer->Model(), model);
    EXPECT_EQ(std::any_cast<std::string>(observer->Tag()), "tag");
    EXPECT_EQ(transfer->Id, download->Id);
    std::thread worker([transfer] { transfer->ReportStatus(models::TransferStatus::Completed); });
    worker.join();
    ASSERT_TRUE(RunUntil([&] { return announced == 1; }));
    EXPECT_EQ(observer->ItemState(), std::optional<std::int32_t>(3));

    observer->Release();
    observer->Release();
    EXPECT_FALSE(observer->IsAttached());
    transfer->ReportStatus(models::TransferStatus::Failed);
    async::MainThread::Instance().RunPending();
    EXPECT_EQ(observer->ItemState(), std::optional<std::int32_t>(3));

    observer->SetItem(download);
    EXPECT_TRUE(observer->IsAttached());
}

TEST_F(ItemObserverTest, WithoutTransferOrDownloadTheObserverStaysDetached)
{
    auto none = ItemObserver::Create(nullptr, {}, nullptr, addresses_, registry_);
    EXPECT_FALSE(none->IsAttached());
    EXPECT_EQ(none->ItemState(), std::nullopt);
    auto stored = ItemObserver::Create(nullptr, {}, Download("nowhere"), addresses_, registry_);
    EXPECT_FALSE(stored->IsAttached());
    EXPECT_EQ(stored->ItemState(), std::optional<std::int32_t>(1));
}

// Picture of a downloads-list entry: by guide key (joined as it is), else the logo, else the
// default.
TEST_F(ItemObserverTest, PictureByGuideKeyThenLogoThenDefault)
{
    struct Case {
        bool withModel;
        std::optional<std::string> key;
        std::optional<std::string> logo;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {false, std::nullopt, std::nullopt, kDefaultPicture},
        {true, std::nullopt, std::nullopt, kDefaultPicture},
        {true, std::nullopt, "logo.png", "logo.png"},
        {true, "NoNe", "logo.png", "logo.png"},
        {true, "none", std::nullopt, kDefaultPicture},
        {true, "", "logo.png", "http://127.0.0.1/pictures/"},
        {true, "bbc one.uk", "logo.png", "http://127.0.0.1/pictures/bbc one.uk"},
    };
    for (const auto& c : cases) {
        std::shared_ptr<models::ChannelModel> model;
        if (c.withModel) {
            model = std::make_shared<models::ChannelModel>();
            GuideKey(*model) = c.key;
            LogoAddress(*model) = c.logo;
        }
        auto observer = ItemObserver::Create(model, {}, nullptr, addresses_, registry_);
        EXPECT_EQ(observer->Picture(), c.expected) << c.key.value_or("<none>");
        EXPECT_EQ(observer->DefaultPicture(), kDefaultPicture);
    }
}

TEST(ValueItemViewModelTest, KeepsItsIdentifierAndAnnouncesOnlyValueChanges)
{
    ValueItemViewModel item(9);
    AlternateValueItemViewModel alternate(4);
    std::vector<std::string> changed;
    auto subscription =
        item.PropertyChanged().Subscribe([&](const std::string& name) { changed.push_back(name); });

    EXPECT_EQ(item.Identifier(), 9);
    EXPECT_EQ(alternate.Identifier(), 4);
    EXPECT_FALSE(item.Value());
    item.SetTitle("Title");
    item.SetValue(true);
    item.SetValue(true);
    EXPECT_TRUE(item.Value());
    EXPECT_EQ(changed, std::vector<std::string>{"Value"});
    EXPECT_NE(dynamic_cast<ValueItemViewModel*>(&alternate), nullptr);
}

} // namespace
} // namespace tavlo::viewmodels
