#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/lists/TableViewCell.h"

#include <memory>

namespace tavlo::ui {
class Label;
}

namespace tavlo::kit {

class ColorScheme;

// The root of the kit's table cells: a self-sizing row never gets lower than MinimumHeight.
// Its layouts create their views once in the constructor and install their constraints on
// the first constraints pass that can take them.
class BaseMinimumHeightTableViewCell : public ui::TableViewCell {
public:
    BaseMinimumHeightTableViewCell();

    double MinimumHeight() const { return minimumHeight_; }
    void SetMinimumHeight(double height) { minimumHeight_ = height; }

    // The fitted height, raised to MinimumHeight; a height that is not a number stays so.
    double heightFittingWidth(double width) override;
    // Installs the layout's constraints on the first pass only.
    void updateConstraints() override;
    bool ConstraintsInstalled() const { return constraintsInstalled_; }

protected:
    // The layout's constraints; called once, from the first constraints pass.
    virtual void InstallConstraints() {}
    // The margins of the layouts with insets (top, left, bottom, right as signed constants).
    virtual ui::EdgeInsets ContentInsets() const { return Insets(4, 16); }
    // Colours the kit gives its labels: from the registered scheme, or none to keep defaults.
    static void ColorAsPrimary(ui::Label& label, const ColorScheme* scheme);
    static void ColorAsSecondary(ui::Label& label, const ColorScheme* scheme);
    // The selected look from the scheme; without one the toolkit's default stays.
    void ApplySelectionColor(const ColorScheme* scheme);
    // The insets as signed constraint constants: top, left, bottom, right.
    static ui::EdgeInsets Insets(double vertical, double horizontal)
    {
        return {vertical, horizontal, -vertical, -horizontal};
    }
    // Pins `view`'s edges to the content view's margins guide with the insets' constants.
    void PinToContent(ui::View& view, ui::EdgeInsets insets);

private:
    void InstallConstraintsOnce();

    double minimumHeight_ = 0;
    bool constraintsInstalled_ = false;
};

} // namespace tavlo::kit
