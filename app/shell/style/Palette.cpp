/*
 * Spreads the colours of one mode over ten numbered slots and hands them to the toolkit. The
 * constructor fills the slots once, and the colour getters read them back through Slot, which
 * checks the number. ApplyAppearance converts slots into the shared bar appearances and registers
 * a scheme for the kit.
 */
#include "app/shell/style/Palette.h"

#include "platform/ui/controllers/NavigationBar.h"
#include "platform/ui/controllers/TabBar.h"
#include "platform/ui/controllers/Toolbar.h"
#include "ui/kit/controllers/ColorScheme.h"

#include <stdexcept>

namespace tavlo::shell {

namespace {

// The four colour texts and three named colours of one mode.
struct ModeColors {
    const char* text;
    const char* secondary;
    const char* subtitle;
    const char* dimmed;
    PaletteColor background;
    PaletteColor tint;
    PaletteColor presentTime;
};

// Text, tint and subtitles keep at least 4.5:1 against the background in both modes.
ModeColors ColorsOf(ColorMode mode)
{
    // The light mode needs its own tint: #B35C00 on white reaches about 4.7:1, while the dark
    // mode's orange (247, 148, 31) on white would give about 2.3:1.
    if (mode == ColorMode::Light)
        return {"#1C1C1E",
                "#E5E5EA",
                "#6C6C70",
                "#000000",
                PaletteColor::Named("background", 255, 255, 255),
                PaletteColor::Named("tint", 0xB3, 0x5C, 0x00),
                PaletteColor::Named("present time", 0xD7, 0x00, 0x15)};
    return {"#F2F2F7",
            "#2C2C2E",
            "#98989F",
            "#FFFFFF",
            PaletteColor::Named("background", 18, 18, 20),
            PaletteColor::Named("tint", 247, 148, 31),
            PaletteColor::Named("present time", 255, 69, 58)};
}

// The kit's colour scheme over the palette, so the kit's views and cells share its look.
class PaletteColorScheme : public kit::ColorScheme {
public:
    // Copies converted colours, so the registered scheme does not depend on the palette's
    // lifetime. The names shift here: the kit's secondary colour is the palette's subtitle colour,
    // and the palette's secondary colour serves the search bar and the selection.
    explicit PaletteColorScheme(const Palette& palette)
        : background_(palette.BackgroundColor().ToColor()),
          searchBar_(palette.SecondaryColor().ToColor()), primary_(palette.TextColor().ToColor()),
          secondary_(palette.SubtitleColor().ToColor()),
          selection_(palette.SecondaryColor().ToColor())
    {}
    ui::Color BackgroundColor() const override { return background_; }
    ui::Color SearchBarColor() const override { return searchBar_; }
    ui::Color PrimaryColor() const override { return primary_; }
    ui::Color SecondaryColor() const override { return secondary_; }
    ui::Color SelectionColor() const override { return selection_; }

private:
    ui::Color background_, searchBar_, primary_, secondary_, selection_;
};

} // namespace

Palette::Palette(ColorMode mode)
{
    const auto colors = ColorsOf(mode);
    const auto a = PaletteColor::FromHex(colors.text);
    const auto b = PaletteColor::FromHex(colors.secondary);
    const auto c = PaletteColor::FromHex(colors.subtitle);
    // The position is the slot number, which the getters in the header rely on: the first entry is
    // slot 1, the last slot 10. Reordering the list recolours screens without a compile error.
    slots_ = {colors.background,
              a,
              b,
              c,
              colors.tint,
              PaletteColor::FromHex(colors.dimmed).WithAlpha(kDimmedAlpha),
              b,
              a,
              c,
              colors.presentTime};
    keyboardAppearance_ = mode == ColorMode::Light ? 2 : 1;
}

const PaletteColor& Palette::Slot(std::size_t number) const
{
    // Slot numbers start at 1, so 0 must be refused before the subtraction, which would wrap to a
    // huge index. Number 10 reads slots_[9].
    if (number < 1 || number > kSlotCount)
        throw std::out_of_range("the palette has no slot " + std::to_string(number));
    return slots_[number - 1];
}

void Palette::ApplyAppearance() const
{
    auto& navigation = ui::NavigationBar::appearance();
    navigation.barTintColor = Slot(1).ToColor();
    navigation.titleColor = Slot(8).ToColor();
    navigation.largeTitleColor = Slot(8).ToColor();
    navigation.tintColor = Slot(5).ToColor();
    auto& tabs = ui::TabBar::appearance();
    tabs.barTintColor = Slot(1).ToColor();
    tabs.tintColor = Slot(5).ToColor();
    auto& tools = ui::Toolbar::appearance();
    tools.barTintColor = Slot(1).ToColor();
    // Unlike the two bars above, the tool bar takes the half-transparent slot 6 and not the tint
    // of slot 5.
    tools.tintColor = Slot(6).ToColor();
    kit::ColorScheme::Register(std::make_shared<PaletteColorScheme>(*this));
}

} // namespace tavlo::shell
