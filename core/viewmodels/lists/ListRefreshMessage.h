#pragma once

#include "platform/base/Messenger.h"

namespace tavlo::viewmodels {

// Asks the open content lists to refresh themselves (for example after a playlist reload).
class ListRefreshMessage : public base::Message {
public:
    using base::Message::Message;
};

} // namespace tavlo::viewmodels
