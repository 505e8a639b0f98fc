#pragma once

#include "core/app/IDeviceKindService.h"
#include "core/viewmodels/converters/ColorPalette.h"
#include "platform/mvvm/ValueConverter.h"

#include <memory>

namespace tavlo::viewmodels {

// Colours from a flag and the device kind. The palette and the device kind are read at every
// conversion, so a change of either shows at the next update.
class ColorConverterBase : public mvvm::ColorValueConverter<bool> {
public:
    ColorConverterBase(std::shared_ptr<const ColorPalette> palette,
                       std::shared_ptr<const app::IDeviceKindService> deviceKind);

protected:
    bool IsLargeLayout() const;
    const ColorPalette& Palette() const { return *palette_; }

private:
    std::shared_ptr<const ColorPalette> palette_;
    std::shared_ptr<const app::IDeviceKindService> deviceKind_;
};

// A true flag wins: ColorA; otherwise the large layout's own colour, or ColorB.
class ValueFirstColorConverter : public ColorConverterBase {
public:
    using ColorConverterBase::ColorConverterBase;
    // The colour of a false flag on the large layout.
    static const mvvm::Color& LargeLayoutColor();

protected:
    mvvm::Color Convert(const bool& flag, const std::any&, const std::string&) const override;
};

// The large layout wins: its own colour whatever the flag; otherwise ColorC or ColorD.
class KindFirstColorConverter : public ColorConverterBase {
public:
    using ColorConverterBase::ColorConverterBase;
    static const mvvm::Color& LargeLayoutColor();

protected:
    mvvm::Color Convert(const bool& flag, const std::any&, const std::string&) const override;
};

} // namespace tavlo::viewmodels
