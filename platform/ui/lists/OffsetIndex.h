#pragma once

#include <cstddef>
#include <vector>

namespace tavlo::ui {

// The lengths of a long run of rows and the offsets where each starts, kept as prefix sums in a
// Fenwick tree: changing one length and finding the row at an offset both take O(log n), so a
// million rows cost their lengths and nothing more.
class OffsetIndex {
public:
    void reset(std::size_t count, double length);
    std::size_t size() const { return lengths_.size(); }
    double lengthAt(std::size_t index) const { return lengths_[index]; }
    void setLength(std::size_t index, double length);
    // The sum of the lengths before `index` (index == size() gives the total).
    double offsetOf(std::size_t index) const;
    double total() const { return total_; }
    // The row whose span holds `offset`: clamped to the first and last row.
    std::size_t indexAt(double offset) const;
    // Inserting and erasing shift the later rows; both rebuild the tree in O(n).
    void insert(std::size_t index, std::size_t count, double length);
    void erase(std::size_t index, std::size_t count);

private:
    void rebuild();
    std::vector<float> lengths_;
    std::vector<double> tree_;
    double total_ = 0;
};

} // namespace tavlo::ui
