#pragma once

#include "platform/ui/AffineTransform.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/lists/IndexPath.h"

#include <string>

namespace tavlo::ui {

enum class CollectionElementCategory { Cell, SupplementaryView };

// Where and how a layout puts one cell or supplementary view.
struct CollectionViewLayoutAttributes {
    IndexPath indexPath;
    CollectionElementCategory category = CollectionElementCategory::Cell;
    // The supplementary kind ("header", "footer" or the layout's own); empty for cells.
    std::string elementKind;
    Rect frame;
    double alpha = 1;
    AffineTransform transform;
    int zIndex = 0;
    bool hidden = false;

    static CollectionViewLayoutAttributes forCell(IndexPath indexPath, Rect frame)
    {
        CollectionViewLayoutAttributes a;
        a.indexPath = indexPath;
        a.frame = frame;
        return a;
    }
    static CollectionViewLayoutAttributes forSupplementaryView(std::string kind,
                                                               IndexPath indexPath, Rect frame)
    {
        CollectionViewLayoutAttributes a;
        a.indexPath = indexPath;
        a.category = CollectionElementCategory::SupplementaryView;
        a.elementKind = std::move(kind);
        a.frame = frame;
        return a;
    }
};

} // namespace tavlo::ui
