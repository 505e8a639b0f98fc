#include "core/viewmodels/screens/CoreConstants.h"

namespace tavlo::viewmodels {

// The application's name opens and heads the list twice: as the first and the fifth text, the
// places where screens show it.
CoreConstants::CoreConstants()
    : constant1_("Tavlo"), constant2_("tavlo.db"), constant3_("downloads"),
      constant4_("recordings"), constant5_("Tavlo"), constant6_("images"), constant7_("logs"),
      constant8_("preferences.json"), constant9_("whats-new")
{}

} // namespace tavlo::viewmodels
