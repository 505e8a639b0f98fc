/*
 * Builds font descriptions as plain values, from explicit attributes or from a named text style.
 * The factories and withSize() all end in the checking constructor, so a size that is not positive
 * throws there.
 */
#include "platform/ui/Font.h"

#include <fmt/format.h>

#include <stdexcept>

namespace tavlo::ui {

Font::Font(std::string family, double pointSize, FontWeight weight, bool italic)
    : family_(std::move(family)), pointSize_(pointSize), weight_(weight), italic_(italic)
{
    // Written as a negated comparison so that NaN is rejected too. The message reads family_
    // because the parameter has already been moved from.
    if (!(pointSize > 0))
        throw std::invalid_argument(
            fmt::format("Font: size {} of \"{}\" is not positive", pointSize, family_));
}

Font Font::systemFont(double pointSize, FontWeight weight)
{
    return Font("Sans", pointSize, weight);
}

Font Font::italicSystemFont(double pointSize)
{
    return Font("Sans", pointSize, FontWeight::Regular, true);
}

Font Font::preferredFont(TextStyle style)
{
    switch (style) {
    case TextStyle::LargeTitle:
        return systemFont(34);
    case TextStyle::Title1:
        return systemFont(28);
    case TextStyle::Title2:
        return systemFont(22);
    case TextStyle::Title3:
        return systemFont(20);
    case TextStyle::Headline:
        return systemFont(17, FontWeight::Semibold);
    case TextStyle::Body:
        return systemFont(17);
    case TextStyle::Callout:
        return systemFont(16);
    case TextStyle::Subheadline:
        return systemFont(15);
    case TextStyle::Footnote:
        return systemFont(13);
    case TextStyle::Caption1:
        return systemFont(12);
    case TextStyle::Caption2:
        return systemFont(11);
    }
    // Reached only by a value outside the enumerators, which gets the body size.
    return systemFont(17);
}

Font Font::withSize(double pointSize) const
{
    return Font(family_, pointSize, weight_, italic_);
}

// Carries all four fields, since a cache key without one would mix up different fonts. An italic
// system font of 13.5 reads "Sans Italic 13.5px weight=400".
std::string Font::description() const
{
    return fmt::format("{}{} {}px weight={}", family_, italic_ ? " Italic" : "", pointSize_,
                       static_cast<int>(weight_));
}

} // namespace tavlo::ui
