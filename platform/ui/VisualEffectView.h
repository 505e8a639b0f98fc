#pragma once

#include "platform/ui/View.h"

#include <optional>

namespace tavlo::ui {

// Blur styles by their raw numbers, so stored or described values map directly.
enum class BlurStyle {
    ExtraLight = 0,
    Light = 1,
    Dark = 2,
    ExtraDark = 3,
    Regular = 4,
    Prominent = 5,
    SystemUltraThinMaterial = 6,
    SystemThinMaterial = 7,
    SystemMaterial = 8,
    SystemThickMaterial = 9,
    SystemChromeMaterial = 10,
    SystemUltraThinMaterialLight = 11,
    SystemThinMaterialLight = 12,
    SystemMaterialLight = 13,
    SystemThickMaterialLight = 14,
    SystemChromeMaterialLight = 15,
    SystemUltraThinMaterialDark = 16,
    SystemThinMaterialDark = 17,
    SystemMaterialDark = 18,
    SystemThickMaterialDark = 19,
    SystemChromeMaterialDark = 20,
};

struct BlurEffect {
    BlurStyle style = BlurStyle::Regular;
    // Throws std::invalid_argument naming the value when it is not a style.
    static BlurEffect fromRawValue(int raw);
    // Blur radius in points and the tint laid over the blurred backdrop.
    double radius() const;
    Color tint() const;
};

// Content drawn over a blur takes a lighter or darker tint of that blur.
struct VibrancyEffect {
    BlurEffect blur;
    Color tint() const;
};

// Blurs whatever lies behind it and tints it by style; subviews go in contentView.
class VisualEffectView : public View {
public:
    explicit VisualEffectView(std::optional<BlurEffect> effect = BlurEffect{});
    static std::shared_ptr<VisualEffectView> withVibrancy(VibrancyEffect effect);

    const std::optional<BlurEffect>& effect() const { return effect_; }
    void setEffect(std::optional<BlurEffect> effect);
    const std::optional<VibrancyEffect>& vibrancy() const { return vibrancy_; }
    View& contentView() { return *contentView_; }
    const std::shared_ptr<View>& contentViewPtr() const { return contentView_; }

    void layoutSubviews() override;
    void drawRect(cairo_t* cr, Rect dirty) override;
    bool drawsContent() const override { return vibrancy_.has_value(); }

private:
    std::optional<BlurEffect> effect_;
    std::optional<VibrancyEffect> vibrancy_;
    std::shared_ptr<View> contentView_;
};

} // namespace tavlo::ui
