#pragma once

#include "platform/base/Guid.h"

#include <any>
#include <optional>
#include <string>

namespace tavlo::catalogue {

// The group (a playlist's section) a search result belongs to.
struct SearchResultGroup {
    std::optional<base::Guid> Id;
    std::string Title;
};

// What a search result row or poster shows, and the view model's own item it stands for (handed
// to the open command).
struct SearchResultItem {
    std::string Title;
    std::string Subtitle;
    SearchResultGroup Group;
    std::any Item;
};

} // namespace tavlo::catalogue
