/*
 * Keeps a pool of film tiles and places them by hand in one line below a heading. SetTileCount
 * grows the pool, records how many tiles are wanted and hands the pool back; layoutSubviews then
 * works out how many of those fit the current width and hides the rest. The pool does not shrink,
 * so a tile's index stays fixed and its tap handler can report it through TileTapped.
 */
#include "app/catalogue/detail/VodChannelRelatedTableViewCell.h"

#include "platform/ui/Font.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>

namespace tavlo::catalogue {

VodChannelRelatedTableViewCell::VodChannelRelatedTableViewCell()
{
    HeadingLabel = std::make_shared<ui::Label>();
    HeadingLabel->setFont(ui::Font::systemFont(18, ui::FontWeight::Semibold));
    HeadingLabel->setTextColor(ui::Color::white());
    contentView().addSubview(HeadingLabel);
}

const std::vector<VodChannelRelatedTableViewCell::Tile>&
VodChannelRelatedTableViewCell::SetTileCount(std::size_t count)
{
    // Only the shortfall is built. Going from 5 films to 3 builds nothing and hides the tiles at 3
    // and 4, which are shown again if the count rises.
    while (tiles_.size() < count) {
        Tile tile;
        tile.View = std::make_shared<ui::View>();
        tile.Placeholder = std::make_shared<channels::DrawnEmptyPosterView>();
        tile.Placeholder->layer().setCornerRadius(6);
        tile.Placeholder->setClipsToBounds(true);
        tile.Picture = std::make_shared<ui::ImageView>();
        tile.Picture->setContentMode(ui::ContentMode::ScaleAspectFill);
        tile.Picture->setClipsToBounds(true);
        tile.Picture->layer().setCornerRadius(6);
        tile.Title = std::make_shared<ui::Label>();
        tile.Title->setFont(ui::Font::systemFont(13, ui::FontWeight::Medium));
        tile.Title->setTextColor(ui::Color::white().withAlphaComponent(0.9));
        tile.Title->setTextAlignment(ui::TextAlignment::Center);
        tile.Title->setNumberOfLines(2);
        tile.View->addSubview(tile.Placeholder);
        tile.View->addSubview(tile.Picture);
        tile.View->addSubview(tile.Title);
        tile.View->setUserInteractionEnabled(true);
        // Read before the push, so it equals the index this tile is about to get; the handler
        // captures it by value.
        const auto place = tiles_.size();
        tile.View->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
            [this, place](ui::GestureRecognizer& recognizer) {
                if (recognizer.state() == ui::GestureRecognizerState::Ended && TileTapped)
                    TileTapped(place);
            }));
        contentView().addSubview(tile.View);
        tiles_.push_back(std::move(tile));
    }
    for (std::size_t i = 0; i < tiles_.size(); ++i)
        tiles_[i].View->setHidden(i >= count);
    // This is the number wanted, not the number visible, so a wider row can bring back tiles that
    // a narrow one hid.
    shown_ = count;
    setNeedsLayout();
    return tiles_;
}

void VodChannelRelatedTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const auto width = contentView().bounds().size.width;
    HeadingLabel->setFrame(
        {kSideMargin, 12, std::max(0.0, width - 2 * kSideMargin), kHeadingHeight});
    const double top = 12 + kHeadingHeight + 8;
    // As many whole tiles as fit, the row's content centred when they do not fill it.
    const auto fits = static_cast<std::size_t>(
        std::max(0.0, (width - 2 * kSideMargin + kTileSpacing) / (kTileWidth + kTileSpacing)));
    // A line of n tiles has only n - 1 gaps, hence the one spacing added to the width. At 400
    // points, (400 - 40 + 16) / 116 is 3.24, cut to 3 tiles, the last ending at 352.
    const auto shown = std::min(fits, shown_);
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        auto& tile = tiles_[i];
        const bool visible = i < shown;
        tile.View->setHidden(!visible);
        if (!visible)
            continue;
        const double x = kSideMargin + static_cast<double>(i) * (kTileWidth + kTileSpacing);
        tile.View->setFrame({x, top, kTileWidth, kPosterHeight + 6 + kTitleHeight});
        // The inner frames are in the tile's own coordinates, so they are the same for each tile.
        tile.Placeholder->setFrame({0, 0, kTileWidth, kPosterHeight});
        tile.Picture->setFrame({0, 0, kTileWidth, kPosterHeight});
        tile.Title->setFrame({0, kPosterHeight + 6, kTileWidth, kTitleHeight});
    }
}

} // namespace tavlo::catalogue
