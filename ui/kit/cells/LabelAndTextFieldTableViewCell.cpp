/*
 * Lays out a title and an editable field side by side in a horizontal stack. The constructor
 * builds the stack and colours the title, and InstallConstraints pins only the stack, which places
 * both views inside it.
 */
#include "ui/kit/cells/LabelAndTextFieldTableViewCell.h"

#include "platform/ui/text/TextField.h"
#include "ui/kit/cells/KitLabels.h"
#include "ui/kit/controllers/ColorScheme.h"
#include "ui/kit/views/KitStyle.h"

namespace tavlo::kit {

LabelAndTextFieldTableViewCell::LabelAndTextFieldTableViewCell()
{
    const auto scheme = ColorScheme::Registered();
    RowStack = KitLabels::Stack(ui::LayoutAxis::Horizontal, 4);
    contentView().addSubview(RowStack);
    TitleLabel = KitLabels::OneLine(KitStyle::TitleFont());
    TextField = std::make_shared<ui::TextField>();
    TextField->setTranslatesAutoresizingMaskIntoConstraints(false);
    // With no border, no background and the title's font, the field reads as part of the row.
    TextField->setBorderStyle(ui::TextBorderStyle::None);
    TextField->setBackgroundColor(std::nullopt);
    TextField->setFont(KitStyle::TitleFont());
    RowStack->addArrangedSubview(TitleLabel);
    RowStack->addArrangedSubview(TextField);
    ColorAsPrimary(*TitleLabel, scheme.get());
    ApplySelectionColor(scheme.get());
}

void LabelAndTextFieldTableViewCell::InstallConstraints()
{
    // Empty insets are passed here instead of ContentInsets().
    PinToContent(*RowStack, {});
}

} // namespace tavlo::kit
