/*
 * Measures labels without drawing them and compares the sizes with one another rather than with
 * fixed pixel values, since those depend on the font. The tests cover growth with text and font
 * size, wrapping, the shared measurement cache, shrinking to fit and styled spans. One test also
 * puts a label into a parent view to check that setting an unchanged value causes no redraw.
 */
#include "platform/ui/Label.h"

#include "UiTestSupport.h"

namespace tavlo::ui {
namespace {

class LabelTest : public testing::UiTest {};

// Long enough to wrap at the narrow widths below and to overflow 200 points at font size 20.
const char* kLong = "The quick brown fox jumps over the lazy dog and keeps on running far away";

TEST_F(LabelTest, SizesGrowWithTextAndFont)
{
    Label small("Hello");
    small.setFont(Font::systemFont(12));
    Label big("Hello");
    big.setFont(Font::systemFont(24));
    Label longer("Hello, world");
    longer.setFont(Font::systemFont(12));
    const Size s = small.intrinsicContentSize(), b = big.intrinsicContentSize(),
               l = longer.intrinsicContentSize();
    EXPECT_GT(s.width, 10);
    EXPECT_GT(s.height, 10);
    // Doubling the font size should roughly double both dimensions; the slack of 0.25 allows for
    // metrics that do not scale exactly.
    EXPECT_NEAR(b.width / s.width, 2, 0.25);
    EXPECT_NEAR(b.height / s.height, 2, 0.25);
    EXPECT_GT(l.width, s.width);
    EXPECT_EQ(l.height, s.height);
    EXPECT_EQ(Label("").intrinsicContentSize(), (Size{0, 0}));
}

struct WrapCase {
    const char* name;
    // Zero means no limit on the number of lines.
    int lines;
    // Zero means no width to wrap at, so even an unlimited label stays on one line.
    double width;
    int expectedLines; // compared with the height of one line
};

class Wrapping : public LabelTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(Wrapping, HeightFollowsLinesAndWidth)
{
    const auto c = GetParam();
    Label one(kLong);
    const double lineHeight = one.intrinsicContentSize().height;
    Label label(kLong);
    label.setNumberOfLines(c.lines);
    label.setPreferredMaxLayoutWidth(c.width);
    const Size s = label.intrinsicContentSize();
    // Lines are counted by dividing the height by that of a one-line label in the same font, with
    // 0.2 of a line allowed for spacing.
    EXPECT_NEAR(s.height / lineHeight, c.expectedLines, 0.2) << s.height << " / " << lineHeight;
    // One-line labels keep their natural width; wrapped ones stay within theirs.
    if (c.width > 0 && c.lines != 1) {
        EXPECT_LE(s.width, c.width);
    }
}

// TwoOfMany caps text that would need more lines at that width. The 5 in NarrowManyLines depends
// on the letter widths of the default font, so a change of font may need a new number there.
INSTANTIATE_TEST_SUITE_P(Table, Wrapping,
                         ::testing::Values(WrapCase{"OneLine", 1, 100, 1},
                                           WrapCase{"Unlimited", 0, 0, 1},
                                           WrapCase{"TwoOfMany", 2, 100, 2},
                                           WrapCase{"AllLines", 0, 2000, 1},
                                           WrapCase{"NarrowManyLines", 0, 150, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LabelTest, NarrowWrappingNeedsMoreLinesThanWide)
{
    Label label(kLong);
    label.setNumberOfLines(0);
    // The height of 0 passed in does not limit the result; the width alone decides the wrapping.
    const double wide = label.sizeThatFits({400, 0}).height;
    const double narrow = label.sizeThatFits({120, 0}).height;
    EXPECT_GT(narrow, wide * 2);
}

TEST_F(LabelTest, MeasurementsAreCached)
{
    // The cache outlives a single label, so it is emptied to keep earlier measurements from being
    // reused. The counter is compared with its value at the start and not with zero.
    TextLayout::clearCacheForTesting();
    Label label("Cached text");
    const auto before = TextLayout::measurementCountForTesting();
    const Size a = label.intrinsicContentSize();
    const Size b = label.intrinsicContentSize();
    label.setTextColor(Color::systemRed()); // colour does not change the size
    const Size c = label.intrinsicContentSize();
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, c);
    // Three size requests cost one measurement, even with the colour change in between; new text
    // then costs one more.
    EXPECT_EQ(TextLayout::measurementCountForTesting(), before + 1);
    label.setText("Other text");
    label.intrinsicContentSize();
    EXPECT_EQ(TextLayout::measurementCountForTesting(), before + 2);
}

TEST_F(LabelTest, ShrinksToFitDownToTheMinimumScale)
{
    Label label(kLong);
    label.setFont(Font::systemFont(20));
    label.setFrame({0, 0, 200, 30});
    // Shrinking is off by default, so the full size comes back although the text is too wide.
    EXPECT_EQ(label.fittedFont().pointSize(), 20);
    label.setAdjustsFontSizeToFitWidth(true);
    label.setMinimumScaleFactor(0.1);
    const Font fitted = label.fittedFont();
    EXPECT_LT(fitted.pointSize(), 20);
    // A separate label shows the natural width at the fitted size, which must be within the
    // frame's 200 points.
    Label probe(kLong);
    probe.setFont(fitted);
    EXPECT_LE(probe.intrinsicContentSize().width, 200);
    label.setMinimumScaleFactor(0.8);
    // The scale factor sets a floor of 20 x 0.8 = 16 points, and shrinking stops there. Changing
    // the factor also takes effect on a label that was already fitted.
    EXPECT_DOUBLE_EQ(label.fittedFont().pointSize(), 16);
}

TEST_F(LabelTest, SettingWhatItAlreadyHasLeavesItsDrawingAlone)
{
    auto root = std::make_shared<View>(Rect{0, 0, 200, 100});
    auto label = std::make_shared<Label>("Evening news");
    label->setFrame({10, 10, 150, 20});
    root->addSubview(label);
    label->setTextColor(Color::systemRed());
    label->setTextAlignment(TextAlignment::Center);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(0.5);
    // Clears the damage left by the setup above, so what hasDamage() reports later comes from the
    // repeated setters.
    root->takeDamage();
    const auto version = label->contentVersion();
    label->setText("Evening news");
    label->setTextColor(Color::systemRed());
    label->setTextAlignment(TextAlignment::Center);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(0.5);
    EXPECT_FALSE(root->hasDamage());
    EXPECT_EQ(label->contentVersion(), version);
    // A real change must still mark the view and raise the version, which shows that the setters
    // compare values and do not simply ignore the call.
    label->setTextColor(Color::systemBlue());
    EXPECT_TRUE(root->hasDamage());
    EXPECT_GT(label->contentVersion(), version);
}

// The span covers the first three characters, "Big", in a 30-point bold font; the rest keeps the
// label's 12 points. One larger span is enough to make the whole line both wider and taller.
TEST_F(LabelTest, AttributedSpansChangeTheSize)
{
    Label plain("Big and small");
    plain.setFont(Font::systemFont(12));
    Label styled;
    styled.setFont(Font::systemFont(12));
    TextSpan big;
    big.start = 0;
    big.length = 3;
    big.font = Font::systemFont(30, FontWeight::Bold);
    big.color = Color::systemRed();
    styled.setAttributedText({"Big and small", {big}});
    EXPECT_GT(styled.intrinsicContentSize().width, plain.intrinsicContentSize().width);
    EXPECT_GT(styled.intrinsicContentSize().height, plain.intrinsicContentSize().height);
    // A span past the end of the text is ignored rather than trusted.
    TextSpan wild;
    wild.start = 500;
    wild.length = 10;
    wild.underline = true;
    styled.setAttributedText({"Big", {wild}});
    EXPECT_GT(styled.intrinsicContentSize().width, 0);
}

} // namespace
} // namespace tavlo::ui
