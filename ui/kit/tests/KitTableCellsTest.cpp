/*
 * Builds the kit's table cells outside any table, lays them out at a fixed width and checks
 * heights, margins, colours and constraints. LaidOut() does the building, so a colour scheme has
 * to be registered before it is called. The scheme is shared between tests and cleared after each
 * one. Expected values are mostly read from the cells or from fresh toolkit views rather than
 * written down, so they follow the toolkit's defaults.
 */
#include "platform/ui/ImageView.h"
#include "platform/ui/LayoutEngine.h"
#include "platform/ui/StackView.h"
#include "platform/ui/tests/UiTestSupport.h"
#include "platform/ui/text/TextField.h"
#include "ui/kit/cells/BaseAvatarSubtitleTableViewCell.h"
#include "ui/kit/cells/BaseMultiSubtitleTableViewCell.h"
#include "ui/kit/cells/BaseSingleLabelTableViewCell.h"
#include "ui/kit/cells/LabelAndTextFieldTableViewCell.h"
#include "ui/kit/cells/LabelDescriptionTableViewCell.h"
#include "ui/kit/controllers/ColorScheme.h"

#include <cmath>
#include <limits>

namespace tavlo::kit {
namespace {

// The label and selection colours all differ, so a cell that picks the wrong one is noticed.
class FixedScheme : public ColorScheme {
public:
    ui::Color BackgroundColor() const override { return ui::Color::white(0.1); }
    ui::Color SearchBarColor() const override { return ui::Color::systemBlue(); }
    ui::Color PrimaryColor() const override { return ui::Color::rgba(0.9, 0.9, 0.9); }
    ui::Color SecondaryColor() const override { return ui::Color::rgba(0.6, 0.6, 0.6); }
    ui::Color SelectionColor() const override { return ui::Color::rgba(0.2, 0.3, 0.5); }
};

class KitTableCellsTest : public ui::testing::UiTest {
protected:
    void TearDown() override
    {
        ColorScheme::Register(nullptr);
        UiTest::TearDown();
    }
    // A new cell has no useful frames until layoutIfNeeded has run its constraints. The height of
    // 60 is just a starting frame; tests that care about the fitting height ask for it separately.
    template <typename Cell> std::shared_ptr<Cell> LaidOut(double width = 320)
    {
        auto cell = std::make_shared<Cell>();
        cell->setFrame({0, 0, width, 60});
        cell->layoutIfNeeded();
        return cell;
    }
};

// A cell whose content needs a given height.
class FixedContentCell : public BaseMinimumHeightTableViewCell {
public:
    explicit FixedContentCell(double contentHeight) : contentHeight_(contentHeight) {}

protected:
    void InstallConstraints() override
    {
        auto box = std::make_shared<ui::View>();
        // Otherwise the toolkit would derive constraints from the box's empty frame, and these
        // would conflict with the height set below.
        box->setTranslatesAutoresizingMaskIntoConstraints(false);
        contentView().addSubview(box);
        ui::LayoutConstraint::activate(
            {box->heightAnchor().constraintEqualToConstant(contentHeight_)});
        // Ties the box to the content's edges, so that its fixed height decides how high the row
        // has to be.
        PinToContent(*box, {});
    }

private:
    // Kept in a field because InstallConstraints reads it later, during layout, and not in the
    // constructor.
    double contentHeight_;
};

TEST_F(KitTableCellsTest, TheRowIsNeverLowerThanTheMinimumHeight)
{
    struct Case {
        double minimum, content;
        bool raised;
    };
    // The columns are minimum, content and whether the minimum wins. A content of 44 is raised to
    // 60, while a content of 80 is already higher and keeps its fitted height.
    for (const auto& c : {Case{0, 44, false}, Case{60, 44, true}, Case{60, 80, false}}) {
        FixedContentCell cell(c.content);
        cell.setFrame({0, 0, 320, 44});
        cell.layoutIfNeeded();
        cell.SetMinimumHeight(0);
        // Measured with no minimum, as the reference for the second measurement. It may exceed the
        // content height because margins can add to it, hence the >= below.
        const double fitted = cell.heightFittingWidth(320);
        cell.SetMinimumHeight(c.minimum);
        const double height = cell.heightFittingWidth(320);
        EXPECT_GE(fitted, c.content) << c.minimum << "/" << c.content;
        EXPECT_EQ(height, c.raised ? c.minimum : fitted) << c.minimum << "/" << c.content;
    }
}

TEST_F(KitTableCellsTest, LayoutsKeepTheirMarginsInsideTheRow)
{
    auto single = LaidOut<BaseSingleLabelTableViewCell>();
    auto multi = LaidOut<BaseMultiSubtitleTableViewCell>();
    auto subtitle = LaidOut<BaseSubtitleTableViewCell>();
    // One cell's margin serves for all three, which holds as long as they share the same default
    // margins.
    const double margin = single->contentView().layoutMargins().left;

    // The extra inset is 16 points for the single label and subtitle cells but 8 for the
    // multi-subtitle cell. The tolerance of half a point allows for rounding.
    EXPECT_NEAR(single->TitleLabel->frame().origin.x, margin + 16, 0.5);
    EXPECT_NEAR(subtitle->LabelsStack->frame().origin.x, margin + 16, 0.5);
    EXPECT_NEAR(multi->LabelsStack->frame().origin.x, margin + 8, 0.5);
    EXPECT_NEAR(single->TitleLabel->frame().origin.y, single->contentView().layoutMargins().top + 4,
                0.5);
    EXPECT_EQ(multi->LabelsStack->arrangedSubviews().size(), 3u);
}

TEST_F(KitTableCellsTest, WithoutASchemeCellsBuildWithDefaultColours)
{
    auto subtitle = LaidOut<BaseSubtitleTableViewCell>();
    auto avatar = LaidOut<BaseAvatarSubtitleTableViewCell>();
    EXPECT_EQ(subtitle->TitleLabel->textColor(), ui::Label().textColor());
    EXPECT_EQ(avatar->AvatarImageView->tintColor(), ui::View().tintColor());
    // No selected look of the kit's own: the toolkit's default stays.
    EXPECT_NE(subtitle->selectedBackgroundView().backgroundColor(),
              std::optional(FixedScheme().SelectionColor()));
}

TEST_F(KitTableCellsTest, ARegisteredSchemeColoursTheLabelsAndTheSelection)
{
    // Registered before the cells are built, because they are expected to have its colours right
    // after their first layout.
    ColorScheme::Register(std::make_shared<FixedScheme>());
    const FixedScheme scheme;
    auto multi = LaidOut<BaseMultiSubtitleTableViewCell>();
    auto description = LaidOut<LabelDescriptionTableViewCell>();

    EXPECT_EQ(multi->TitleLabel->textColor(), scheme.PrimaryColor());
    EXPECT_EQ(multi->SubtitleLabel->textColor(), scheme.SecondaryColor());
    EXPECT_EQ(multi->DetailLabel->textColor(), scheme.SecondaryColor());
    EXPECT_EQ(multi->selectedBackgroundView().backgroundColor(), scheme.SelectionColor());
    EXPECT_EQ(description->DescriptionLabel->textColor(), scheme.SecondaryColor());

    // Goes back to the toolkit's label colour even though the scheme is still registered.
    multi->ResetTextColors();
    EXPECT_EQ(multi->TitleLabel->textColor(), ui::Color::label());
}

TEST_F(KitTableCellsTest, RepeatedConstraintPassesInstallTheConstraintsOnce)
{
    auto form = LaidOut<LabelAndTextFieldTableViewCell>();
    // The count covers the whole shared engine, so it is taken after the first layout, and no
    // other view may be created before it is compared.
    const auto active = ui::LayoutEngine::shared().activeCount();
    for (int i = 0; i < 3; ++i) {
        // Marks the cell again on each round; without it the layout would have no reason to run
        // the constraint pass a second time.
        form->setNeedsUpdateConstraints();
        form->layoutIfNeeded();
    }
    EXPECT_TRUE(form->ConstraintsInstalled());
    EXPECT_EQ(ui::LayoutEngine::shared().activeCount(), active);
    // The form row fills the guide edge to edge.
    EXPECT_NEAR(form->RowStack->frame().origin.x, form->contentView().layoutMargins().left, 0.5);
}

TEST_F(KitTableCellsTest, TheAvatarIsAsWideAsAsked)
{
    auto avatar = LaidOut<BaseAvatarSubtitleTableViewCell>();
    EXPECT_NEAR(avatar->AvatarImageView->frame().size.width, avatar->AvatarWidth(), 0.5);
    // The labels must start to the right of the picture's edge, so a wider avatar pushes them
    // along instead of being covered.
    EXPECT_GT(avatar->LabelsStack->frame().origin.x, avatar->AvatarImageView->frame().maxX());
}

} // namespace
} // namespace tavlo::kit
