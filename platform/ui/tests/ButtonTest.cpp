/*
 * Checks how a button turns window touches into control events, and how its titles, colours and
 * size are worked out, then how an image is placed in its view. The touch tests send phases
 * through a Window instead of calling the button, so hit testing and tracking take part. Actions
 * added in the fixture append words to one string, which lets a test compare both the events and
 * their order. The content mode cases need no window, since they call a static function with plain
 * rectangles.
 */
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"

#include "UiTestSupport.h"

namespace tavlo::ui {
namespace {

class ButtonTest : public testing::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        window = std::make_shared<Window>(Rect{0, 0, 400, 400});
        button = Button::create();
        button->setTitle("Play");
        button->setFrame({100, 100, 100, 44});
        window->addSubview(button);
        // The trailing space in each word separates the events, so a press and release reads "down
        // up-inside ".
        button->addAction(ControlEvent::TouchUpInside, [this](Control&) { log += "up-inside "; });
        button->addAction(ControlEvent::TouchUpOutside, [this](Control&) { log += "up-outside "; });
        button->addAction(ControlEvent::TouchDown, [this](Control&) { log += "down "; });
    }
    std::shared_ptr<Window> window;
    std::shared_ptr<Button> button;
    std::string log;
};

// One gesture: pressed at down, moved to and released at up, with the text the log must then hold.
struct TouchCase {
    const char* name;
    Point down, up;
    std::string log;
};

class Touches : public ButtonTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(Touches, SendTheRightEvents)
{
    const auto& c = GetParam();
    window->sendTouch(1, TouchPhase::Began, c.down, 0);
    window->sendTouch(1, TouchPhase::Moved, c.up, 0.05);
    window->sendTouch(1, TouchPhase::Ended, c.up, 0.1);
    EXPECT_EQ(log, c.log);
    EXPECT_FALSE(button->isHighlighted());
}

// The button covers x 100 to 200 and y 100 to 144. WithinSlop ends at x 250, 50 points past the
// right edge, and still counts as inside; (390, 390) does not. Missed starts off the button, so
// sliding onto it later sends nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, Touches,
    ::testing::Values(TouchCase{"Inside", {150, 120}, {152, 121}, "down up-inside "},
                      TouchCase{"WithinSlop", {150, 120}, {250, 120}, "down up-inside "},
                      TouchCase{"DraggedAway", {150, 120}, {390, 390}, "down up-outside "},
                      TouchCase{"Missed", {50, 50}, {150, 120}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, HighlightsWhileHeldAndIgnoresTouchesWhenDisabled)
{
    window->sendTouch(1, TouchPhase::Began, {150, 120}, 0);
    EXPECT_TRUE(button->isHighlighted());
    // A held button shows its normal title colour at 0.3 of the alpha.
    EXPECT_EQ(button->titleColorForState(button->state()).alpha, Color::systemBlue().alpha * 0.3);
    window->sendTouch(1, TouchPhase::Cancelled, {150, 120}, 0);
    EXPECT_FALSE(button->isHighlighted());
    button->setEnabled(false);
    window->sendTouch(2, TouchPhase::Began, {150, 120}, 1);
    window->sendTouch(2, TouchPhase::Ended, {150, 120}, 1);
    // The single "down " comes from the first touch: cancelling it sends no up event, and the
    // disabled button ignores touch 2.
    EXPECT_EQ(log, "down ");
    EXPECT_EQ(button->titleColorForState(button->state()), Color::systemGray());
}

TEST_F(ButtonTest, TitlesAndColoursFallBackToNormal)
{
    button->setTitle("Pause", ControlState::Selected);
    button->setTitleColor(Color::systemRed(), ControlState::Normal);
    EXPECT_EQ(button->currentTitle(), "Play");
    button->setSelected(true);
    EXPECT_EQ(button->currentTitle(), "Pause");
    EXPECT_EQ(button->titleLabel().text(), "Pause");
    // No colour was set for Selected, so the Normal one is used.
    EXPECT_EQ(button->titleColorForState(ControlState::Selected), Color::systemRed());
    EXPECT_EQ(button->titleForState(ControlState::Highlighted), "Play");
}

TEST_F(ButtonTest, IntrinsicSizeHoldsImageTitleAndInsets)
{
    auto plain = Button::create(ButtonType::Custom);
    plain->setTitle("Go");
    // Measured before the image and insets are added, so the title's share does not depend on the
    // font's exact metrics.
    const Size title = plain->intrinsicContentSize();
    plain->setImage(Image::filled(20, 10, 0xff000000));
    plain->setImageTitleSpacing(6);
    plain->setContentEdgeInsets({4, 8, 4, 8});
    const Size both = plain->intrinsicContentSize();
    // Image 20, spacing 6 and side insets 8 + 8 add to the title's width. The height takes the
    // taller of title and image, plus 4 + 4.
    EXPECT_EQ(both.width, title.width + 20 + 6 + 16);
    EXPECT_EQ(both.height, std::max(title.height, 10.0) + 8);
    plain->setFrame({{0, 0}, both});
    plain->layoutIfNeeded();
    EXPECT_EQ(plain->imageView().frame().origin.x, 8);
    // Left inset 8 + image 20 + spacing 6 = 34. The frame is exactly the intrinsic size, so no
    // spare width shifts this.
    EXPECT_EQ(plain->titleLabel().frame().origin.x, 34);
}

struct ModeCase {
    ContentMode mode;
    Rect expected;
};

class ContentModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ContentModes, PlaceTheImage)
{
    // A 200x100 image in a 100x100 view.
    EXPECT_EQ(ImageView::contentRect(GetParam().mode, {200, 100}, {0, 0, 100, 100}),
              GetParam().expected);
}

// Fit scales by 0.5 to 100x50 and centres it at y = (100 - 50) / 2 = 25. Fill needs scale 1 to
// cover the height, leaving x = (100 - 200) / 2 = -50. Center, Top and Bottom agree because the
// image is as tall as the view.
INSTANTIATE_TEST_SUITE_P(Table, ContentModes,
                         ::testing::Values(ModeCase{ContentMode::ScaleToFill, {0, 0, 100, 100}},
                                           ModeCase{ContentMode::ScaleAspectFit, {0, 25, 100, 50}},
                                           ModeCase{ContentMode::ScaleAspectFill,
                                                    {-50, 0, 200, 100}},
                                           ModeCase{ContentMode::Center, {-50, 0, 200, 100}},
                                           ModeCase{ContentMode::Top, {-50, 0, 200, 100}},
                                           ModeCase{ContentMode::Bottom, {-50, 0, 200, 100}},
                                           ModeCase{ContentMode::Left, {0, 0, 200, 100}},
                                           ModeCase{ContentMode::Right, {-100, 0, 200, 100}}));

TEST(ImageView, IntrinsicSizeIsTheImageSizeInPoints)
{
    ImageView view;
    EXPECT_EQ(view.intrinsicContentSize(), (Size{kNoIntrinsicMetric, kNoIntrinsicMetric}));
    // 40x20 pixels need 800 values; at scale 2 they measure 20x10 points.
    view.setImage(std::make_shared<Image>(40, 20, std::vector<std::uint32_t>(800), 2.0));
    EXPECT_EQ(view.intrinsicContentSize(), (Size{20, 10}));
}

} // namespace
} // namespace tavlo::ui
