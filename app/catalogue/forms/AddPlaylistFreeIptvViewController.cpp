/*
 * Runs a form with one typed field and one value picked from a list. BuildRows creates the picker
 * hidden, with its model, but leaves it out of the view tree; BindRows places it, fills it from
 * the view model and connects the events. A choice in the picker goes to the view model, and the
 * label is refreshed by a binding rather than by the picker handler. The picker and the keyboard
 * give way to each other.
 */
#include "app/catalogue/forms/AddPlaylistFreeIptvViewController.h"

#include "platform/ui/LayoutGuide.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace tavlo::catalogue {

AddPlaylistFreeIptvViewController::AddPlaylistFreeIptvViewController(
    std::shared_ptr<viewmodels::AddPlaylistFreeIptvViewModel> vm, shell::FormServices services)
    : PlaylistFormViewController(std::move(services), {"AddPlaylistTitle", "Add Playlist"},
                                 vm->CloseCommand(), vm->SaveCommand()),
      vm_(std::move(vm))
{}

void AddPlaylistFreeIptvViewController::BuildRows(shell::FormRows& rows)
{
    picker_ = std::make_shared<ui::PickerView>();
    picker_->setTranslatesAutoresizingMaskIntoConstraints(false);
    picker_->setHidden(true);
    pickerModel_ = std::make_shared<FreeIptvPickerViewModel>(
        picker_, [](const viewmodels::FreePlaylistEntry& entry) {
            // An entry without a name gives an empty line in the picker.
            return entry.Name.value_or(std::string());
        });
    picker_->setDataSource(pickerModel_);
    picker_->setDelegate(pickerModel_);
    picker_->layer().setCornerRadius(12);
    picker_->setClipsToBounds(true);

    name_ = &rows.AddTextField(Text("NameCaption", PlaylistFormTexts::kNameCaption),
                               Text("NamePlaceholder", PlaylistFormTexts::kNamePlaceholder));
    list_ = &rows.AddValueLabel(Text("FreeListCaption", "Free playlist"),
                                Text("ChooseFreeList", "Choose a list"));
}

void AddPlaylistFreeIptvViewController::BindRows()
{
    auto& root = view();
    // The base installs the rows before it calls BindRows, so the picker is added last and lies
    // above them. It has to be in the tree before the constraints below tie it to the caption and
    // the margins.
    root.addSubview(picker_);
    auto& guide = root.layoutMarginsGuide();
    ui::LayoutConstraint::activate({
        picker_->topAnchor().constraintEqualTo(list_->caption->bottomAnchor(),
                                               shell::FormRows::kRowGap),
        picker_->leadingAnchor().constraintEqualTo(guide.leadingAnchor()),
        picker_->trailingAnchor().constraintEqualTo(guide.trailingAnchor()),
        picker_->heightAnchor().constraintEqualToConstant(kPickerHeight),
    });

    auto form = vm_->Form();
    CopyOnEdit(*name_->field, [form](std::string text) { form->SetName(std::move(text)); });
    bindings_ = std::make_unique<mvvm::BindingSet>(vm_);
    // With nothing selected, or an entry that has no name, the label keeps the text it had.
    bindings_->Bind<models::DisplayNameModel>(
        [this](const models::DisplayNameModel&) {
            // The label shows the chosen list's name; the display record also carries its key.
            if (const auto& entry = vm_->SelectedEntry(); entry && entry->Name)
                list_->value->setText(*entry->Name);
        },
        "SelectionDisplay");
    // Items go in before the selection that refers to them. Subscribing comes last, so setting the
    // initial selection does not pass through the handler back into the view model.
    pickerModel_->SetItems(vm_->Entries());
    pickerModel_->SetSelectedItem(vm_->SelectedEntry());
    subscriptions_.push_back(
        pickerModel_->SelectionChanged.Subscribe([this](viewmodels::FreePlaylistEntry entry) {
            vm_->SetSelectedEntry(std::move(entry));
            name_->field->resignFirstResponder();
        }));
    name_->field->addAction(ui::ControlEvent::EditingDidBegin,
                            [this](ui::Control&) { picker_->setHidden(true); });
    list_->value->addGestureRecognizer(
        std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer& recognizer) {
            if (recognizer.state() == ui::GestureRecognizerState::Ended)
                ValueLabelTapped();
        }));
}

void AddPlaylistFreeIptvViewController::ValueLabelTapped()
{
    // The second test reads the state after the flip: a tap on a hidden picker shows it and drops
    // the keyboard, while the next tap only hides it.
    picker_->setHidden(!picker_->isHidden());
    if (!picker_->isHidden())
        name_->field->resignFirstResponder();
}

} // namespace tavlo::catalogue
