/*
 * Checks the converters that turn view model values into booleans, colours, texts and filtered
 * lists, along with a few shared instances and a handler that does nothing. Conversions go through
 * ConvertWith(), which passes the value as std::any, names the wanted type and casts the result
 * back. The colour and text converters work with objects that the test keeps, so a device or
 * palette can change between two conversions. The list converters get real progress items built on
 * stub services that find nothing.
 */
#include "core/app/texts/TextService.h"
#include "core/viewmodels/converters/ColorConverters.h"
#include "core/viewmodels/items/InstanceHolders.h"
#include "core/viewmodels/converters/ItemStateConverters.h"
#include "core/models/ProgrammeModelFields.h"
#include "core/viewmodels/converters/StateConverters.h"
#include "core/viewmodels/converters/TextConverters.h"
#include "core/viewmodels/tests/ItemTestSupport.h"
#include "platform/async/SyncWait.h"
#include "testing/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <typeindex>

namespace tavlo::viewmodels {
namespace {

// The cast throws std::bad_any_cast unless the converter returns exactly TTo, so each conversion
// also checks the result type.
template <typename TTo>
TTo ConvertWith(const mvvm::IValueConverter& converter, const std::any& value)
{
    return std::any_cast<TTo>(converter.ConvertAny(value, typeid(TTo), {}, "en"));
}

using State = std::optional<std::int32_t>;

TEST(StateConvertersTest, BooleansFromStates)
{
    struct Case {
        State state;
        bool absentOrEnded;
        bool isTwo;
        bool belowTwo;
    };
    // The three answers do not cover every state: state 3 is false in all columns. States 4 and 5
    // share the first column with an absent state.
    const std::vector<Case> cases = {
        {std::nullopt, true, false, false},
        {0, false, false, true},
        {1, false, false, true},
        {2, false, true, false},
        {3, false, false, false},
        {4, true, false, false},
        {5, true, false, false},
    };
    const StateAbsentOrFourOrFiveConverter absentOrEnded;
    const StateIsTwoConverter isTwo;
    const StateBelowTwoConverter belowTwo;
    for (const auto& c : cases) {
        // An absent state is passed as an empty std::any, not as one that holds an empty optional.
        // The -9 below only labels that case in failure messages.
        const std::any value = c.state ? std::any(c.state) : std::any();
        EXPECT_EQ(ConvertWith<bool>(absentOrEnded, value), c.absentOrEnded) << c.state.value_or(-9);
        EXPECT_EQ(ConvertWith<bool>(isTwo, value), c.isTwo) << c.state.value_or(-9);
        EXPECT_EQ(ConvertWith<bool>(belowTwo, value), c.belowTwo) << c.state.value_or(-9);
    }
    // The accepted states run from 0 to 5, and these are the nearest values on either side. They
    // are rejected by an exception and not mapped to false.
    for (std::int32_t outside : {6, -1})
        EXPECT_THROW(ConvertWith<bool>(absentOrEnded, State(outside)), std::out_of_range)
            << outside;
    // A plain integer binds as a present state.
    EXPECT_TRUE(ConvertWith<bool>(isTwo, std::int32_t{2}));

    // Both neighbours of 1 are tried, so neither "not zero" nor "at least one" would pass.
    const IsOneConverter isOne;
    EXPECT_TRUE(ConvertWith<bool>(isOne, std::int32_t{1}));
    EXPECT_FALSE(ConvertWith<bool>(isOne, std::int32_t{0}));
    EXPECT_FALSE(ConvertWith<bool>(isOne, std::int32_t{2}));
}

class FixedDeviceKind : public app::IDeviceKindService {
public:
    // The field is public so that a test can switch the device after the converters were built
    // with it.
    std::int32_t Kind = 1;
    std::int32_t DeviceKind() const override { return Kind; }
};

TEST(ColorConvertersTest, FlagAndDeviceKindPrecedence)
{
    auto palette = std::make_shared<ColorPalette>();
    auto device = std::make_shared<FixedDeviceKind>();
    const ValueFirstColorConverter valueFirst(palette, device);
    const KindFirstColorConverter kindFirst(palette, device);

    EXPECT_EQ(ConvertWith<mvvm::Color>(valueFirst, true), palette->ColorA);
    EXPECT_EQ(ConvertWith<mvvm::Color>(valueFirst, false), palette->ColorB);
    EXPECT_EQ(ConvertWith<mvvm::Color>(kindFirst, true), palette->ColorC);
    EXPECT_EQ(ConvertWith<mvvm::Color>(kindFirst, false), palette->ColorD);

    // The same converters now see another device kind. The first one still lets a true value win
    // with ColorA and uses the large layout colour only for false; the second one looks at the
    // device first and gives its large layout colour for both values.
    device->Kind = app::kLargeLayoutDeviceKind;
    EXPECT_EQ(ConvertWith<mvvm::Color>(valueFirst, true), palette->ColorA);
    EXPECT_EQ(ConvertWith<mvvm::Color>(valueFirst, false),
              ValueFirstColorConverter::LargeLayoutColor());
    EXPECT_EQ(ConvertWith<mvvm::Color>(kindFirst, true),
              KindFirstColorConverter::LargeLayoutColor());
    EXPECT_EQ(ConvertWith<mvvm::Color>(kindFirst, false),
              KindFirstColorConverter::LargeLayoutColor());

    // The palette is read at every conversion.
    palette->ColorA = mvvm::Color::FromRgb(0, 0, 1);
    EXPECT_EQ(ConvertWith<mvvm::Color>(valueFirst, true), mvvm::Color::FromRgb(0, 0, 1));
}

class TextConvertersTest : public ::testing::Test {
protected:
    // The culture is set explicitly so that the English texts below do not depend on the machine's
    // language. The member's initializer has already run when this body starts.
    TextConvertersTest() { texts_->SetCulture("en"); }
    std::shared_ptr<app::TextService> texts_ = app::CreateTextService();
};

TEST_F(TextConvertersTest, CountWithItsUnit)
{
    const CountTextConverter converter(texts_);
    // The plural begins at 2, so 0, 1 and even -3 take the singular. An absent count has a text of
    // its own and is not shown as 0.
    const std::vector<std::pair<State, std::string>> cases = {{std::nullopt, "No channels"},
                                                              {0, "0 channel"},
                                                              {1, "1 channel"},
                                                              {2, "2 channels"},
                                                              {-3, "-3 channel"},
                                                              {250, "250 channels"}};
    for (const auto& [count, text] : cases) {
        const std::any value = count ? std::any(count) : std::any();
        EXPECT_EQ(ConvertWith<std::string>(converter, value), text);
    }
}

TEST_F(TextConvertersTest, EntryShowsItsCountWhenReadyElseItsStatus)
{
    const ModelEntryTextConverter converter(texts_);
    struct Case {
        std::int32_t status;
        std::int32_t number;
        std::string text;
    };
    // Only status 0 shows the number: 12 becomes "12 channels" there, but is ignored for the
    // statuses 1 and 2. A status without a text, here 9, gives an empty string even though a
    // number is set.
    const std::vector<Case> cases = {{0, 0, "0 channel"},
                                     {0, 12, "12 channels"},
                                     {1, 12, "Loading failed"},
                                     {2, 12, "Downloaded"},
                                     {5, 0, "Updating"},
                                     {6, 0, "Saving"},
                                     {9, 3, ""}};
    for (const auto& c : cases) {
        auto entry = std::make_shared<ModelEntry>();
        entry->Model = std::make_shared<models::ServiceRecordA>();
        entry->Model->Integer1 = c.status;
        entry->Number1 = c.number;
        EXPECT_EQ(ConvertWith<std::string>(converter, entry), c.text) << c.status;
    }
    // An entry without a record is also shown as empty text instead of failing.
    EXPECT_EQ(ConvertWith<std::string>(converter, std::make_shared<ModelEntry>()), "");
}

TEST(ProgrammeTimeRangeConverterTest, LocalStartAndStop)
{
    // The expected times hold for this zone only, so it is fixed for the length of the test.
    tavlo::testing::ScopedTimeZone zone("Europe/Berlin");
    const ProgrammeTimeRangeConverter converter;
    // The null pointer is typed, so the converter receives a programme pointer that is null and
    // not an empty std::any.
    EXPECT_EQ(ConvertWith<std::optional<std::string>>(converter,
                                                      std::shared_ptr<models::ProgrammeModel>()),
              std::nullopt);
    struct Case {
        base::DateTime start;
        base::DateTime stop;
        std::string text;
    };
    using base::DateTime;
    using base::DateTimeKind;
    // Each end is converted with the offset valid at its own moment. In January both are one hour
    // ahead of UTC, so 19:05 becomes 20:05. On 29 March the offset changes at 01:00 UTC: 00:30
    // becomes 01:30, but 01:30 becomes 03:30, so a programme of one hour seems to last two.
    const std::vector<Case> cases = {
        {DateTime(2026, 1, 10, 19, 5, 0, DateTimeKind::Utc),
         DateTime(2026, 1, 10, 20, 0, 0, DateTimeKind::Utc), "20:05 - 21:00"},
        // The night the clocks go forward: 01:30 and 02:30 local standard time.
        {DateTime(2026, 3, 29, 0, 30, 0, DateTimeKind::Utc),
         DateTime(2026, 3, 29, 1, 30, 0, DateTimeKind::Utc), "01:30 - 03:30"},
    };
    for (const auto& c : cases) {
        auto programme = std::make_shared<models::ProgrammeModel>();
        programme->Start = c.start;
        programme->Stop = c.stop;
        EXPECT_EQ(ConvertWith<std::optional<std::string>>(converter, programme), c.text);
    }
}

// This stub and the ones after it satisfy the item's constructor without supplying data, so an
// item's state comes from the download set on it.
class NoTransfers : public ITransferRegistry {
public:
    std::shared_ptr<models::TransferReceiver> FindTransfer(std::string) override { return nullptr; }
};

class NoDownloads : public IDownloadLookup {
public:
    async::Task<std::optional<models::DownloadModel>>
    GetByKeyAsync(std::string, async::CancellationToken) override
    {
        co_return std::nullopt;
    }
};

class NoLinkedRecords : public ILinkedRecordSource {
public:
    async::Task<std::any> GetByIdAsync(base::Guid, async::CancellationToken) override
    {
        co_return std::any();
    }
};

// Saving hands the model back unchanged and keeps nothing.
class NoStore : public IChannelModelStore {
public:
    async::Task<models::ChannelModel> SaveAsync(models::ChannelModel model,
                                                async::CancellationToken, bool) override
    {
        co_return model;
    }
};

TEST(ItemStateConvertersTest, GroupsDoNotOverlapAndSkipItemsWithoutDownload)
{
    auto loggers = std::make_shared<base::RecordingLoggerFactory>();
    ProgressItems items;
    // The states are mixed and one item has none. Taking matches in the order of the list gives 0,
    // 1, 2 for the first group and 4, 5 for the last, as expected below.
    for (State state : {State(3), State(0), State(), State(4), State(1), State(5), State(2)}) {
        auto item = std::make_shared<ProgressItemViewModel>(
            std::make_shared<testing::FakePictureLookup>(), std::make_shared<NoStore>(),
            std::make_shared<NoTransfers>(), std::make_shared<NoDownloads>(),
            std::make_shared<NoLinkedRecords>(), loggers);
        // An item without a state gets no download at all, which is the case that the groups have
        // to leave out.
        if (state) {
            auto download = std::make_shared<models::DownloadModel>();
            download->State = *state;
            item->SetItem(download);
        }
        items.push_back(item);
    }
    // The state is read without a check, so this helper suits only lists whose items all have a
    // download.
    auto states = [](const ProgressItems& list) {
        std::vector<std::int32_t> result;
        for (const auto& item : list)
            result.push_back(*item->ItemState());
        return result;
    };
    EXPECT_EQ(states(ConvertWith<ProgressItems>(ItemsInStateZeroToTwoConverter(), items)),
              (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(states(ConvertWith<ProgressItems>(ItemsInStateThreeConverter(), items)),
              (std::vector<std::int32_t>{3}));
    EXPECT_EQ(states(ConvertWith<ProgressItems>(ItemsInStateFourOrFiveConverter(), items)),
              (std::vector<std::int32_t>{4, 5}));
    // An empty list is valid input and gives an empty list.
    EXPECT_TRUE(ConvertWith<ProgressItems>(ItemsInStateThreeConverter(), ProgressItems{}).empty());
}

TEST(InstanceHoldersTest, SharedInstancesAreStableAndDistinct)
{
    // Repeated calls must agree, while the two instances of one holder must stay distinguishable
    // from each other.
    EXPECT_EQ(InstanceHolderA::First(), InstanceHolderA::First());
    EXPECT_NE(InstanceHolderA::First(), InstanceHolderA::Second());
    EXPECT_FALSE(InstanceHolderB::Instance()->Value.has_value());
    EXPECT_EQ(InstanceHolderC::Instance(), InstanceHolderC::Instance());
    NoOpTrueHandler handler;
    // The call only has to return; the handler's asynchronous run has to finish with true.
    handler.Handle();
    EXPECT_TRUE(async::SyncWait(handler.RunAsync()));
}

} // namespace
} // namespace tavlo::viewmodels
