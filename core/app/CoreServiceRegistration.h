#pragma once

#include "platform/di/ServiceCollection.h"

#include <string>
#include <typeindex>
#include <vector>

namespace tavlo::app {

// Fills the container with the services of the application core: the local database and its
// stores, the ingestion services, the playlist download and the task queue, the coordinator,
// its triggers, the background jobs and their registry. The shell registers before it what
// belongs to the platform: base::ILoggerFactory, models::INotificationSink,
// mvvm::IDialogService and mvvm::TextProvider (a messenger and a clock are added when missing).
// Every service is a lazy singleton, so nothing is built until it is asked for.
class CoreServiceRegistration {
public:
    struct RegisteredService {
        std::type_index Type;
        std::string Name;
    };

    // Answers what it registered, in order, so a caller can check that each resolves.
    static std::vector<RegisteredService> AddCoreServices(di::ServiceCollection& services);
};

} // namespace tavlo::app
