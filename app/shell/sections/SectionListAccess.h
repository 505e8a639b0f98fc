#pragma once

#include "platform/mvvm/ICommand.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tavlo::shell {

// What a section list reads of its view model and of each section item. This default reads
// members of these names; a view model that names them otherwise gets a specialisation next
// to its registration.
template <typename TViewModel> struct SectionListAccess {
    // The view-model property that announces a new section collection, and the text property
    // shown as the screen's title.
    static constexpr const char* kSectionsProperty = "Sections";
    static constexpr const char* kTitlePath = "Title";

    static auto& Sections(TViewModel& viewModel) { return viewModel.Sections(); }
    static std::shared_ptr<mvvm::ICommand> OpenCommand(TViewModel& viewModel)
    {
        return viewModel.OpenSectionCommand();
    }
    template <typename TItem> static std::string Name(const TItem& item) { return item.Name(); }
    template <typename TItem> static std::optional<std::int32_t> Count(const TItem& item)
    {
        return item.Count();
    }
    // A section the live list never opens by itself (a section with nothing to show).
    template <typename TItem> static bool IsSkipped(const TItem& item) { return item.IsSkipped(); }
};

} // namespace tavlo::shell
