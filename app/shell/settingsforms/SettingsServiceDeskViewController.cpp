/*
 * Runs the support form: loadView creates the rows, and viewDidLoad lays them out and subscribes
 * to their text changes. Typed text flows one way, from the fields into the view model; only the
 * version text comes from it. Layout passes and keyboard changes both end in ApplyContentSize,
 * which combines the rows' height with the stored keyboardHeight_.
 */
#include "app/shell/settingsforms/SettingsServiceDeskViewController.h"

#include <utility>

namespace tavlo::shell {

SettingsServiceDeskViewController::SettingsServiceDeskViewController(
    std::shared_ptr<viewmodels::SettingsServiceDeskViewModel> vm, FormServices services)
    : vm_(std::move(vm)), services_(std::move(services))
{}

void SettingsServiceDeskViewController::loadView()
{
    auto root = std::make_shared<ui::View>();
    root->setBackgroundColor(ui::Color::systemBackground());
    setView(root);
    setTitle(services_.Text("ServiceDeskTitle", "Contact Support"));
    buttons_ = FormBarButtons::Install(navigationItem(), vm_->CloseCommand(), vm_->SendCommand());

    rows_ = std::make_unique<FormRows>(services_.palette);
    subjectRow_ =
        &rows_->AddTextField(services_.Text("ServiceDeskSubjectCaption", "Subject"),
                             services_.Text("ServiceDeskSubjectPlaceholder", "What is it about?"));
    // The row is a text field for the same look as the others, but disabled, so its text comes
    // only from viewDidLoad.
    versionRow_ = &rows_->AddTextField(services_.Text("ServiceDeskVersionCaption", "Version"), "");
    versionRow_->field->setEnabled(false);
    messageRow_ =
        &rows_->AddTextView(services_.Text("ServiceDeskMessageCaption", "Message"),
                            services_.Text("ServiceDeskMessageHint", "Tell us what happened…"),
                            kMessageRowHeight, kMessageViewHeight);
    emailRow_ =
        &rows_->AddTextField(services_.Text("ServiceDeskEmailCaption", "E-mail"),
                             services_.Text("ServiceDeskEmailPlaceholder", "you@example.com"),
                             ui::KeyboardType::EmailAddress);
    rows_->Install(*root);
    if (const auto& palette = services_.palette)
        versionRow_->field->setTextColor(palette->SubtitleColor);
}

void SettingsServiceDeskViewController::viewDidLoad()
{
    BaseKeyboardViewController::viewDidLoad();
    auto& root = view();
    // The e-mail row leads here although loadView creates it last. BaseContentHeight names the
    // same rows, and both lists must change together or the scrollable height no longer fits the
    // layout.
    ui::LayoutConstraint::activate(
        rows_->MakeConstraints(root, {emailRow_, subjectRow_, versionRow_, messageRow_}));

    subscriptions_.push_back(subjectRow_->field->textChanged.Subscribe(
        [this](const std::string& text) { vm_->SetSubject(text); }));
    subscriptions_.push_back(emailRow_->field->textChanged.Subscribe(
        [this](const std::string& text) { vm_->SetContactAddress(text); }));
    subscriptions_.push_back(messageRow_->textView->textChanged.Subscribe(
        [this](const std::string& text) { vm_->SetMessage(text); }));
    // The hint goes the first time the user starts on the message; later visits keep the text.
    messageRow_->textView->addAction(ui::ControlEvent::EditingDidBegin, [this](ui::Control&) {
        // A flag decides, not a comparison with the hint, so a message that happens to equal the
        // hint is not wiped when the user returns to it.
        if (!showingHint_)
            return;
        showingHint_ = false;
        messageRow_->textView->setText("");
        messageRow_->textView->setTextColor(services_.palette ? services_.palette->TextColor
                                                              : ui::Color::label());
    });

    versionRow_->field->setText(vm_->AppVersionText());
}

void SettingsServiceDeskViewController::viewDidAppear(bool animated)
{
    BaseKeyboardViewController::viewDidAppear(animated);
    // Only the first appearance finds the flag false, so coming back to the form does not move the
    // cursor.
    if (!std::exchange(focused_, true))
        emailRow_->field->becomeFirstResponder();
}

void SettingsServiceDeskViewController::viewDidLayoutSubviews()
{
    // The scroll view's width is known only after layout, and the content size takes its width
    // from there.
    ApplyContentSize();
}

double SettingsServiceDeskViewController::BaseContentHeight() const
{
    return FormRows::ContentHeight({emailRow_, subjectRow_, versionRow_, messageRow_});
}

// With rows of 500 and a keyboard of 300 the height is 800, and 500 again once the keyboard is
// hidden.
void SettingsServiceDeskViewController::ApplyContentSize()
{
    auto& scroll = *rows_->ScrollView();
    // Computed from the rows each time, so showing the keyboard again never adds up.
    scroll.setContentSize({scroll.bounds().width(), BaseContentHeight() + keyboardHeight_});
}

void SettingsServiceDeskViewController::KeyboardVisibilityChanged(
    kit::KeyboardVisibility visibility, double extent)
{
    auto& scroll = *rows_->ScrollView();
    if (visibility == kit::KeyboardVisibility::Shown) {
        // The extent replaces the stored height, so a keyboard that changes size while open is
        // handled too. Only the bottom inset changes here, while hiding resets all four sides.
        keyboardHeight_ = extent;
        auto inset = scroll.contentInset();
        inset.bottom = extent;
        scroll.setContentInset(inset);
    } else {
        keyboardHeight_ = 0;
        scroll.setContentInset({});
    }
    ApplyContentSize();
}

} // namespace tavlo::shell
