#pragma once

#include "platform/ui/lists/TableViewController.h"

namespace tavlo::kit {

// An empty table controller that search screens fill with their results.
class SearchResultTableViewController : public ui::TableViewController {
public:
    using ui::TableViewController::TableViewController;
};

} // namespace tavlo::kit
