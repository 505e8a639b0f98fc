/*
 * Turns a blur style into drawing values: a radius, a tint for the blur and a tint for content
 * above it. The helpers compare and divide the raw numbers of BlurStyle, so the materials must
 * keep their order. The view keeps its subviews in a content view stretched over its bounds, and
 * withVibrancy builds one that has a vibrancy instead of a blur.
 */
#include "platform/ui/VisualEffectView.h"

#include <cairo.h>

#include <stdexcept>
#include <string>

namespace tavlo::ui {

BlurEffect BlurEffect::fromRawValue(int raw)
{
    // Checked before the cast; the styles run from 0 to 20 without gaps, so 20 converts while -1
    // and 21 throw.
    if (raw < 0 || raw > int(BlurStyle::SystemChromeMaterialDark))
        throw std::invalid_argument("BlurEffect: " + std::to_string(raw) + " is not a blur style");
    return {BlurStyle(raw)};
}

namespace {
bool IsDark(BlurStyle s)
{
    return s == BlurStyle::Dark || s == BlurStyle::ExtraDark ||
           (s >= BlurStyle::SystemUltraThinMaterialDark &&
            s <= BlurStyle::SystemChromeMaterialDark);
}

// 0 (ultra thin) ... 4 (chrome) for materials, 2 otherwise.
int Thickness(BlurStyle s)
{
    const int v = int(s);
    // From 6 on, the styles come in groups of five, thinnest first: 18 gives (18 - 6) % 5 = 2.
    if (v >= 6)
        return (v - 6) % 5;
    return 2;
}
} // namespace

double BlurEffect::radius() const
{
    return 10 + 5 * Thickness(style);
}

Color BlurEffect::tint() const
{
    switch (style) {
    case BlurStyle::ExtraLight:
        return Color::white(0.97, 0.8);
    case BlurStyle::Light:
        return Color::white(1, 0.3);
    case BlurStyle::Dark:
        return Color::white(0.11, 0.73);
    case BlurStyle::ExtraDark:
        return Color::white(0.05, 0.85);
    case BlurStyle::Regular:
        return Color::white(0.97, 0.6);
    case BlurStyle::Prominent:
        return Color::white(0.97, 0.8);
    default:
        break;
    }
    // Only the system materials get here; alpha climbs from 0.3 for ultra thin to 0.78 for chrome.
    const double alpha = 0.3 + 0.12 * Thickness(style);
    return IsDark(style) ? Color::white(0.1, alpha) : Color::white(0.98, alpha);
}

Color VibrancyEffect::tint() const
{
    return IsDark(blur.style) ? Color::white(1, 0.6) : Color::white(0, 0.5);
}

VisualEffectView::VisualEffectView(std::optional<BlurEffect> effect)
    : effect_(effect), contentView_(std::make_shared<View>())
{
    addSubview(contentView_);
}

std::shared_ptr<VisualEffectView> VisualEffectView::withVibrancy(VibrancyEffect effect)
{
    auto view = std::make_shared<VisualEffectView>(std::nullopt);
    view->vibrancy_ = effect;
    view->contentView().setTintColor(effect.tint());
    return view;
}

void VisualEffectView::setEffect(std::optional<BlurEffect> effect)
{
    effect_ = effect;
    setNeedsDisplay();
}

void VisualEffectView::layoutSubviews()
{
    contentView_->setFrame(bounds());
}

void VisualEffectView::drawRect(cairo_t* cr, Rect)
{
    // Vibrancy lays a faint wash of its tint; its content draws in the tint colour.
    const Color c = vibrancy_->tint();
    // Needs vibrancy_ to be set, the condition drawsContent reports. Over a dark blur the wash has
    // alpha 0.6 * 0.08 = 0.048.
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha * 0.08);
    cairo_rectangle(cr, 0, 0, bounds().size.width, bounds().size.height);
    cairo_fill(cr);
}

} // namespace tavlo::ui
