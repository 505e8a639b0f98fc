#pragma once

#include <string>

namespace tavlo::ui {

enum class FontWeight { Light = 300, Regular = 400, Medium = 500, Semibold = 600, Bold = 700 };

enum class TextStyle {
    LargeTitle,
    Title1,
    Title2,
    Title3,
    Headline,
    Body,
    Callout,
    Subheadline,
    Footnote,
    Caption1,
    Caption2
};

// A font by family, size in points and weight; Pango resolves the family through fontconfig.
class Font {
public:
    Font() = default;
    Font(std::string family, double pointSize, FontWeight weight = FontWeight::Regular,
         bool italic = false);

    static Font systemFont(double pointSize, FontWeight weight = FontWeight::Regular);
    static Font boldSystemFont(double pointSize) { return systemFont(pointSize, FontWeight::Bold); }
    static Font italicSystemFont(double pointSize);
    static Font preferredFont(TextStyle style);

    const std::string& familyName() const { return family_; }
    double pointSize() const { return pointSize_; }
    FontWeight weight() const { return weight_; }
    bool isItalic() const { return italic_; }
    Font withSize(double pointSize) const;
    // Pango's description text ("Sans Bold 17px" style), the key of measurement caches.
    std::string description() const;

    bool operator==(const Font&) const = default;

private:
    std::string family_ = "Sans";
    double pointSize_ = 17;
    FontWeight weight_ = FontWeight::Regular;
    bool italic_ = false;
};

} // namespace tavlo::ui
