/*
 * Maintains row lengths and a tree of partial sums that answers offset and row queries. Tree
 * positions count from 1, so row i lives at node i + 1, and node 0 stays unused. Single length
 * changes patch the tree, while a reset, insertion or erasure rebuilds it.
 */
#include "platform/ui/lists/OffsetIndex.h"

#include <algorithm>

namespace tavlo::ui {

void OffsetIndex::reset(std::size_t count, double length)
{
    lengths_.assign(count, float(length));
    rebuild();
}

void OffsetIndex::rebuild()
{
    const std::size_t n = lengths_.size();
    tree_.assign(n + 1, 0.0);
    total_ = 0;
    // Linear construction: each node passes its sum on to its parent once.
    for (std::size_t i = 1; i <= n; ++i) {
        tree_[i] += lengths_[i - 1];
        total_ += lengths_[i - 1];
        // The expression i & (~i + 1) isolates the lowest set bit: for node 6 it is 2, so the
        // parent is 8.
        const std::size_t parent = i + (i & (~i + 1));
        if (parent <= n)
            tree_[parent] += tree_[i];
    }
}

void OffsetIndex::setLength(std::size_t index, double length)
{
    // Measured between stored float values, so the sums follow what lengths_ really holds rather
    // than the unrounded argument.
    const double delta = float(length) - double(lengths_[index]);
    if (delta == 0)
        return;
    lengths_[index] = float(length);
    total_ += delta;
    for (std::size_t i = index + 1; i < tree_.size(); i += i & (~i + 1))
        tree_[i] += delta;
}

double OffsetIndex::offsetOf(std::size_t index) const
{
    index = std::min(index, lengths_.size());
    double sum = 0;
    // Dropping the lowest bit steps through disjoint ranges: for index 6, node 6 covers rows 4 and
    // 5, then node 4 covers rows 0 to 3.
    for (std::size_t i = index; i > 0; i -= i & (~i + 1))
        sum += tree_[i];
    return sum;
}

std::size_t OffsetIndex::indexAt(double offset) const
{
    const std::size_t n = lengths_.size();
    if (n == 0 || offset <= 0)
        return 0;
    // Descend the tree: the largest prefix whose sum stays at or below the offset.
    std::size_t position = 0;
    std::size_t step = 1;
    while (step * 2 <= n)
        step *= 2;
    double remaining = offset;
    for (; step > 0; step /= 2) {
        const std::size_t next = position + step;
        // Equality moves on, so a boundary belongs to the row starting there: with lengths 10, 20
        // and 30, offset 30 gives row 2.
        if (next <= n && tree_[next] <= remaining) {
            position = next;
            remaining -= tree_[next];
        }
    }
    // An offset at or beyond the total passes every row, so it is held to the last.
    return std::min(position, n - 1);
}

void OffsetIndex::insert(std::size_t index, std::size_t count, double length)
{
    index = std::min(index, lengths_.size());
    lengths_.insert(lengths_.begin() + long(index), count, float(length));
    rebuild();
}

void OffsetIndex::erase(std::size_t index, std::size_t count)
{
    if (index >= lengths_.size())
        return;
    // Limits the range to the rows that exist, so a large count erases through the end.
    count = std::min(count, lengths_.size() - index);
    lengths_.erase(lengths_.begin() + long(index), lengths_.begin() + long(index + count));
    rebuild();
}

} // namespace tavlo::ui
