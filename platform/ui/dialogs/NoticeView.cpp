/*
 * Shows a message near the bottom of a parent view and takes it away again. show sizes and places
 * the notice, fades it in and starts a one-shot timer that calls dismiss, which fades it out and
 * removes it; dismiss can also be called earlier. The notice must be owned by a shared_ptr before
 * either call.
 */
#include "platform/ui/dialogs/NoticeView.h"

#include "platform/ui/Label.h"
#include "platform/ui/RunLoop.h"

#include <algorithm>

namespace tavlo::ui {

namespace {
constexpr double kFade = 0.3;
constexpr double kBottomMargin = 48;

Color BackgroundFor(NoticeStyle style)
{
    switch (style) {
    case NoticeStyle::Success:
        return Color::rgba8(36, 138, 61, 235);
    case NoticeStyle::Warning:
        return Color::rgba8(178, 110, 0, 235);
    case NoticeStyle::Error:
        return Color::rgba8(196, 40, 32, 235);
    case NoticeStyle::Info:
        break;
    }
    return Color::rgba8(44, 44, 46, 235);
}
} // namespace

NoticeView::NoticeView(std::string message, NoticeStyle style)
    : style_(style), label_(std::make_shared<Label>(std::move(message)))
{
    setBackgroundColor(BackgroundFor(style));
    layer().setCornerRadius(18);
    layer().setShadowOpacity(0.25);
    layer().setShadowRadius(8);
    layer().setShadowOffset({0, 3});
    label_->setFont(Font::systemFont(15, FontWeight::Medium));
    label_->setTextColor(Color::white());
    label_->setTextAlignment(TextAlignment::Center);
    label_->setNumberOfLines(3);
    addSubview(label_);
    // A notice informs; it never takes a click meant for the screen.
    setUserInteractionEnabled(false);
}

NoticeView::~NoticeView()
{
    if (timer_)
        timer_->invalidate();
}

const std::string& NoticeView::message() const
{
    return label_->text();
}

Size NoticeView::sizeThatFits(Size size) const
{
    const Size text = label_->sizeThatFits({std::min(size.width, 420.0) - 40, 200});
    // The 40 and 18 match the insets of 20 and 9 in layoutSubviews, so change them together. Text
    // 100 by 18 gives 140 by 36.
    return {text.width + 40, std::max(36.0, text.height + 18)};
}

void NoticeView::layoutSubviews()
{
    label_->setFrame(bounds().insetBy(20, 9));
}

void NoticeView::show(View& parent, double seconds)
{
    const Rect p = parent.bounds();
    const Size size = sizeThatFits({p.width() - 32, p.height()});
    // A bottom safe area of 34 gives 50 and keeps the notice above it; with none, the 48 margin
    // wins.
    const double bottom = p.maxY() - std::max(kBottomMargin, parent.safeAreaInsets().bottom + 16);
    setFrame({p.midX() - size.width / 2, bottom - size.height, size.width, size.height});
    setAlpha(0);
    parent.addSubview(shared_from_this());
    animate(kFade, [this] { setAlpha(1); });
    std::weak_ptr<View> weak = weak_from_this();
    timer_ = Timer::scheduledTimer(seconds, false, [this, weak](Timer&) {
        if (!weak.expired())
            dismiss();
    });
}

void NoticeView::dismiss()
{
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
    // Held by the completion so that the view lives until the fade ends, even if its parent lets
    // go first.
    auto self = shared_from_this();
    animate(
        kFade, [this] { setAlpha(0); }, [self](bool) { self->removeFromSuperview(); });
}

} // namespace tavlo::ui
