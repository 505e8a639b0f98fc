/*
 * Every call builds another provider, so sharing one means passing its pointer around.
 */
#include "core/app/texts/TextService.h"

#include "core/app/texts/AppResources.h"

namespace tavlo::app {

std::shared_ptr<TextService> CreateTextService()
{
    return std::make_shared<TextService>(AppResources::ResourceManager());
}

} // namespace tavlo::app
