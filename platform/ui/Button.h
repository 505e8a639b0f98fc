/*
 * Declares a control that keeps title, colour, image and background tables keyed by control state,
 * and shows the current entries through a label and an image view it owns. Touch handling and
 * state flags come from Control, which calls stateDidChange() so that the button can resolve its
 * tables again. Callers set values per state and listen to tapped or add actions.
 */
#pragma once

#include "platform/base/Event.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <map>

namespace tavlo::ui {

// Custom defaults to white, regular 17 point titles and images in their own colours. System uses
// medium 15 point titles, images tinted like the title and a minimum content height of 30.
enum class ButtonType { Custom, System };

// A control with a title and an image per state. System buttons draw their title in the tint
// colour and dim while highlighted.
class Button : public Control {
public:
    explicit Button(ButtonType type = ButtonType::System);
    static std::shared_ptr<Button> create(ButtonType type = ButtonType::System);

    ButtonType buttonType() const { return type_; }
    // Raised on every tap (touch up inside), for command bindings.
    base::Event<> tapped;
    void setTitle(std::optional<std::string> title, ControlState state = ControlState::Normal);
    std::optional<std::string> titleForState(ControlState state) const;
    void setTitleColor(std::optional<Color> color, ControlState state = ControlState::Normal);
    Color titleColorForState(ControlState state) const;
    void setImage(std::shared_ptr<Image> image, ControlState state = ControlState::Normal);
    std::shared_ptr<Image> imageForState(ControlState state) const;
    void setBackgroundImage(std::shared_ptr<Image> image,
                            ControlState state = ControlState::Normal);

    std::optional<std::string> currentTitle() const { return titleForState(state()); }
    // Text, colour and visibility set directly on this label are overwritten by the next
    // refresh(); the font is left alone there.
    Label& titleLabel() { return *titleLabel_; }
    ImageView& imageView() { return *imageView_; }
    EdgeInsets contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(EdgeInsets insets);
    // Space between image and title.
    double imageTitleSpacing() const { return spacing_; }
    void setImageTitleSpacing(double spacing);

    Size intrinsicContentSize() const override;
    void layoutSubviews() override;
    void stateDidChange() override;
    void tintColorDidChange() override;
    void drawRect(cairo_t* cr, Rect dirty) override;
    bool drawsContent() const override { return true; }

private:
    template <typename T> T lookup(const std::map<unsigned, T>& map, ControlState state) const;
    void refresh();
    ButtonType type_;
    // Keys in these four maps are raw ControlState bits, so a combination can have its own entry:
    // Highlighted with Selected is 1 | 4 = 5.
    std::map<unsigned, std::string> titles_;
    std::map<unsigned, Color> titleColors_;
    std::map<unsigned, std::shared_ptr<Image>> images_;
    std::map<unsigned, std::shared_ptr<Image>> backgrounds_;
    // Both subviews are created in the constructor and never replaced, so the accessors can
    // dereference them without a check.
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<ImageView> imageView_;
    EdgeInsets contentInsets_;
    double spacing_ = 0;
};

} // namespace tavlo::ui
