#pragma once

#include "platform/di/ServiceCollection.h"

namespace tavlo::viewmodels {

// Registers the film detail and film poster view models (transients) and the film transfers
// they download through, unless the container already has them.
class FilmDetailRegistration {
public:
    static void AddFilmDetailScreens(di::ServiceCollection& services);
};

} // namespace tavlo::viewmodels
