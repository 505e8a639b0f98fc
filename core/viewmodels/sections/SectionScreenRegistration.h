#pragma once

#include "platform/di/ServiceCollection.h"

namespace tavlo::viewmodels {

// Registers the view models of the section lists and of the channel lists they open (the live
// section with its list, the films and series of a section, a series' episodes), as transients,
// and the counting and parent services of the section rows when not registered yet. Called by
// ContentScreenRegistration::AddContentScreens.
class SectionScreenRegistration {
public:
    static void AddSectionScreens(di::ServiceCollection& services);
};

} // namespace tavlo::viewmodels
