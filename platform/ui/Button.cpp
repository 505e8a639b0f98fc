/*
 * Resolves per-state tables of titles, colours and images into what one label and one image view
 * show. The title, colour and image setters edit a table and call refresh(), which looks up the
 * current state and pushes the results into both subviews; state and tint changes take the same
 * route. intrinsicContentSize() and layoutSubviews() then measure those subviews, so they depend
 * on refresh() having run. The background bypasses the subviews and is looked up while drawing.
 */
#include "platform/ui/Button.h"

#include <algorithm>

namespace tavlo::ui {

Button::Button(ButtonType type)
    : type_(type), titleLabel_(std::make_shared<Label>()), imageView_(std::make_shared<ImageView>())
{
    titleLabel_->setFont(
        Font::systemFont(type == ButtonType::System ? 15 : 17,
                         type == ButtonType::System ? FontWeight::Medium : FontWeight::Regular));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    imageView_->setContentMode(ContentMode::ScaleAspectFit);
    imageView_->setRenderingMode(type == ButtonType::System ? ImageRenderingMode::AlwaysTemplate
                                                            : ImageRenderingMode::AlwaysOriginal);
    addSubview(imageView_);
    addSubview(titleLabel_);
    // Registered first, so tapped is raised before any action added later for the same event, and
    // this entry takes token 1. The button's own action list holds the lambda, so a shared_ptr
    // captured here instead of this would form a cycle.
    addAction(ControlEvent::TouchUpInside, [this](Control&) { tapped.Raise(); });
    // Nothing is set yet, so this hides both subviews and they take no space.
    refresh();
}

std::shared_ptr<Button> Button::create(ButtonType type)
{
    return std::make_shared<Button>(type);
}

template <typename T> T Button::lookup(const std::map<unsigned, T>& map, ControlState state) const
{
    // The exact state, then the single flags in UIKit's order of precedence, then normal.
    const unsigned s = unsigned(state);
    for (unsigned key :
         {s, s & unsigned(ControlState::Disabled), s & unsigned(ControlState::Highlighted),
          s & unsigned(ControlState::Selected), 0u})
        if (auto it = map.find(key); it != map.end())
            return it->second;
    // For the image maps T{} is a null pointer, which drawRect() takes as no background to paint.
    return T{};
}

// nullopt removes the entry, so the state falls back to another entry. An empty string stays as an
// entry and wins for its own state, which hides the label.
void Button::setTitle(std::optional<std::string> title, ControlState state)
{
    if (title)
        titles_[unsigned(state)] = std::move(*title);
    else
        titles_.erase(unsigned(state));
    refresh();
}

std::optional<std::string> Button::titleForState(ControlState state) const
{
    const unsigned s = unsigned(state);
    for (unsigned key :
         {s, s & unsigned(ControlState::Disabled), s & unsigned(ControlState::Highlighted),
          s & unsigned(ControlState::Selected), 0u})
        if (auto it = titles_.find(key); it != titles_.end())
            return it->second;
    return std::nullopt;
}

void Button::setTitleColor(std::optional<Color> color, ControlState state)
{
    if (color)
        titleColors_[unsigned(state)] = *color;
    else
        titleColors_.erase(unsigned(state));
    refresh();
}

Color Button::titleColorForState(ControlState state) const
{
    const unsigned s = unsigned(state);
    for (unsigned key :
         {s, s & unsigned(ControlState::Disabled), s & unsigned(ControlState::Highlighted),
          s & unsigned(ControlState::Selected), 0u})
        if (auto it = titleColors_.find(key); it != titleColors_.end())
            return it->second;
    // Reached only when no key found a stored colour, and key 0 is among those tried. A colour
    // stored for Normal therefore also covers disabled and highlighted, without the grey or the
    // dimming below.
    if (type_ != ButtonType::System)
        return Color::white();
    if (s & unsigned(ControlState::Disabled))
        return Color::systemGray();
    const Color tint = tintColor();
    return (s & unsigned(ControlState::Highlighted)) ? tint.withAlphaComponent(tint.alpha * 0.3)
                                                     : tint;
}

void Button::setImage(std::shared_ptr<Image> image, ControlState state)
{
    if (image)
        images_[unsigned(state)] = std::move(image);
    else
        images_.erase(unsigned(state));
    refresh();
}

std::shared_ptr<Image> Button::imageForState(ControlState state) const
{
    return lookup(images_, state);
}

void Button::setBackgroundImage(std::shared_ptr<Image> image, ControlState state)
{
    if (image)
        backgrounds_[unsigned(state)] = std::move(image);
    else
        backgrounds_.erase(unsigned(state));
    // The background adds nothing to the intrinsic size, so a repaint is enough.
    setNeedsDisplay();
}

void Button::setContentEdgeInsets(EdgeInsets insets)
{
    contentInsets_ = insets;
    invalidateIntrinsicContentSize();
    setNeedsLayout();
}

void Button::setImageTitleSpacing(double spacing)
{
    spacing_ = spacing;
    invalidateIntrinsicContentSize();
    setNeedsLayout();
}

void Button::refresh()
{
    const ControlState s = state();
    titleLabel_->setText(titleForState(s).value_or(""));
    titleLabel_->setTextColor(titleColorForState(s));
    imageView_->setImage(imageForState(s));
    imageView_->setTintColor(titleColorForState(s));
    // Must follow setText() and setImage(), since both flags are read back from what was just set.
    // Measuring and layout use them to leave out a missing part and its gap.
    titleLabel_->setHidden(titleLabel_->text().empty());
    imageView_->setHidden(!imageView_->image());
    invalidateIntrinsicContentSize();
    setNeedsLayout();
    setNeedsDisplay();
}

void Button::stateDidChange()
{
    refresh();
}

void Button::tintColorDidChange()
{
    refresh();
}

Size Button::intrinsicContentSize() const
{
    const Size title = titleLabel_->isHidden() ? Size{} : titleLabel_->intrinsicContentSize();
    const Size image = imageView_->isHidden() ? Size{} : imageView_->intrinsicContentSize();
    const double gap = (!titleLabel_->isHidden() && !imageView_->isHidden()) ? spacing_ : 0;
    Size s{title.width + image.width + gap, std::max(title.height, image.height)};
    // The minimum applies before the insets: a title 18 high with insets of 4 above and below
    // gives 30 + 8 = 38. With neither title nor image the height stays 0 and only the insets
    // remain.
    if (type_ == ButtonType::System && s.height > 0)
        s.height = std::max(s.height, 30.0); // room for a finger, as system buttons have
    return {s.width + contentInsets_.horizontal(), s.height + contentInsets_.vertical()};
}

void Button::layoutSubviews()
{
    const Rect content = bounds().inset(contentInsets_);
    const Size title = titleLabel_->isHidden() ? Size{} : titleLabel_->intrinsicContentSize();
    Size image = imageView_->isHidden() ? Size{} : imageView_->intrinsicContentSize();
    image = {std::min(image.width, content.width()), std::min(image.height, content.height())};
    const double gap = (title.width > 0 && image.width > 0) ? spacing_ : 0;
    // The image keeps its width and the title gives way. With content 100 wide, an image of 20, a
    // gap of 8 and a title of 90, the title gets min(90, 72) = 72, so the row fills the content
    // exactly.
    const double titleWidth =
        std::min(title.width, std::max(0.0, content.width() - image.width - gap));
    const double total = image.width + gap + titleWidth;
    double x = content.midX() - total / 2;
    imageView_->setFrame({x, content.midY() - image.height / 2, image.width, image.height});
    x += image.width + gap;
    titleLabel_->setFrame({x, content.midY() - title.height / 2, titleWidth, title.height});
}

void Button::drawRect(cairo_t* cr, Rect)
{
    if (auto bg = lookup(backgrounds_, state()))
        DrawImage(cr, *bg, bounds());
}

} // namespace tavlo::ui
