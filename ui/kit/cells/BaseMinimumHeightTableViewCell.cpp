/*
 * Gives table cells a minimum height and a single, delayed installation of their constraints.
 * Measuring and the constraints pass both go through InstallConstraintsOnce, so whichever comes
 * first installs them. The remaining helpers let derived layouts apply scheme colours and pin
 * their root view.
 */
#include "ui/kit/cells/BaseMinimumHeightTableViewCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutGuide.h"
#include "ui/kit/controllers/ColorScheme.h"

#include <cmath>

namespace tavlo::kit {

BaseMinimumHeightTableViewCell::BaseMinimumHeightTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default)
{
    // Only asks for a later pass: a virtual call from this constructor would not reach the derived
    // InstallConstraints, whose views do not exist yet.
    setNeedsUpdateConstraints();
}

double BaseMinimumHeightTableViewCell::heightFittingWidth(double width)
{
    // A cell measured before its first layout pass has its constraints installed first, so
    // that the measurement sees its content.
    InstallConstraintsOnce();
    const double fitted = ui::TableViewCell::heightFittingWidth(width);
    if (std::isnan(fitted))
        return fitted;
    // With a minimum of 60, a fitted 48 becomes 60 and a fitted 72 stays.
    return std::max(fitted, minimumHeight_);
}

void BaseMinimumHeightTableViewCell::updateConstraints()
{
    ui::TableViewCell::updateConstraints();
    InstallConstraintsOnce();
}

void BaseMinimumHeightTableViewCell::InstallConstraintsOnce()
{
    if (constraintsInstalled_)
        return;
    // The flag is set afterwards, so if this throws, the next pass tries again.
    InstallConstraints();
    constraintsInstalled_ = true;
}

void BaseMinimumHeightTableViewCell::ColorAsPrimary(ui::Label& label, const ColorScheme* scheme)
{
    if (scheme)
        label.setTextColor(scheme->PrimaryColor());
}

void BaseMinimumHeightTableViewCell::ColorAsSecondary(ui::Label& label, const ColorScheme* scheme)
{
    if (scheme)
        label.setTextColor(scheme->SecondaryColor());
}

void BaseMinimumHeightTableViewCell::ApplySelectionColor(const ColorScheme* scheme)
{
    if (!scheme)
        return;
    auto selected = std::make_shared<ui::View>();
    selected->setBackgroundColor(scheme->SelectionColor());
    setSelectedBackgroundView(std::move(selected));
}

void BaseMinimumHeightTableViewCell::PinToContent(ui::View& view, ui::EdgeInsets insets)
{
    // `view` must already be inside the content view, so that the constraints have a common
    // ancestor. Insets(4, 16) gives right -16 and bottom -4, which move those edges inwards.
    auto& guide = contentView().layoutMarginsGuide();
    ui::LayoutConstraint::activate({
        view.topAnchor().constraintEqualTo(guide.topAnchor(), insets.top),
        view.leadingAnchor().constraintEqualTo(guide.leadingAnchor(), insets.left),
        view.trailingAnchor().constraintEqualTo(guide.trailingAnchor(), insets.right),
        view.bottomAnchor().constraintEqualTo(guide.bottomAnchor(), insets.bottom),
    });
}

} // namespace tavlo::kit
