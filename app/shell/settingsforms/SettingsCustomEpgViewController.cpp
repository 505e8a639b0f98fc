/*
 * Shows the custom guide form and keeps it in step with its view model. loadView creates the rows,
 * the switch, the pickers and their models; viewDidLoad then binds, lays out and wires what
 * loadView stored in the members, so it depends on loadView having run. A picked value travels
 * from the picker model's SelectionChanged into the view model and returns to its row through a
 * bound text property. Both pickers occupy the same place at the bottom, so the code that shows
 * one also hides the other.
 */
#include "app/shell/settingsforms/SettingsCustomEpgViewController.h"

#include "platform/ui/LayoutGuide.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/controls/ControlBindings.h"

#include <utility>

namespace tavlo::shell {

using Vm = viewmodels::SettingsCustomEpgViewModel;

SettingsCustomEpgViewController::SettingsCustomEpgViewController(std::shared_ptr<Vm> vm,
                                                                 FormServices services)
    : vm_(std::move(vm)), services_(std::move(services))
{}

void SettingsCustomEpgViewController::loadView()
{
    auto root = std::make_shared<ui::View>();
    root->setBackgroundColor(ui::Color::systemBackground());
    setView(root);
    setTitle(services_.Text("CustomGuideTitle", "Custom Guide"));
    buttons_ = FormBarButtons::Install(navigationItem(), vm_->CloseCommand(), vm_->SaveCommand());

    // Each Add call returns a reference whose address is kept, so the four row pointers are valid
    // only while rows_ lives and keeps its rows in place. Replacing rows_ means fetching all four
    // again.
    rows_ = std::make_unique<FormRows>(services_.palette);
    nameRow_ = &rows_->AddTextField(services_.Text("CustomGuideNameCaption", "Name"),
                                    services_.Text("CustomGuideNamePlaceholder", "My guide"));
    addressRow_ = &rows_->AddTextField(
        services_.Text("CustomGuideAddressCaption", "Guide address"),
        services_.Text("CustomGuideAddressPlaceholder", "https://example.com/guide.xml"),
        ui::KeyboardType::Url);
    // The label starts with the view model's current text; from viewDidLoad on, the binding to the
    // same property supplies it.
    refreshRow_ = &rows_->AddValueLabel(services_.Text("CustomGuideRefreshCaption", "Refresh"),
                                        vm_->SelectedSecondChoiceText());
    fileTypeRow_ = &rows_->AddValueLabel(services_.Text("CustomGuideFileTypeCaption", "File type"),
                                         vm_->SelectedFirstChoiceText());

    // The option row: a caption beside nothing but its switch.
    optionRow_ = std::make_shared<ui::StackView>();
    // The stack is placed by the constraints made in viewDidLoad. Left on, the translated
    // autoresizing mask would add constraints of its own that conflict with them.
    optionRow_->setTranslatesAutoresizingMaskIntoConstraints(false);
    optionRow_->setAxis(ui::LayoutAxis::Vertical);
    optionRow_->setSpacing(12);
    optionRow_->setAlignment(ui::StackViewAlignment::Leading);
    auto optionCaption =
        std::make_shared<ui::Label>(services_.Text("CustomGuideOptionCaption", "Compressed"));
    optionCaption->setFont(FormRows::CaptionFont());
    option_ = std::make_shared<ui::Switch>();
    optionRow_->addArrangedSubview(optionCaption);
    optionRow_->addArrangedSubview(option_);

    // Both pickers are built alike and start hidden, which TogglePicker relies on: the first tap
    // flips hidden to visible. Clipping is needed for the corner radius to cut the wheel's content
    // too.
    auto makePicker = [] {
        auto picker = std::make_shared<ui::PickerView>();
        picker->setTranslatesAutoresizingMaskIntoConstraints(false);
        picker->setHidden(true);
        picker->layer().setCornerRadius(12);
        picker->setClipsToBounds(true);
        return picker;
    };
    refreshPicker_ = makePicker();
    fileTypePicker_ = makePicker();
    // The refresh texts come from the view model instance, so the formatter holds a raw pointer to
    // it, valid while vm_ keeps the view model alive. The file type's text needs no instance and
    // captures nothing.
    refreshModel_ = std::make_shared<CustomEpgRefreshRagePickerViewModel>(
        refreshPicker_,
        [vm = vm_.get()](const Vm::SecondChoice& value) { return vm->DisplayText(value); });
    fileTypeModel_ = std::make_shared<CustomEpgFileTypePickerViewModel>(
        fileTypePicker_, [](const Vm::FirstChoice& value) { return Vm::DisplayText(value); });
    refreshPicker_->setDataSource(refreshModel_);
    refreshPicker_->setDelegate(refreshModel_);
    fileTypePicker_->setDataSource(fileTypeModel_);
    fileTypePicker_->setDelegate(fileTypeModel_);

    rows_->Install(*root);
    // The option row goes into the scroll view because it is constrained to the file-type row and
    // has to scroll with it. The pickers go into the root, after the rows are installed, so they
    // stay docked and are drawn over the form.
    rows_->ScrollView()->addSubview(optionRow_);
    root->addSubview(fileTypePicker_);
    root->addSubview(refreshPicker_);
    if (const auto& palette = services_.palette) {
        optionCaption->setTextColor(palette->TintColor);
        option_->setOnTintColor(palette->TintColor);
    }
}

void SettingsCustomEpgViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    auto& root = view();

    // The bindings find the view model's properties by these strings, so renaming a property there
    // means changing its string here; the compiler does not connect the two.
    bindings_ = std::make_unique<mvvm::BindingSet>(vm_);
    ui::ControlBindings::text(*bindings_, nameRow_->field, "Name");
    ui::ControlBindings::text(*bindings_, addressRow_->field, "Address");
    ui::ControlBindings::on(*bindings_, option_, "Flag");
    ui::ControlBindings::text(*bindings_, refreshRow_->value, "SelectedSecondChoiceText");
    ui::ControlBindings::text(*bindings_, fileTypeRow_->value, "SelectedFirstChoiceText");
    // The options go in before the selection, which is one of them. Both are set before
    // SelectionChanged is subscribed to below, so this first fill cannot write back into the view
    // model.
    refreshModel_->SetItems(vm_->SecondChoiceOptions());
    refreshModel_->SetSelectedItem(vm_->SelectedSecondChoice());
    fileTypeModel_->SetItems(vm_->FirstChoiceOptions());
    fileTypeModel_->SetSelectedItem(vm_->SelectedFirstChoice());

    auto& guide = root.layoutMarginsGuide();
    // The file-type row has to stay last in this list, because the option row is attached below it
    // by hand. A new row at the end would need the option row's top constraint moved to it.
    const std::vector<const FormRow*> order{nameRow_, addressRow_, refreshRow_, fileTypeRow_};
    auto constraints = rows_->MakeConstraints(root, order);
    constraints.push_back(optionRow_->topAnchor().constraintEqualTo(
        fileTypeRow_->stack->bottomAnchor(), FormRows::kRowGap));
    constraints.push_back(optionRow_->leadingAnchor().constraintEqualTo(guide.leadingAnchor()));
    constraints.push_back(optionRow_->trailingAnchor().constraintEqualTo(guide.trailingAnchor()));
    // The extra 12 equals the spacing loadView sets between the option's caption and its switch.
    constraints.push_back(
        optionRow_->heightAnchor().constraintEqualToConstant(FormRows::kRowHeight + 12));
    // Both pickers get identical edges and height, so switching from one to the other changes only
    // which is visible.
    for (auto* picker : {fileTypePicker_.get(), refreshPicker_.get()}) {
        constraints.push_back(picker->bottomAnchor().constraintEqualTo(guide.bottomAnchor()));
        constraints.push_back(picker->leadingAnchor().constraintEqualTo(guide.leadingAnchor()));
        constraints.push_back(picker->trailingAnchor().constraintEqualTo(guide.trailingAnchor()));
        constraints.push_back(picker->heightAnchor().constraintEqualToConstant(kPickerHeight));
    }
    ui::LayoutConstraint::activate(constraints);

    // Choosing a row hands the value to the view model, whose text then shows in the row, and
    // closes both pickers; so does starting to type.
    subscriptions_.push_back(
        refreshModel_->SelectionChanged.Subscribe([this](Vm::SecondChoice value) {
            vm_->SetSecondChoice(value);
            HidePickers();
        }));
    subscriptions_.push_back(
        fileTypeModel_->SelectionChanged.Subscribe([this](Vm::FirstChoice value) {
            vm_->SetFirstChoice(value);
            HidePickers();
        }));
    for (auto* row : {nameRow_, addressRow_})
        row->field->addAction(ui::ControlEvent::EditingDidBegin,
                              [this](ui::Control&) { HidePickers(); });

    // Wraps a member function in a tap recognizer. Only the Ended state runs the handler, so one
    // tap toggles once; acting on further states could open the picker and close it again within
    // the same tap.
    auto tap = [this](void (SettingsCustomEpgViewController::*handler)()) {
        return std::make_shared<ui::TapGestureRecognizer>(
            [this, handler](ui::GestureRecognizer& r) {
                if (r.state() == ui::GestureRecognizerState::Ended)
                    (this->*handler)();
            });
    };
    refreshRow_->value->addGestureRecognizer(
        tap(&SettingsCustomEpgViewController::RefreshLabelTapped));
    fileTypeRow_->value->addGestureRecognizer(
        tap(&SettingsCustomEpgViewController::FileTypeLabelTapped));
}

void SettingsCustomEpgViewController::viewDidAppear(bool animated)
{
    ui::ViewController::viewDidAppear(animated);
    // exchange returns the old flag while setting it: false on the first appearance, so the name
    // field takes the focus, and true on later ones, which leave the focus alone.
    if (!std::exchange(focused_, true))
        nameRow_->field->becomeFirstResponder();
}

// With the refresh picker open, a tap on the file type makes that picker visible, hides the
// refresh picker and closes the keyboard. A second tap on the file type hides its picker and
// leaves the keyboard as it is.
void SettingsCustomEpgViewController::TogglePicker(ui::PickerView& shown, ui::PickerView& other)
{
    shown.setHidden(!shown.isHidden());
    other.setHidden(true);
    if (!shown.isHidden())
        HideKeyboard();
}

void SettingsCustomEpgViewController::RefreshLabelTapped()
{
    TogglePicker(*refreshPicker_, *fileTypePicker_);
}

void SettingsCustomEpgViewController::FileTypeLabelTapped()
{
    TogglePicker(*fileTypePicker_, *refreshPicker_);
}

// Hides both without asking which is open, so callers may use it at any time, even with neither
// showing.
void SettingsCustomEpgViewController::HidePickers()
{
    refreshPicker_->setHidden(true);
    fileTypePicker_->setHidden(true);
}

// Asks both text fields to give up the focus, since the form does not track which one has it. A
// further editable row would have to be added here.
void SettingsCustomEpgViewController::HideKeyboard()
{
    nameRow_->field->resignFirstResponder();
    addressRow_->field->resignFirstResponder();
}

} // namespace tavlo::shell
