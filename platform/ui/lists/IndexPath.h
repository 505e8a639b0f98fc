#pragma once

#include <compare>
#include <cstddef>
#include <functional>

namespace tavlo::ui {

// A row (or item) within a section of a table or collection.
struct IndexPath {
    int section = 0;
    int row = 0;

    static constexpr IndexPath forRow(int row, int section) { return {section, row}; }
    static constexpr IndexPath forItem(int item, int section) { return {section, item}; }
    constexpr int item() const { return row; }
    constexpr auto operator<=>(const IndexPath&) const = default;
};

} // namespace tavlo::ui

template <> struct std::hash<tavlo::ui::IndexPath> {
    std::size_t operator()(const tavlo::ui::IndexPath& p) const noexcept
    {
        return (std::size_t(unsigned(p.section)) << 32) ^ std::size_t(unsigned(p.row));
    }
};
