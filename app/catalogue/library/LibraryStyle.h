#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

#include <memory>
#include <optional>
#include <string>

namespace tavlo::di {
class ServiceProvider;
}
namespace tavlo::mvvm {
class TextProvider;
}
namespace tavlo::ui {
class ImageLoader;
class ImageView;
} // namespace tavlo::ui

namespace tavlo::catalogue {

// What the library screens take from the application: the palette's tint, background and text
// colours (none keeps the toolkit's defaults), the texts, and the image loader for posters. Each is
// looked up once when a screen is made; a missing one is skipped.
struct LibraryStyle {
    std::optional<ui::Color> TintColor;
    std::optional<ui::Color> BackgroundColor;
    std::optional<ui::Color> TextColor;
    std::shared_ptr<const mvvm::TextProvider> Texts;
    std::shared_ptr<ui::ImageLoader> Images;

    // Tries each service in `services`; null gives the defaults.
    static LibraryStyle From(di::ServiceProvider* services);

    // The text of `key`, or `fallback` without texts or without that key.
    std::string Text(const std::string& key, const std::string& fallback) const;
    // The application's text of `key`; empty without texts.
    std::string Text(const std::string& key) const;
    // The text of `key` only when texts are registered; none otherwise.
    std::optional<std::string> OptionalText(const std::string& key) const;
    // Loads `address` into `view` through the image loader; an empty address or no loader
    // clears the view.
    void ShowImage(const std::shared_ptr<ui::ImageView>& view, const std::string& address,
                   ui::Size pointSize) const;
};

} // namespace tavlo::catalogue
