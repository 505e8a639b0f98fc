#include "app/shell/style/Palette.h"

#include "platform/ui/controllers/NavigationBar.h"
#include "platform/ui/controllers/TabBar.h"
#include "platform/ui/controllers/Toolbar.h"
#include "ui/kit/controllers/ColorScheme.h"

#include <stdexcept>

namespace tavlo::shell {

namespace {

// The four colour texts of the palette.
constexpr const char* kTextColorHex = "#F2F2F7";
constexpr const char* kSecondaryColorHex = "#2C2C2E";
constexpr const char* kSubtitleColorHex = "#98989F";
constexpr const char* kDimmedColorHex = "#FFFFFF";

// The kit's colour scheme over the palette, so the kit's views and cells share its look.
class PaletteColorScheme : public kit::ColorScheme {
public:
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

Palette::Palette()
{
    const auto a = PaletteColor::FromHex(kTextColorHex);
    const auto b = PaletteColor::FromHex(kSecondaryColorHex);
    const auto c = PaletteColor::FromHex(kSubtitleColorHex);
    slots_ = {PaletteColor::Named("background", 18, 18, 20),
              a,
              b,
              c,
              PaletteColor::Named("accent", 255, 69, 58),
              PaletteColor::FromHex(kDimmedColorHex).WithAlpha(kDimmedAlpha),
              b,
              a,
              c,
              PaletteColor::Named("landing", 0, 0, 0)};
}

const PaletteColor& Palette::Slot(std::size_t number) const
{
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
    navigation.tintColor = Slot(8).ToColor();
    auto& tabs = ui::TabBar::appearance();
    tabs.barTintColor = Slot(1).ToColor();
    tabs.tintColor = Slot(8).ToColor();
    auto& tools = ui::Toolbar::appearance();
    tools.barTintColor = Slot(1).ToColor();
    tools.tintColor = Slot(6).ToColor();
    kit::ColorScheme::Register(std::make_shared<PaletteColorScheme>(*this));
}

} // namespace tavlo::shell
