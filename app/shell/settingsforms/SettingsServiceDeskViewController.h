#pragma once

#include "app/shell/settingsforms/FormBarButtons.h"
#include "app/shell/settingsforms/FormRows.h"
#include "app/shell/settingsforms/FormServices.h"
#include "core/viewmodels/content/SettingsServiceDeskViewModel.h"
#include "platform/base/Subscription.h"
#include "ui/kit/controllers/BaseKeyboardViewController.h"

#include <memory>
#include <vector>

namespace tavlo::shell {

// The support form: an e-mail address, a subject, the application's version (read only) and a
// message. What the user types is copied into the view model as it is typed; Done sends. While
// the keyboard is open the form's scrollable height grows by the keyboard's height, so the last
// row can be scrolled above it. Main thread only.
class SettingsServiceDeskViewController : public kit::BaseKeyboardViewController {
public:
    static constexpr double kMessageRowHeight = 200;
    static constexpr double kMessageViewHeight = 170;

    SettingsServiceDeskViewController(std::shared_ptr<viewmodels::SettingsServiceDeskViewModel> vm,
                                      FormServices services);

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    // The cursor goes to the e-mail field the first time the form shows.
    void viewDidAppear(bool animated) override;

    const FormRows& Rows() const { return *rows_; }
    ui::TextField& SubjectField() { return *subjectRow_->field; }
    ui::TextField& VersionField() { return *versionRow_->field; }
    ui::TextField& EmailField() { return *emailRow_->field; }
    ui::TextView& MessageView() { return *messageRow_->textView; }
    ui::ScrollView& Scroll() { return *rows_->ScrollView(); }
    // The scrollable height of the rows alone, without any keyboard.
    double BaseContentHeight() const;
    const FormBarButtons& BarButtons() const { return buttons_; }

protected:
    void KeyboardVisibilityChanged(kit::KeyboardVisibility visibility, double extent) override;

private:
    void ApplyContentSize();

    std::shared_ptr<viewmodels::SettingsServiceDeskViewModel> vm_;
    FormServices services_;
    FormBarButtons buttons_;
    std::unique_ptr<FormRows> rows_;
    FormRow* subjectRow_ = nullptr;
    FormRow* versionRow_ = nullptr;
    FormRow* messageRow_ = nullptr;
    FormRow* emailRow_ = nullptr;
    bool showingHint_ = true;
    // How far the keyboard reaches into the screen now; zero while it is hidden.
    double keyboardHeight_ = 0;
    std::vector<base::Subscription> subscriptions_;
    bool focused_ = false;
};

} // namespace tavlo::shell
