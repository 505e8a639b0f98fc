/*
 * Binds real controls to a small form model and checks that values flow both ways. A BindingSet
 * holds the form, and each ControlBindings call ties one control to a property or command looked
 * up by name. Changes made in the form reach the controls at once; typing, keys and touches sent
 * through the window travel back into the form and on to other controls bound to the same
 * property. The second test also shows that the bindings end with their set.
 */
#include "platform/ui/controls/ControlBindings.h"

#include "UiTestSupport.h"
#include "platform/async/MainThread.h"
#include "platform/mvvm/Command.h"
#include "platform/mvvm/NotifyObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "platform/ui/controls/SearchBar.h"
#include "platform/ui/controls/SegmentedControl.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/controls/Switch.h"
#include "platform/ui/lists/RefreshControl.h"
#include "platform/ui/text/TextField.h"

namespace tavlo::ui {
namespace {

// Each setter passes SetProperty the name under which the property is registered below. Bindings
// find properties by these strings, so the setter, the registry and the tests must agree on them.
class SettingsForm : public mvvm::NotifyObject {
public:
    const std::string& Name() const { return name_; }
    void SetName(std::string v) { SetProperty(name_, std::move(v), "Name"); }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v) { SetProperty(enabled_, v, "Enabled"); }
    float Volume() const { return volume_; }
    void SetVolume(float v) { SetProperty(volume_, v, "Volume"); }
    int Scope() const { return scope_; }
    void SetScope(int v) { SetProperty(scope_, v, "Scope"); }
    std::shared_ptr<Image> Picture() const { return picture_; }
    void SetPicture(std::shared_ptr<Image> v) { SetProperty(picture_, std::move(v), "Picture"); }
    const std::shared_ptr<mvvm::ICommand>& Save() const { return save_; }

    const mvvm::PropertyRegistry& Properties() const override
    {
        // Built once and shared by all forms, on top of the base class's entries. Save has no
        // setter, so it is registered as read-only.
        static const auto registry =
            mvvm::PropertyRegistry::Extending(NotifyObject::Properties())
                .Add("Name", &SettingsForm::Name, &SettingsForm::SetName)
                .Add("Enabled", &SettingsForm::Enabled, &SettingsForm::SetEnabled)
                .Add("Volume", &SettingsForm::Volume, &SettingsForm::SetVolume)
                .Add("Scope", &SettingsForm::Scope, &SettingsForm::SetScope)
                .Add("Picture", &SettingsForm::Picture, &SettingsForm::SetPicture)
                .Add("Save", &SettingsForm::Save);
        return registry;
    }
    int saves = 0;

private:
    std::string name_ = "Kitchen";
    bool enabled_ = true;
    float volume_ = 0.25f;
    int scope_ = 1;
    std::shared_ptr<Image> picture_;
    // Can run only while the name is not empty. Both lambdas hold a raw this, so the command must
    // not be run after its form is gone.
    std::shared_ptr<mvvm::ICommand> save_ =
        std::make_shared<mvvm::Command<>>([this] { ++saves; }, [this] { return !name_.empty(); });
};

class ControlBindingsTest : public testing::UiTest {};

TEST_F(ControlBindingsTest, ControlsFollowTheModelAndWriteBackWhatTheUserChanges)
{
    auto window = std::make_shared<Window>(Rect{0, 0, 400, 400});
    auto form = std::make_shared<SettingsForm>();
    auto field = TextField::create();
    auto title = std::make_shared<Label>();
    auto toggle = Switch::create();
    auto slider = Slider::create();
    auto search = SearchBar::create();
    // The titles come before the binding, so the form's Scope of 1 has a button to select
    // ("Live").
    search->setScopeButtonTitles({"All", "Live", "Films"});
    auto picture = std::make_shared<ImageView>();
    auto save = Button::create();
    // The list type is spelled out because the pointers are of different classes and would not
    // deduce to one type. The label and the image view stay out of the window, as they take no
    // input here.
    for (View* v : std::initializer_list<View*>{field.get(), toggle.get(), slider.get(),
                                                search.get(), save.get()})
        window->addSubview(v->shared_from_this());
    field->setFrame({0, 0, 200, 30});
    save->setFrame({0, 300, 100, 40});

    mvvm::BindingSet set(form);
    ControlBindings::text(set, field, "Name");
    ControlBindings::text(set, title, "Name");
    ControlBindings::on(set, toggle, "Enabled");
    ControlBindings::value(set, slider, "Volume");
    ControlBindings::selectedScope(set, search, "Scope");
    // Uses the same flag as the switch, so the picture is hidden while Enabled is true.
    ControlBindings::hidden(set, picture, "Enabled");
    ControlBindings::image(set, picture, "Picture");
    ControlBindings::command(set, save, "Save");
    ControlBindings::returnCommand(set, field, "Save");

    // Binding copies the form's current values into the controls; nothing has been changed yet.
    EXPECT_EQ(field->text(), "Kitchen");
    EXPECT_TRUE(toggle->isOn());
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    EXPECT_EQ(search->selectedScopeButtonIndex(), 1);
    EXPECT_TRUE(picture->isHidden());

    form->SetVolume(0.75f);
    form->SetPicture(Image::filled(2, 2, 0xff00ff00));
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    EXPECT_EQ(picture->image()->pixelWidth(), 2);

    // Text and keys go to the first responder, so the field needs the focus before the window
    // sends them.
    field->becomeFirstResponder();
    window->sendText(" two");
    EXPECT_EQ(form->Name(), "Kitchen two");
    // The typed text went from the field to the form and from there to the label.
    EXPECT_EQ(title->text(), "Kitchen two");
    KeyEvent ret;
    ret.key = "Return";
    window->sendKey(ret);
    EXPECT_EQ(form->saves, 1);

    window->makeFirstResponder(toggle.get());
    KeyEvent space;
    space.key = "Space";
    window->sendKey(space);
    EXPECT_FALSE(form->Enabled());
    EXPECT_FALSE(picture->isHidden());

    // (50, 320) is the middle of the save button's frame. This is the second save, after the
    // Return key in the field.
    window->sendTouch(1, TouchPhase::Began, {50, 320}, 0);
    window->sendTouch(1, TouchPhase::Ended, {50, 320}, 0.05);
    EXPECT_EQ(form->saves, 2);
    form->SetName("");
    // Changing the name does not by itself tell the command's listeners that its condition may
    // differ, so the event is raised by hand. The button then asks again and is disabled by the
    // empty name.
    form->Save()->RaiseCanExecuteChanged();
    EXPECT_FALSE(save->isEnabled());
}

TEST_F(ControlBindingsTest, RefreshControlRunsItsCommandAndFollowsTheBusyFlag)
{
    auto form = std::make_shared<SettingsForm>();
    auto refresh = std::make_shared<RefreshControl>();
    {
        // The inner block limits the life of the bindings, while the form and the control live on.
        mvvm::BindingSet set(form);
        ControlBindings::refreshCommand(set, refresh, "Save");
        ControlBindings::refreshing(set, refresh, "Enabled");
        // Enabled starts as true and stands in for a busy flag, so binding alone starts the
        // refresh.
        EXPECT_TRUE(refresh->isRefreshing());
        form->SetEnabled(false);
        EXPECT_FALSE(refresh->isRefreshing());
        refresh->refreshByUser();
        EXPECT_EQ(form->saves, 1);
    }
    // Puts the control back to idle first, so the unchanged count is due to the missing binding
    // and not to a refresh still running.
    refresh->endRefreshing();
    refresh->refreshByUser(); // the set is gone: nothing runs
    EXPECT_EQ(form->saves, 1);
}

} // namespace
} // namespace tavlo::ui
