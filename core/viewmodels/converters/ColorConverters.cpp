/*
 * Picks one colour from a boolean flag and the device layout. The base class holds the palette and
 * the device kind service for both converters, which differ in what they test first: one asks the
 * flag, the other the layout. Either way the large layout's colour is a fixed constant outside the
 * palette.
 */
#include "core/viewmodels/converters/ColorConverters.h"

#include <stdexcept>

namespace tavlo::viewmodels {

ColorConverterBase::ColorConverterBase(std::shared_ptr<const ColorPalette> palette,
                                       std::shared_ptr<const app::IDeviceKindService> deviceKind)
    : palette_(std::move(palette)), deviceKind_(std::move(deviceKind))
{
    // Tests the members, because the parameters have already been moved from.
    if (!palette_ || !deviceKind_)
        throw std::invalid_argument("a colour converter needs a palette and a device kind");
}

bool ColorConverterBase::IsLargeLayout() const
{
    return deviceKind_->DeviceKind() == app::kLargeLayoutDeviceKind;
}

const mvvm::Color& ValueFirstColorConverter::LargeLayoutColor()
{
    // Built on the first call and kept until exit, so the returned reference stays valid.
    static const mvvm::Color color = mvvm::Color::FromRgb(0.78, 0.78, 0.8);
    return color;
}

mvvm::Color ValueFirstColorConverter::Convert(const bool& flag, const std::any&,
                                              const std::string&) const
{
    // A true flag returns before the device kind is asked.
    if (flag)
        return Palette().ColorA;
    return IsLargeLayout() ? LargeLayoutColor() : Palette().ColorB;
}

const mvvm::Color& KindFirstColorConverter::LargeLayoutColor()
{
    static const mvvm::Color color = mvvm::Color::FromRgb(1.0, 1.0, 1.0, 0.9);
    return color;
}

mvvm::Color KindFirstColorConverter::Convert(const bool& flag, const std::any&,
                                             const std::string&) const
{
    if (IsLargeLayout())
        return LargeLayoutColor();
    return flag ? Palette().ColorC : Palette().ColorD;
}

} // namespace tavlo::viewmodels
