/*
 * Puts a search field, its Cancel button and its scope bar behind one interface. Text,
 * placeholder, titles and scope index are not stored here but read from and written to the child
 * controls, so there is no second copy to keep in step. Only the two visibility flags belong to
 * the bar itself, and they drive its layout and height.
 */
#pragma once

#include "platform/base/Event.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"
#include "platform/ui/controls/SegmentedControl.h"
#include "platform/ui/text/TextField.h"

#include <string>
#include <vector>

namespace tavlo::ui {

// A search field with an optional Cancel button and an optional scope bar under it. The
// delegate callbacks of a phone's search bar are events here.
class SearchBar : public View {
public:
    SearchBar();
    static std::shared_ptr<SearchBar> create() { return std::make_shared<SearchBar>(); }

    // Gives direct access to the field, for instance to move the focus to it.
    TextField& searchTextField() { return *field_; }
    const std::string& text() const { return field_->text(); }
    void setText(std::string text) { field_->setText(std::move(text)); }
    const std::string& placeholder() const { return field_->placeholder(); }
    void setPlaceholder(std::string placeholder) { field_->setPlaceholder(std::move(placeholder)); }
    bool showsCancelButton() const { return showsCancel_; }
    void setShowsCancelButton(bool shows);
    // Show or hide the button through setShowsCancelButton rather than on this reference: layout
    // goes by showsCancel_ and would still reserve the button's space.
    Button& cancelButton() { return *cancel_; }

    const std::vector<std::string>& scopeButtonTitles() const { return scopeBar_->titles(); }
    void setScopeButtonTitles(std::vector<std::string> titles);
    int selectedScopeButtonIndex() const { return scopeBar_->selectedSegmentIndex(); }
    void setSelectedScopeButtonIndex(int index) { scopeBar_->setSelectedSegmentIndex(index); }
    bool showsScopeBar() const { return showsScope_; }
    void setShowsScopeBar(bool shows);
    SegmentedControl& scopeBar() { return *scopeBar_; }

    // What the user does.
    base::Event<std::string> textDidChange;
    base::Event<> searchButtonClicked;
    base::Event<> cancelButtonClicked;
    base::Event<int> selectedScopeButtonIndexDidChange;
    base::Event<> textDidBeginEditing;
    base::Event<> textDidEndEditing;

    Size intrinsicContentSize() const override;
    void layoutSubviews() override;
    void drawOverSubviews(cairo_t* cr) override;

private:
    std::shared_ptr<TextField> field_;
    std::shared_ptr<Button> cancel_;
    std::shared_ptr<SegmentedControl> scopeBar_;
    // Declared after the events and the child controls, so they are destroyed before either of
    // them.
    base::Subscription textSubscription_, scopeSubscription_, returnSubscription_;
    bool showsCancel_ = false;
    bool showsScope_ = false;
};

} // namespace tavlo::ui
