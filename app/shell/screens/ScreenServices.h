#pragma once

#include "app/shell/screens/ScreenPalette.h"
#include "platform/mvvm/TextProvider.h"

#include <memory>
#include <optional>
#include <string>

namespace tavlo::shell {

// What the shell's screens look up in the container at the point of use: the text provider
// and the palette. Either may be missing; the screens then go without titles or keep the
// default colours. Borrows the container, which outlives every screen.
class ScreenServices {
public:
    explicit ScreenServices(di::ServiceProvider* services = nullptr) : services_(services) {}

    di::ServiceProvider* Container() const { return services_; }
    std::shared_ptr<mvvm::TextProvider> Texts() const;
    std::optional<ScreenPalette> Palette() const { return ScreenPalette::Resolve(services_); }
    // The text of `key` (no namespace, no type), or none without a text provider.
    std::optional<std::string> Text(const std::string& key) const;

private:
    di::ServiceProvider* services_;
};

} // namespace tavlo::shell
