/*
 * Draws and lays out one list row: a content view with built-in labels and an image, optional
 * backgrounds, an accessory and an editing control. Setters store state and then request layout or
 * redraw, and layoutSubviews turns that state into frames. Both layout and heightFittingWidth take
 * their width from contentFrame, so measured and placed text depend on the same control and
 * accessory columns. Editing controls and standard accessories are not views but strokes painted
 * in drawRect, which is why changes to them need a redraw as well as a layout.
 */
#include "platform/ui/lists/TableViewCell.h"

#include "platform/ui/Font.h"
#include "platform/ui/controllers/CairoFill.h"

#include <algorithm>
#include <cmath>

namespace tavlo::ui {

namespace {
// Used both when placing the built-in views and when measuring the row, so a change here alters
// text wrapping and row height together.
constexpr double kCellMargin = 16;
constexpr double kAccessoryWidth = 34;
// The circles in drawRect are centred at x 22 with radius 11, so they span 11 to 33 and fit inside
// this column.
constexpr double kEditingControlWidth = 40;
constexpr double kVerticalPadding = 11;
constexpr double kImageSide = 29;
const Color kSeparator = Color::rgba8(60, 60, 67, 74);
const Color kSelectedBackground = Color::rgba8(209, 209, 214);
const Color kChevron = Color::rgba8(196, 196, 199);

void SetColor(cairo_t* cr, Color c)
{
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
}
} // namespace

TableViewCell::TableViewCell(TableViewCellStyle style) : style_(style)
{
    // A scrolling list moves its cells without changing them: each cell is drawn once and its
    // image reused until something inside it changes.
    layer().setShouldRasterize(true);
    setBackgroundColor(Color::systemBackground());
    contentView_ = std::make_shared<View>();
    // The cell places its content view; constraints inside it see that frame, yet its size gives
    // way while the table measures a self-sizing row.
    contentView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    contentView_->setLaidOutBySuperview(true);
    addSubview(contentView_);
    // A swipe moves the content view sideways past the cell's edge; clipping keeps it from
    // painting outside the row.
    setClipsToBounds(true);
}

// The label is created on first access, so merely asking for it adds a subview. Layout and
// measuring treat a null label as absent, which keeps unused labels free of cost.
Label& TableViewCell::textLabel()
{
    if (!textLabel_) {
        textLabel_ = std::make_shared<Label>();
        textLabel_->setFont(Font::systemFont(17));
        if (style_ == TableViewCellStyle::Value2) {
            textLabel_->setFont(Font::systemFont(15, FontWeight::Medium));
            textLabel_->setTextColor(tintColor());
            textLabel_->setTextAlignment(TextAlignment::Right);
        }
        contentView_->addSubview(textLabel_);
        setNeedsLayout();
    }
    return *textLabel_;
}

Label& TableViewCell::detailTextLabel()
{
    if (!detailTextLabel_) {
        detailTextLabel_ = std::make_shared<Label>();
        const bool subtitle = style_ == TableViewCellStyle::Subtitle;
        detailTextLabel_->setFont(Font::systemFont(subtitle ? 14 : 17));
        detailTextLabel_->setTextColor(
            style_ == TableViewCellStyle::Value2 ? Color::label() : Color::secondaryLabel());
        if (style_ == TableViewCellStyle::Value1)
            detailTextLabel_->setTextAlignment(TextAlignment::Right);
        contentView_->addSubview(detailTextLabel_);
        setNeedsLayout();
    }
    return *detailTextLabel_;
}

ImageView& TableViewCell::imageView()
{
    if (!imageView_) {
        imageView_ = std::make_shared<ImageView>();
        imageView_->setContentMode(ContentMode::ScaleAspectFit);
        contentView_->addSubview(imageView_);
        setNeedsLayout();
    }
    return *imageView_;
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type)
{
    // The accessory takes width from the content view and is also painted by drawRect, hence both
    // requests.
    accessory_ = type;
    setNeedsLayout();
    setNeedsDisplay();
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> view)
{
    if (accessoryView_)
        accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(view);
    if (accessoryView_)
        addSubview(accessoryView_);
    setNeedsLayout();
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> view)
{
    if (backgroundView_)
        backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    // Index 0 puts it beneath everything else, including a selected background that is already
    // there.
    if (backgroundView_)
        insertSubview(backgroundView_, 0);
    setNeedsLayout();
}

View& TableViewCell::selectedBackgroundView()
{
    if (!selectedBackgroundView_) {
        auto view = std::make_shared<View>();
        view->setBackgroundColor(kSelectedBackground);
        setSelectedBackgroundView(view);
    }
    return *selectedBackgroundView_;
}

void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> view)
{
    if (selectedBackgroundView_)
        selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    if (selectedBackgroundView_) {
        // Above the plain background when there is one, otherwise at the very bottom; either way
        // it stays below the content view.
        insertSubview(selectedBackgroundView_, backgroundView_ ? 1 : 0);
        // No layout is requested here, so the frame is set at once.
        selectedBackgroundView_->setFrame(bounds());
    }
    // If the cell is currently showing selection and null was passed in, this creates the default
    // grey view again.
    updateBackgrounds();
}

// Shows the selected background for a selected or highlighted cell, unless the style is None or
// the round selection control is present, since that control shows the state with its tick. The
// view is created only when first needed. Creating it re-enters this method through
// setSelectedBackgroundView, but the field is already assigned by then, so the nested call finds
// the view and the recursion ends.
void TableViewCell::updateBackgrounds()
{
    const bool shows = (selected_ || highlighted_) &&
                       selectionStyle != TableViewCellSelectionStyle::None &&
                       editingControl_ != TableViewCellEditingControl::Selection;
    if (shows)
        selectedBackgroundView();
    if (selectedBackgroundView_)
        selectedBackgroundView_->setHidden(!shows);
}

void TableViewCell::setSelected(bool selected, bool)
{
    if (selected_ == selected)
        return;
    selected_ = selected;
    updateBackgrounds();
    // The tick in the selection control is painted by drawRect, so swapping the background alone
    // would leave it stale. Highlighting has no painted part and skips this.
    setNeedsDisplay();
}

void TableViewCell::setHighlighted(bool highlighted, bool)
{
    if (highlighted_ == highlighted)
        return;
    highlighted_ = highlighted;
    updateBackgrounds();
}

void TableViewCell::setEditingControl(TableViewCellEditingControl control)
{
    if (editingControl_ == control)
        return;
    editingControl_ = control;
    // Entering or leaving Selection mode changes whether the selected background may show.
    updateBackgrounds();
    setNeedsLayout();
    setNeedsDisplay();
}

void TableViewCell::setShowsSeparator(bool shows)
{
    if (showsSeparator_ == shows)
        return;
    showsSeparator_ = shows;
    setNeedsDisplay();
}

void TableViewCell::setSwipeOffset(double offset)
{
    swipeOffset_ = offset;
    // The content view moves immediately instead of waiting for a layout pass; the redraw below
    // shifts the painted control and accessory by the same offset.
    contentView_->setFrame(contentFrame());
    setNeedsDisplay();
}

double TableViewCell::leadingControlWidth() const
{
    return editingControl_ == TableViewCellEditingControl::None ? 0 : kEditingControlWidth;
}

double TableViewCell::accessoryWidth() const
{
    // A custom accessory view takes precedence over the standard type when reserving width.
    if (accessoryView_)
        return accessoryView_->sizeThatFits(bounds().size).width + kCellMargin;
    return accessory_ == TableViewCellAccessoryType::None ? 0 : kAccessoryWidth;
}

// The area left between the editing control and the accessory. A 320 wide cell with a delete
// control and a chevron gives x 40 and width 320 - 40 - 34 = 246. The swipe offset shifts x but
// not the width, so text does not rewrap during a swipe; the width never drops below zero.
Rect TableViewCell::contentFrame() const
{
    const Rect b = bounds();
    const double leading = leadingControlWidth();
    return {leading + swipeOffset_, 0, std::max(0.0, b.size.width - leading - accessoryWidth()),
            b.size.height};
}

// Returns the cell to an unselected, unswiped, opaque state. Text, image, accessory and editing
// control are left as they were, so whoever configures a recycled cell has to set them.
void TableViewCell::prepareForReuse()
{
    setSelected(false);
    setHighlighted(false);
    setSwipeOffset(0);
    setAlpha(1);
}

void TableViewCell::layoutBuiltInViews(Rect area)
{
    double x = kCellMargin;
    if (imageView_ && imageView_->image()) {
        imageView_->setFrame({x, (area.size.height - kImageSide) / 2, kImageSide, kImageSide});
        x += kImageSide + kCellMargin;
    } else if (imageView_) {
        // An image view without an image collapses to nothing and the text keeps its normal left
        // edge.
        imageView_->setFrame({});
    }
    // With an accessory, its own column already separates the text from the edge, so 4 is enough.
    // For an area 246 wide with an image and an accessory, x is 16 + 29 + 16 = 61, right is 242
    // and the text gets 181.
    const double right = area.size.width - (accessoryWidth() > 0 ? 4 : kCellMargin);
    const double width = std::max(0.0, right - x);
    auto measure = [width](Label& label) { return label.sizeThatFits({width, 1e6}); };
    switch (style_) {
    case TableViewCellStyle::Default:
        if (textLabel_)
            textLabel_->setFrame({x, 0, width, area.size.height});
        if (detailTextLabel_)
            detailTextLabel_->setFrame({});
        break;
    case TableViewCellStyle::Subtitle: {
        const double h1 = textLabel_ ? measure(*textLabel_).height : 0;
        const double h2 = detailTextLabel_ && !detailTextLabel_->text().empty()
                              ? measure(*detailTextLabel_).height
                              : 0;
        const double gap = h2 > 0 ? 2 : 0;
        // Centres both labels as one block. Heights of 20 and 17 in a 60 high row give y = (60 -
        // 20 - 2 - 17) / 2 = 10.5, with the detail at 32.5.
        double y = (area.size.height - h1 - gap - h2) / 2;
        if (textLabel_)
            textLabel_->setFrame({x, y, width, h1});
        if (detailTextLabel_)
            detailTextLabel_->setFrame({x, y + h1 + gap, width, h2});
        break;
    }
    case TableViewCellStyle::Value1: {
        // The detail text takes its natural width up to 60 percent. With 300 available and a
        // natural width of 250 it gets 180, leaving 300 - 180 - 8 = 112 for the title.
        const double detailWidth =
            detailTextLabel_ ? std::min(width * 0.6, measure(*detailTextLabel_).width) : 0;
        if (textLabel_)
            textLabel_->setFrame({x, 0, width - detailWidth - 8, area.size.height});
        if (detailTextLabel_)
            detailTextLabel_->setFrame({right - detailWidth, 0, detailWidth, area.size.height});
        break;
    }
    case TableViewCellStyle::Value2: {
        constexpr double kKeyWidth = 91;
        if (textLabel_)
            textLabel_->setFrame({x, 0, kKeyWidth, area.size.height});
        if (detailTextLabel_)
            detailTextLabel_->setFrame(
                {x + kKeyWidth + 6, 0, width - kKeyWidth - 6, area.size.height});
        break;
    }
    }
}

void TableViewCell::layoutSubviews()
{
    View::layoutSubviews();
    const Rect b = bounds();
    // Must come before layoutBuiltInViews, which reads the content view's bounds.
    contentView_->setFrame(contentFrame());
    if (backgroundView_)
        backgroundView_->setFrame(b);
    if (selectedBackgroundView_)
        selectedBackgroundView_->setFrame(b);
    if (accessoryView_) {
        const Size s = accessoryView_->sizeThatFits(b.size);
        accessoryView_->setFrame({b.size.width - kCellMargin - s.width + swipeOffset_,
                                  (b.size.height - s.height) / 2, s.width, s.height});
    }
    layoutBuiltInViews(contentView_->bounds());
}

// Answers the height the row needs at this width, and resizes the cell as a side effect.
double TableViewCell::heightFittingWidth(double width)
{
    // The width has to be in place first, because contentFrame and accessoryWidth read the cell's
    // bounds.
    setFrame({frame().origin, {width, std::max(frame().size.height, kDefaultHeight)}});
    const Rect area = contentFrame();
    // Any subview besides the built-in three means the content is sized by its constraints, and
    // the built-in text is no longer measured separately.
    bool ownViews = false;
    for (auto& sub : contentView_->subviews())
        if (sub != textLabel_ && sub != detailTextLabel_ && sub != imageView_)
            ownViews = true;
    if (ownViews) {
        // The width is held firmly while the height yields to the constraints. The result is
        // rounded up and is at least 1, without the default height as a minimum.
        const Size fitted = contentView_->systemLayoutSizeFitting(
            {area.size.width, 0}, LayoutPriority::Required, LayoutPriority::FittingSizeLevel);
        return std::max(1.0, std::ceil(fitted.height));
    }
    double textWidth = area.size.width - 2 * kCellMargin;
    if (imageView_ && imageView_->image())
        textWidth -= kImageSide + kCellMargin;
    double height = 0;
    if (textLabel_)
        height += textLabel_->sizeThatFits({textWidth, 1e6}).height;
    if (style_ == TableViewCellStyle::Subtitle && detailTextLabel_ &&
        !detailTextLabel_->text().empty())
        height += 2 + detailTextLabel_->sizeThatFits({textWidth, 1e6}).height;
    // Rounding up avoids cutting off a fraction of a line: text 61.2 high gives 61.2 + 22 = 83.2,
    // so 84. Short text falls back to the default height.
    return std::max(kDefaultHeight, std::ceil(height + 2 * kVerticalPadding));
}

void TableViewCell::drawRect(cairo_t* cr, Rect)
{
    const Rect b = bounds();
    const double midY = b.size.height / 2;
    if (editingControl_ == TableViewCellEditingControl::Selection) {
        const double cx = 22 + swipeOffset_;
        cairo_arc(cr, cx, midY, 11, 0, 2 * M_PI);
        // Filling consumes the arc's path, so the tick starts a fresh one; the unselected branch
        // strokes the same arc as an empty ring.
        if (selected_) {
            SetColor(cr, tintColor());
            cairo_fill(cr);
            SetColor(cr, Color::white());
            cairo_set_line_width(cr, 2);
            cairo_move_to(cr, cx - 5, midY);
            cairo_line_to(cr, cx - 1.5, midY + 3.5);
            cairo_line_to(cr, cx + 5, midY - 4);
            cairo_stroke(cr);
        } else {
            SetColor(cr, kChevron);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
    } else if (editingControl_ == TableViewCellEditingControl::Delete ||
               editingControl_ == TableViewCellEditingControl::Insert) {
        const double cx = 22 + swipeOffset_;
        const bool insert = editingControl_ == TableViewCellEditingControl::Insert;
        cairo_arc(cr, cx, midY, 11, 0, 2 * M_PI);
        SetColor(cr, insert ? Color::systemGreen() : Color::systemRed());
        cairo_fill(cr);
        FillRect(cr, {cx - 6, midY - 1.25, 12, 2.5}, Color::white());
        if (insert)
            FillRect(cr, {cx - 1.25, midY - 6, 2.5, 12}, Color::white());
    }
    // Right edge for the painted accessories, moving with the swipe. At width 320 and no swipe it
    // is 304, and the chevron runs from 297 to 302.5.
    const double ax = b.size.width - kCellMargin + swipeOffset_;
    switch (accessory_) {
    case TableViewCellAccessoryType::DisclosureIndicator:
        SetColor(cr, kChevron);
        cairo_set_line_width(cr, 2.2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_move_to(cr, ax - 7, midY - 6);
        cairo_line_to(cr, ax - 1.5, midY);
        cairo_line_to(cr, ax - 7, midY + 6);
        cairo_stroke(cr);
        break;
    case TableViewCellAccessoryType::Checkmark:
        SetColor(cr, tintColor());
        cairo_set_line_width(cr, 2.2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_move_to(cr, ax - 14, midY);
        cairo_line_to(cr, ax - 9, midY + 5);
        cairo_line_to(cr, ax, midY - 6);
        cairo_stroke(cr);
        break;
    case TableViewCellAccessoryType::DetailButton:
    case TableViewCellAccessoryType::DetailDisclosureButton:
        SetColor(cr, tintColor());
        cairo_set_line_width(cr, 1.5);
        cairo_arc(cr, ax - 10, midY, 9, 0, 2 * M_PI);
        cairo_stroke(cr);
        // The stem and, below, the dot of the letter i, built from two rectangles.
        FillRect(cr, {ax - 11, midY - 2, 2, 7}, tintColor());
        FillRect(cr, {ax - 11, midY - 6, 2, 2}, tintColor());
        break;
    case TableViewCellAccessoryType::None:
        break;
    }
}

// Painted after the subviews so that backgrounds and content cannot cover the separator. The line
// starts past the editing control and ignores the swipe offset, so it stays put while the content
// slides.
void TableViewCell::drawOverSubviews(cairo_t* cr)
{
    if (!showsSeparator_)
        return;
    const Rect b = bounds();
    const double left = separatorInset.left + leadingControlWidth();
    FillRect(cr, {left, b.size.height - 0.5, b.size.width - left - separatorInset.right, 0.5},
             kSeparator);
}

} // namespace tavlo::ui
