/*
 * Collects the optional services of the forms from the container. The palette's colours are copied
 * during the call, so later changes to the palette service don't reach them.
 */
#include "app/shell/settingsforms/FormScreenServices.h"

#include "app/shell/style/PaletteService.h"
#include "platform/di/ServiceProvider.h"

namespace tavlo::shell {

FormServices FormScreenServicesFrom(di::ServiceProvider& provider)
{
    FormServices services;
    services.texts = provider.TryResolve<mvvm::TextProvider>();
    if (auto palette = provider.TryResolve<PaletteService>())
        services.palette = std::make_shared<const FormPalette>(FormPalette::From(*palette));
    return services;
}

} // namespace tavlo::shell
