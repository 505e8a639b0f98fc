#pragma once

#include "platform/ui/TextLayout.h"
#include "platform/ui/View.h"

namespace tavlo::ui {

// Text in one font and colour, or attributed spans; one line by default, vertically centred.
class Label : public View {
public:
    Label();
    explicit Label(std::string text);

    const std::string& text() const { return params_.text.text; }
    void setText(std::string text);
    const AttributedString& attributedText() const { return params_.text; }
    void setAttributedText(AttributedString text);
    const Font& font() const { return params_.font; }
    void setFont(Font font);
    const Color& textColor() const { return params_.color; }
    void setTextColor(Color color);
    TextAlignment textAlignment() const { return params_.alignment; }
    void setTextAlignment(TextAlignment alignment);
    // 0: as many as the text needs.
    int numberOfLines() const { return params_.numberOfLines; }
    void setNumberOfLines(int lines);
    LineBreakMode lineBreakMode() const { return params_.lineBreakMode; }
    void setLineBreakMode(LineBreakMode mode);
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    double minimumScaleFactor() const { return minimumScaleFactor_; }
    void setMinimumScaleFactor(double factor);
    // The width multi-line text wraps at when measuring its intrinsic size (0: the label's width).
    double preferredMaxLayoutWidth() const { return preferredMaxLayoutWidth_; }
    void setPreferredMaxLayoutWidth(double width);

    // The font actually drawn: smaller than font() when shrinking to fit.
    Font fittedFont() const;

    Size intrinsicContentSize() const override;
    Size sizeThatFits(Size size) const override;
    void drawRect(cairo_t* cr, Rect dirty) override;
    bool drawsContent() const override { return true; }
    void layoutSubviews() override;

private:
    void textChanged();
    TextParameters params_;
    bool adjustsFontSize_ = false;
    double minimumScaleFactor_ = 0;
    double preferredMaxLayoutWidth_ = 0;
    double lastLayoutWidth_ = -1;
};

} // namespace tavlo::ui
