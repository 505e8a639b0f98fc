/*
 * Holds the one shared scheme in a function-local static, null until registered. Registering again
 * replaces it, while holders of the earlier pointer keep that scheme.
 */
#include "ui/kit/controllers/ColorScheme.h"

namespace tavlo::kit {
namespace {
std::shared_ptr<const ColorScheme>& Slot()
{
    static std::shared_ptr<const ColorScheme> scheme;
    return scheme;
}
} // namespace

std::shared_ptr<const ColorScheme> ColorScheme::Registered()
{
    return Slot();
}

void ColorScheme::Register(std::shared_ptr<const ColorScheme> scheme)
{
    Slot() = std::move(scheme);
}

} // namespace tavlo::kit
