#pragma once

#include "platform/ui/presenters/PresentationAttribute.h"

namespace tavlo::shell {

// How every modal form shows: a form sheet with its own navigation bar for Close and Done.
inline ui::PresentationAttribute ModalFormPresentation()
{
    ui::PresentationAttribute attribute;
    attribute.kind = ui::PresentationKind::Modal;
    attribute.modalStyle = ui::ModalPresentationStyle::FormSheet;
    attribute.wrapping = ui::NavigationWrapping::InNavigationController;
    return attribute;
}

} // namespace tavlo::shell
