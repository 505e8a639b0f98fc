#pragma once

#include "app/channels/posters/DrawnEmptyPosterView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/lists/TableViewCell.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace tavlo::catalogue {

// The detail's last row: the other films of the film's group under a heading, small posters
// with their titles side by side, as many as the row's width holds. A tap on one runs
// TileTapped with its place.
class VodChannelRelatedTableViewCell : public ui::TableViewCell {
public:
    struct Tile {
        std::shared_ptr<ui::View> View;
        std::shared_ptr<channels::DrawnEmptyPosterView> Placeholder;
        std::shared_ptr<ui::ImageView> Picture;
        std::shared_ptr<ui::Label> Title;
    };

    static constexpr double kSideMargin = 20;
    static constexpr double kTileWidth = 100;
    static constexpr double kPosterHeight = 150;
    static constexpr double kTileSpacing = 16;
    static constexpr double kHeadingHeight = 28;
    static constexpr double kTitleHeight = 34;
    static constexpr double kRowHeight =
        12 + kHeadingHeight + 8 + kPosterHeight + 6 + kTitleHeight + 16;

    VodChannelRelatedTableViewCell();

    std::shared_ptr<ui::Label> HeadingLabel;
    // Tiles for `count` films; the ones that do not fit the row are hidden.
    const std::vector<Tile>& SetTileCount(std::size_t count);
    const std::vector<Tile>& Tiles() const { return tiles_; }
    std::function<void(std::size_t)> TileTapped;

    void layoutSubviews() override;

private:
    std::vector<Tile> tiles_;
    std::size_t shown_ = 0;
};

} // namespace tavlo::catalogue
