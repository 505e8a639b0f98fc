/*
 * Collects colours, texts and the image loader into one value, and serves text and poster requests
 * from it. From does the lookups up front; later calls use just the pointers kept here and check
 * them for null, so a screen made without services gets fallback texts and cleared pictures.
 */
#include "app/catalogue/library/LibraryStyle.h"

#include "app/shell/style/PaletteService.h"
#include "platform/di/ServiceProvider.h"
#include "platform/mvvm/TextProvider.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/images/ImageLoader.h"
#include "ui/kit/controllers/ColorScheme.h"

namespace tavlo::catalogue {

LibraryStyle LibraryStyle::From(di::ServiceProvider* services)
{
    LibraryStyle style;
    if (auto scheme = kit::ColorScheme::Registered())
        style.BackgroundColor = scheme->BackgroundColor();
    if (!services)
        return style;
    // Runs after the toolkit scheme is read, so with both registered the palette's background
    // wins.
    if (auto palette = services->TryResolve<shell::PaletteService>()) {
        style.TintColor = palette->TintColor().ToColor();
        style.BackgroundColor = palette->BackgroundColor().ToColor();
        style.TextColor = palette->TextColor().ToColor();
    }
    style.Texts = services->TryResolve<mvvm::TextProvider>();
    style.Images = services->TryResolve<ui::ImageLoader>();
    return style;
}

std::string LibraryStyle::Text(const std::string& key, const std::string& fallback) const
{
    if (!Texts)
        return fallback;
    auto text = Texts->TryGetText(std::nullopt, std::nullopt, key);
    // A text that is found but empty also gives way to the fallback.
    return text && !text->empty() ? *text : fallback;
}

std::string LibraryStyle::Text(const std::string& key) const
{
    return OptionalText(key).value_or("");
}

std::optional<std::string> LibraryStyle::OptionalText(const std::string& key) const
{
    if (!Texts)
        return std::nullopt;
    return Texts->GetText(std::nullopt, std::nullopt, key);
}

void LibraryStyle::ShowImage(const std::shared_ptr<ui::ImageView>& view, const std::string& address,
                             ui::Size pointSize) const
{
    if (!view)
        return;
    if (!Images || address.empty()) {
        // Cancelled before the view is cleared, or a picture still loading for an earlier address
        // could appear in it afterwards.
        if (Images)
            Images->cancelRequest(*view);
        view->setImage(nullptr);
        return;
    }
    ui::ImageRequestOptions options;
    // Two pixels to a point: a 100 by 150 point view asks for 200 by 300.
    options.targetPixelSize = {pointSize.width * 2, pointSize.height * 2};
    Images->setImage(view, address, options);
}

} // namespace tavlo::catalogue
