#pragma once

#include "platform/ui/Color.h"

#include <memory>

namespace tavlo::kit {

// The application's colours for the kit's navigation controller, search screens and cells.
// Optional: without a registered scheme these keep the toolkit's defaults.
class ColorScheme {
public:
    virtual ~ColorScheme() = default;
    virtual ui::Color BackgroundColor() const = 0;
    virtual ui::Color SearchBarColor() const = 0;
    virtual ui::Color PrimaryColor() const = 0;
    virtual ui::Color SecondaryColor() const = 0;
    virtual ui::Color SelectionColor() const = 0;

    // The scheme the kit's views use, or null. Registered once at start-up by the application
    // (and by tests that need one).
    static std::shared_ptr<const ColorScheme> Registered();
    static void Register(std::shared_ptr<const ColorScheme> scheme);
};

} // namespace tavlo::kit
