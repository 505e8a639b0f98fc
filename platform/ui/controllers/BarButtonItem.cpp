/*
 * Builds the view a bar shows for one item and runs the item's action. A bar calls makeView, which
 * hands back the custom view or a new system button whose tap leads to trigger. The button takes
 * its text, image, style and enabled flag when it is made, so a later change to the item shows
 * only after the bar makes the view again.
 */
#include "platform/ui/controllers/BarButtonItem.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"

namespace tavlo::ui {

BarButtonItem::BarButtonItem(std::string title, BarButtonItemStyle style, Action action)
    : title_(std::move(title)), style_(style), action_(std::move(action))
{}

BarButtonItem::BarButtonItem(std::shared_ptr<Image> image, BarButtonItemStyle style, Action action)
    : image_(std::move(image)), style_(style), action_(std::move(action))
{}

BarButtonItem::BarButtonItem(BarButtonSystemItem systemItem, Action action)
    : systemItem_(systemItem), action_(std::move(action))
{
    // These two take the heavier style at once, while other system items keep the Plain default:
    // Done is drawn semibold, Cancel regular.
    if (systemItem == BarButtonSystemItem::Done || systemItem == BarButtonSystemItem::Save)
        style_ = BarButtonItemStyle::Done;
}

BarButtonItem::BarButtonItem(std::shared_ptr<View> customView) : customView_(std::move(customView))
{}

bool BarButtonItem::isSpace() const
{
    return systemItem_ == BarButtonSystemItem::FlexibleSpace ||
           systemItem_ == BarButtonSystemItem::FixedSpace;
}

std::string BarButtonItem::displayText() const
{
    if (!systemItem_)
        return title_;
    switch (*systemItem_) {
    case BarButtonSystemItem::Done:
        return "Done";
    case BarButtonSystemItem::Cancel:
        return "Cancel";
    case BarButtonSystemItem::Edit:
        return "Edit";
    case BarButtonSystemItem::Save:
        return "Save";
    case BarButtonSystemItem::Add:
        return "\u002B";
    case BarButtonSystemItem::Compose:
        return "\u270E";
    case BarButtonSystemItem::Reply:
        return "\u21A9";
    case BarButtonSystemItem::Action:
        return "\u2197";
    case BarButtonSystemItem::Organize:
        return "\u2630";
    case BarButtonSystemItem::Bookmarks:
        return "\u2606";
    case BarButtonSystemItem::Search:
        return "\u2315";
    case BarButtonSystemItem::Refresh:
        return "\u21BB";
    case BarButtonSystemItem::Stop:
        return "\u2715";
    case BarButtonSystemItem::Camera:
        return "\u25C9";
    case BarButtonSystemItem::Trash:
        return "\u2326";
    case BarButtonSystemItem::Play:
        return "\u25B6";
    case BarButtonSystemItem::Pause:
        return "\u275A\u275A";
    case BarButtonSystemItem::Rewind:
        return "\u23EA";
    case BarButtonSystemItem::FastForward:
        return "\u23E9";
    case BarButtonSystemItem::Close:
        return "\u2715";
    case BarButtonSystemItem::FlexibleSpace:
    case BarButtonSystemItem::FixedSpace:
        return {};
    }
    return title_;
}

// A custom view is returned as it is, without the tint, font or enabled flag applied below. The
// item does not own a button it makes; view_ is a plain pointer, good only while the caller keeps
// the returned button alive.
std::shared_ptr<View> BarButtonItem::makeView(Color tint)
{
    if (customView_) {
        view_ = customView_.get();
        return customView_;
    }
    auto button = Button::create(ButtonType::System);
    if (image_)
        button->setImage(image_);
    else
        button->setTitle(displayText());
    // A first byte of 0x80 or more marks a multi-byte UTF-8 character, which tells icons from
    // words: Compose starts with 0xE2 and gets size 22, Done starts with 0x44 and gets 17. Add is
    // plain ASCII, so the next line names it.
    const bool glyph = systemItem_ && !title_.size() && displayText().size() > 0 &&
                       static_cast<unsigned char>(displayText()[0]) >= 0x80;
    const double size = glyph || systemItem_ == BarButtonSystemItem::Add ? 22 : 17;
    button->titleLabel().setFont(Font::systemFont(
        size, style_ == BarButtonItemStyle::Done ? FontWeight::Semibold : FontWeight::Regular));
    button->setTintColor(tint);
    button->setEnabled(enabled_);
    // The handler captures the bare item pointer, so the item must outlive the button.
    button->addAction(ControlEvent::TouchUpInside, [this](Control&) { trigger(); });
    button->sizeToFit();
    view_ = button.get();
    return button;
}

// Tests the flag itself, because the item may have been disabled after its button was made.
void BarButtonItem::trigger()
{
    if (enabled_ && action_)
        action_(*this);
}

} // namespace tavlo::ui
