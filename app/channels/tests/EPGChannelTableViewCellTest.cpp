#include "app/channels/guide/EPGChannelTableViewCell.h"

#include "app/channels/images/CachedImageView.h"
#include "app/channels/tests/ChannelTestDoubles.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"
#include "testing/ScopedTimeZone.h"

#include <gtest/gtest.h>

namespace tavlo::channels {
namespace {

using testdoubles::ChannelItem;

base::DateTime GuideRowAt(int hour, int minute)
{
    return base::DateTime(2026, 12, 17, hour, minute, 0, base::DateTimeKind::Utc);
}

struct GuideRowCase {
    const char* name;
    LiveRowContent content;
    const char* topLine; // empty: hidden
    const char* firstCaption;
    const char* secondCaption;
};

class EPGChannelTableViewCellTest : public ::testing::TestWithParam<GuideRowCase> {
protected:
    tavlo::testing::ScopedTimeZone utc{"UTC"};
};

TEST_P(EPGChannelTableViewCellTest, ShowsTheChannelAndHidesTheLinesItHasNoTextFor)
{
    const auto& c = GetParam();
    EPGChannelTableViewCell cell;
    cell.SetItem(std::make_shared<ChannelItem>(c.content));

    EXPECT_EQ(cell.ChannelTitleLabel().text(), "Channel One");
    const std::pair<ui::Label*, const char*> lines[] = {
        {&cell.TopLineLabel(), c.topLine},
        {&cell.FirstCaptionLabel(), c.firstCaption},
        {&cell.SecondCaptionLabel(), c.secondCaption},
    };
    for (const auto& [label, text] : lines) {
        EXPECT_EQ(label->text(), text);
        EXPECT_EQ(label->isHidden(), std::string(text).empty()) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, EPGChannelTableViewCellTest,
    ::testing::Values(GuideRowCase{"NowAndNext",
                                   {"Channel One", std::nullopt, "Morning News", "Weather",
                                    GuideRowAt(8, 0), GuideRowAt(9, 30)},
                                   "08:00",
                                   "Morning News",
                                   "09:30  Weather"},
                      GuideRowCase{"NextWithoutItsStart",
                                   {"Channel One", std::nullopt, "Late Film", "Weather",
                                    GuideRowAt(22, 15), std::nullopt},
                                   "22:15",
                                   "Late Film",
                                   "Weather"},
                      GuideRowCase{"NoGuideData", testdoubles::Named("Channel One"), "", "", ""},
                      GuideRowCase{
                          "EmptyTitlesCountAsAbsent",
                          {"Channel One", std::nullopt, "", "", std::nullopt, GuideRowAt(9, 30)},
                          "",
                          "",
                          ""}),
    [](const ::testing::TestParamInfo<GuideRowCase>& info) {
        return std::string(info.param.name);
    });

TEST(EPGChannelTableViewCell, IsAtLeastEightyHighWithAFortyPointLogoBesideTheText)
{
    EPGChannelTableViewCell cell;
    auto content = testdoubles::Named("Channel One");
    content.PiconAddress = "http://127.0.0.1:1/one.png";
    content.NowTitle = "Morning News";
    content.NowStart = GuideRowAt(8, 0);
    cell.SetItem(std::make_shared<ChannelItem>(content));
    cell.setFrame({{0, 0}, {390, 80}});
    cell.layoutIfNeeded();
    cell.layoutIfNeeded();

    EXPECT_GE(cell.heightFittingWidth(390), EPGChannelTableViewCell::kMinimumHeight);
    EXPECT_EQ(cell.PiconView().ImageAddress(), "http://127.0.0.1:1/one.png");
    const auto picon = cell.PiconView().frame();
    EXPECT_EQ(picon.size, (ui::Size{40, 40}));
    EXPECT_NEAR(picon.midY(), 40, 0.5) << "centred in the row";
    const auto top = cell.TopLineLabel().frame();
    const auto stack = cell.OuterStack().frame();
    // At least 10 points, and never less than one line of its text, which would be cut off.
    EXPECT_GE(top.size.height, EPGChannelTableViewCell::kTopLineHeight);
    EXPECT_GE(top.size.height, cell.TopLineLabel().intrinsicContentSize().height);
    EXPECT_NEAR(top.minX(), picon.maxX() + 12, 0.5);
    EXPECT_NEAR(stack.minX(), picon.maxX() + 12, 0.5);
    EXPECT_NEAR(stack.minY(), top.maxY() + 6, 0.5)
        << "the name and captions sit under the top line";
}

TEST(EPGChannelTableViewCell, FollowsTheItemLetsGoOfItWhenReusedAndTakesThePalette)
{
    auto services = testdoubles::ScopedChannelServices::Defaults();
    services.Palette = ChannelPalette{ui::Color::rgba8(1, 1, 1), ui::Color::rgba8(2, 2, 2),
                                      ui::Color::rgba8(3, 3, 3), ui::Color::rgba8(4, 4, 4),
                                      ui::Color::rgba8(5, 5, 5)};
    testdoubles::ScopedChannelServices scope(services);
    EPGChannelTableViewCell cell;
    EXPECT_EQ(cell.ChannelTitleLabel().textColor(), ui::Color::rgba8(1, 1, 1));
    EXPECT_EQ(cell.TopLineLabel().textColor(), ui::Color::rgba8(2, 2, 2));
    EXPECT_EQ(cell.FirstCaptionLabel().textColor(), ui::Color::rgba8(3, 3, 3));
    EXPECT_EQ(cell.SecondCaptionLabel().textColor(), ui::Color::rgba8(3, 3, 3));
    EXPECT_EQ(cell.selectedBackgroundView().backgroundColor(), ui::Color::rgba8(4, 4, 4));

    auto item = std::make_shared<ChannelItem>(testdoubles::Named("Channel One"));
    cell.SetItem(item);
    item->SetContent(testdoubles::Named("Channel Two"));
    EXPECT_EQ(cell.ChannelTitleLabel().text(), "Channel Two");
    cell.prepareForReuse();
    item->SetContent(testdoubles::Named("Channel Three"));
    EXPECT_EQ(cell.ChannelTitleLabel().text(), "Channel Two");
}

} // namespace
} // namespace tavlo::channels
