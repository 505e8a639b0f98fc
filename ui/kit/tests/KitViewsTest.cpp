/*
 * Exercises the kit's small views one at a time: gradient view and button, round image, bordered
 * search bar, slider and a cell that shrinks under a touch. Most need no window; they get a frame
 * and a layout pass, after which their layers are inspected. The touch test uses a window and
 * moves the clock forward so that the animations finish.
 */
#include "platform/ui/Window.h"
#include "platform/ui/tests/UiTestSupport.h"
#include "platform/ui/text/TextField.h"
#include "ui/kit/views/BorderedSearchBar.h"
#include "ui/kit/views/ButtonGradientView.h"
#include "ui/kit/views/GradientView.h"
#include "ui/kit/views/ResizableOnTouchCollectionViewCell.h"
#include "ui/kit/views/RoundedCachedImageView.h"
#include "ui/kit/views/Slider.h"

namespace tavlo::kit {
namespace {

using KitViewsTest = ui::testing::UiTest;

TEST_F(KitViewsTest, AGradientViewKeepsItsPointsWhenNoneAreGiven)
{
    GradientView view({ui::Color::black(), ui::Color::white()}, ui::Point{0, 0.5},
                      ui::Point{1, 0.5}, {});
    // The points are left out, so the ones from the constructor must survive while the colours are
    // replaced.
    view.Configure({ui::Color::white(), ui::Color::black()}, std::nullopt, std::nullopt, {0, 1});
    EXPECT_EQ(view.Gradient().startPoint(), (ui::Point{0, 0.5}));
    EXPECT_EQ(view.Gradient().colors().front(), ui::Color::white());
    view.setFrame({5, 5, 120, 40});
    view.layoutIfNeeded();
    // The gradient takes the view's bounds and not its frame, so its origin is 0, 0 although the
    // view sits at 5, 5.
    EXPECT_EQ(view.Gradient().frame(), (ui::Rect{0, 0, 120, 40}));
}

TEST_F(KitViewsTest, TheGradientButtonAddsItsFlatPressedLookOnce)
{
    ButtonGradientView button({ui::Color::systemRed(), ui::Color::systemBlue()}, std::nullopt,
                              std::nullopt, {});
    // With no start point given, the gradient starts at the middle of the top edge.
    EXPECT_EQ(button.GradientLayer()->startPoint(), (ui::Point{0.5, 0}));
    for (int i = 0; i < 3; ++i) {
        button.setHighlighted(true);
        // The repeated call is deliberate: a button that is already highlighted must not get a
        // second layer.
        button.setHighlighted(true);
        EXPECT_EQ(button.GradientLayer()->sublayers().size(), 1u);
        EXPECT_EQ(button.HighlightLayer()->backgroundColor(), ui::Color::systemRed());
        button.setHighlighted(false);
        EXPECT_TRUE(button.GradientLayer()->sublayers().empty());
    }
    // Reconfiguring replaces the gradient rather than stacking a second one.
    button.Configure({}, std::nullopt, std::nullopt, {});
    // Counts gradient layers by their type, since the button's layer may hold other sublayers; a
    // failed cast adds 0.
    std::size_t gradients = 0;
    for (const auto& layer : button.layer().sublayers())
        gradients += dynamic_cast<ui::GradientLayer*>(layer.get()) ? 1 : 0;
    EXPECT_EQ(gradients, 1u);
    // An empty colour list has no first colour to use for the pressed look, so the fixed fallback
    // applies.
    EXPECT_EQ(button.HighlightLayer()->backgroundColor(),
              ButtonGradientView::kFallbackHighlightColor);
}

TEST_F(KitViewsTest, ARoundedImageIsACircle)
{
    RoundedCachedImageView image;
    image.setFrame({0, 0, 48, 48});
    image.layoutIfNeeded();
    // Half of the 48-point side.
    EXPECT_EQ(image.layer().cornerRadius(), 24);
    EXPECT_TRUE(image.layer().masksToBounds());
}

TEST_F(KitViewsTest, SearchFieldsGetARoundedBorderAThirdOfTheirHeight)
{
    BorderedSearchBar bar;
    bar.setFrame({0, 0, 320, 56});
    bar.layoutIfNeeded();
    const auto& field = bar.searchTextField();
    // The height is decided by the toolkit. A height of 0 would make the radius check below pass
    // with 0 = 0, so it is ruled out first.
    ASSERT_GT(field.frame().size.height, 0);
    EXPECT_DOUBLE_EQ(field.layer().cornerRadius(), field.frame().size.height / 3);
    EXPECT_EQ(field.layer().borderWidth(), 1.0);
    EXPECT_EQ(field.layer().borderColor(), bar.BorderColor());
}

TEST_F(KitViewsTest, TheSliderTrackTakesItsHeightAndKeepsItsPlace)
{
    Slider slider;
    const ui::Rect bounds{0, 0, 200, 30};
    // The qualified call gives the toolkit's own track, whose origin and width the kit's slider
    // must keep.
    const auto base = slider.ui::Slider::trackRectForBounds(bounds);
    slider.SetTrackHeight(4);
    const auto track = slider.trackRectForBounds(bounds);
    EXPECT_EQ(track.origin, base.origin);
    EXPECT_EQ(track.size.width, base.size.width);
    EXPECT_EQ(track.size.height, 4);
    // Zero is taken as a real height, not as a sign to return to the default.
    slider.SetTrackHeight(0);
    EXPECT_EQ(slider.trackRectForBounds(bounds).size.height, 0);
}

TEST_F(KitViewsTest, ATouchedCellShrinksAndSpringsBackWhenCancelled)
{
    auto window = std::make_shared<ui::Window>(ui::Rect{0, 0, 300, 300});
    auto cell = std::make_shared<ResizableOnTouchCollectionViewCell>();
    cell->setFrame({50, 50, 100, 100});
    window->addSubview(cell);
    cell->touchesBegan({});
    // The touch handlers are called directly, without a real touch. One second is enough for the
    // press animation to end, so the final scale can be compared.
    advance(1);
    EXPECT_NEAR(cell->transform().a, ResizableOnTouchCollectionViewCell::kPressedScale, 1e-9);
    cell->touchesCancelled({});
    advance(1);
    // The comparison is exact: the cell must end at the identity itself and not merely near it.
    EXPECT_EQ(cell->transform(), ui::AffineTransform::identity());
}

} // namespace
} // namespace tavlo::kit
