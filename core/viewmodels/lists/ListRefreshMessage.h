#pragma once

#include "core/models/ListRefreshMessage.h"

namespace tavlo::viewmodels {

// The lists' refresh message is sent by the core's content refresher, below the view models.
using ListRefreshMessage = models::ListRefreshMessage;

} // namespace tavlo::viewmodels
