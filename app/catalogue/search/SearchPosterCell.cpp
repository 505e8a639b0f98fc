/*
 * Draws a search result as a tinted card bearing the title's initial, with the title below. The
 * constructor builds the view tree once, Show refills it for a result, and layoutSubviews places
 * the parts by hand whenever the cell's size changes.
 */
#include "app/catalogue/search/SearchPosterCell.h"

namespace tavlo::catalogue {

SearchPosterCell::SearchPosterCell()
    : poster_(std::make_shared<kit::GradientView>()), initial_(std::make_shared<ui::Label>()),
      title_(std::make_shared<ui::Label>())
{
    // The corner radius alone does not cut off sublayers or subviews; clipping does.
    poster_->setClipsToBounds(true);
    poster_->layer().setCornerRadius(8);
    initial_->setFont(ui::Font::systemFont(40, ui::FontWeight::Bold));
    initial_->setTextAlignment(ui::TextAlignment::Center);
    initial_->setTextColor(ui::Color::white(1, 0.85));
    title_->setFont(ui::Font::systemFont(13, ui::FontWeight::Medium));
    title_->setNumberOfLines(2);
    title_->setTextAlignment(ui::TextAlignment::Center);
    poster_->addSubview(initial_);
    contentView().addSubview(poster_);
    contentView().addSubview(title_);
}

void SearchPosterCell::Show(const std::string& title, ui::Color tint, ui::Color textColor)
{
    poster_->Configure({tint, tint.withAlphaComponent(0.55)}, ui::Point{0, 0}, ui::Point{1, 1}, {});
    initial_->setText(title.empty() ? std::string() : title.substr(0, 1));
    title_->setText(title);
    title_->setTextColor(textColor);
}

void SearchPosterCell::layoutSubviews()
{
    kit::ResizableOnTouchCollectionViewCell::layoutSubviews();
    const ui::Rect b = contentView().bounds();
    const double titleHeight = 36;
    // The title strip takes 36 off the height: a cell of 120 by 216 gets a poster of 120 by 180,
    // and a title 34 high that starts at 182, leaving a gap of 2.
    poster_->setFrame({0, 0, b.width(), b.height() - titleHeight});
    // The initial lives inside the poster, so it takes the poster's bounds, which are right only
    // once the frame above is set.
    initial_->setFrame(poster_->bounds());
    title_->setFrame({0, b.height() - titleHeight + 2, b.width(), titleHeight - 2});
}

} // namespace tavlo::catalogue
