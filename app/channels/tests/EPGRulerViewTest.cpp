/*
 * Checks the ruler above the guide: a day cut into 96 quarter-hour slots, with a label on the hour
 * and ticks between. Each case fixes the measures, builds a ruler as wide as the day and lays it
 * out before its slots are read.
 */
#include "app/channels/guide/EPGRulerView.h"
#include "GuideScreenFixture.h"
#include "app/channels/guide/EPGTickView.h"

#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"

#include <gtest/gtest.h>

namespace tavlo::channels {
namespace {

class EPGRulerViewTest : public ::testing::Test {
protected:
    // The measures are process-wide; the last case's wider ones must not reach other tests.
    ~EPGRulerViewTest() override { app::GuideLayoutMetrics::ResetForTesting(); }
};

TEST_F(EPGRulerViewTest, AnHourLabelAndThreeTicksPerHourInQuarterHourSlots)
{
    struct Case {
        std::optional<std::int32_t> kind;
        double slotWidth;
    };
    for (const auto& c : {Case{std::nullopt, 45}, Case{3, 75}}) {
        // Needed before the ruler is built and sized: the day is 96 x 45 = 4320 points wide, or 96
        // x 75 = 7200 for kind 3.
        testing::UseDeviceKind(c.kind);
        EPGRulerView ruler(base::DateTime(2026, 6, 10, 0, 0, 0, base::DateTimeKind::Local));
        ruler.setFrame({0, 0, app::GuideLayoutMetrics::TotalWidth(), 30});
        ruler.layoutIfNeeded();
        // The slots sit in a nested stack, which is laid out here so that their frames hold before
        // they are read.
        ruler.Slots().layoutIfNeeded();
        const auto& slots = ruler.Slots().arrangedSubviews();
        ASSERT_EQ(slots.size(), 96u);
        std::vector<std::string> hours;
        int ticks = 0;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_DOUBLE_EQ(slots[i]->frame().size.width, c.slotWidth);
            EXPECT_DOUBLE_EQ(slots[i]->frame().origin.x, c.slotWidth * double(i));
            // Every fourth slot starts an hour: slot 52 is 13:00 and becomes hours[13].
            if (i % 4 == 0) {
                auto* label = dynamic_cast<ui::Label*>(slots[i].get());
                ASSERT_NE(label, nullptr);
                hours.push_back(label->text());
            } else {
                auto* tick = dynamic_cast<EPGTickView*>(slots[i].get());
                ASSERT_NE(tick, nullptr);
                tick->layoutIfNeeded();
                // 22 + 8 = 30, so the mark stands on the ruler's lower edge, with the same size
                // for both device kinds.
                EXPECT_EQ(tick->Mark().frame(), (ui::Rect{0, 22, 3, 8}));
                ++ticks;
            }
        }
        EXPECT_EQ(ticks, 72);
        ASSERT_EQ(hours.size(), 24u);
        EXPECT_EQ(hours.front(), "00:00");
        EXPECT_EQ(hours[13], "13:00");
        EXPECT_EQ(hours.back(), "23:00");
    }
}

} // namespace
} // namespace tavlo::channels
