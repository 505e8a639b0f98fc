/*
 * Connects controls to view model paths through a binding set. Display-only properties get a
 * one-way binding made of a setter, editable ones add the control's change event so that edits
 * travel back, and commands subscribe to an event such as a tap. Setters hold their control
 * weakly, so a binding does not keep a control alive through them. The two-way and command helpers
 * read an event from the control at once, so they need a non-null pointer.
 */
#include "platform/ui/controls/ControlBindings.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/ProgressView.h"
#include "platform/ui/controls/SearchBar.h"
#include "platform/ui/controls/SegmentedControl.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/controls/Switch.h"
#include "platform/ui/lists/RefreshControl.h"
#include "platform/ui/text/TextField.h"

namespace tavlo::ui {

namespace {

// A setter that does nothing once the target is gone.
template <typename TValue, typename TTarget, typename F>
std::function<void(const TValue&)> Weakly(const std::shared_ptr<TTarget>& target, F apply)
{
    // Only the value type is named by callers; target and setter types are deduced. Capturing the
    // shared pointer itself would let the binding extend the control's life.
    std::weak_ptr<TTarget> weak = target;
    return [weak, apply](const TValue& value) {
        // The locked pointer holds the control until the setter returns, even if applying the
        // value releases its last other owner.
        if (auto strong = weak.lock())
            apply(*strong, value);
    };
}

} // namespace

void ControlBindings::text(Set& set, const std::shared_ptr<TextInput>& input, std::string path,
                           Options options)
{
    set.BindTwoWay<std::string, std::string>(
        Weakly<std::string>(input,
                            [](TextInput& t, const std::string& v) {
                                // Text the input already shows is not set again, so a value that
                                // merely matches what the user typed leaves the input untouched.
                                if (t.text() != v)
                                    t.setText(v);
                            }),
        input->textChanged, std::move(path), std::move(options));
}

void ControlBindings::searchText(Set& set, const std::shared_ptr<SearchBar>& bar, std::string path,
                                 Options options)
{
    set.BindTwoWay<std::string, std::string>(
        Weakly<std::string>(bar,
                            [](SearchBar& b, const std::string& v) {
                                // Same guard as for text inputs: an equal value does not reach
                                // setText.
                                if (b.text() != v)
                                    b.setText(v);
                            }),
        bar->textDidChange, std::move(path), std::move(options));
}

void ControlBindings::text(Set& set, const std::shared_ptr<Label>& label, std::string path,
                           Options options)
{
    // One-way, unlike the TextInput overload of the same name; the pointer type passed in decides
    // which is chosen.
    set.Bind<std::string>(
        Weakly<std::string>(label, [](Label& l, const std::string& v) { l.setText(v); }),
        std::move(path), std::move(options));
}

void ControlBindings::on(Set& set, const std::shared_ptr<Switch>& control, std::string path,
                         Options options)
{
    // The path carries a bool in both directions: the setter moves the switch, and the toggled
    // event reports the user's change.
    set.BindTwoWay<bool, bool>(Weakly<bool>(control, [](Switch& s, bool v) { s.setOn(v); }),
                               control->toggled, std::move(path), std::move(options));
}

void ControlBindings::value(Set& set, const std::shared_ptr<Slider>& slider, std::string path,
                            Options options)
{
    // The value travels as a float both ways, in the slider's own units, with no scaling here.
    set.BindTwoWay<float, float>(Weakly<float>(slider, [](Slider& s, float v) { s.setValue(v); }),
                                 slider->valueChanged, std::move(path), std::move(options));
}

void ControlBindings::selectedIndex(Set& set, const std::shared_ptr<SegmentedControl>& control,
                                    std::string path, Options options)
{
    // The index is handed on unchecked in both directions, so any range handling is up to the
    // control and the view model.
    set.BindTwoWay<int, int>(
        Weakly<int>(control, [](SegmentedControl& c, int v) { c.setSelectedSegmentIndex(v); }),
        control->selectionChanged, std::move(path), std::move(options));
}

void ControlBindings::selectedScope(Set& set, const std::shared_ptr<SearchBar>& bar,
                                    std::string path, Options options)
{
    // Uses a different event from searchText, so one search bar can carry both bindings, each with
    // its own path.
    set.BindTwoWay<int, int>(
        Weakly<int>(bar, [](SearchBar& b, int v) { b.setSelectedScopeButtonIndex(v); }),
        bar->selectedScopeButtonIndexDidChange, std::move(path), std::move(options));
}

void ControlBindings::progress(Set& set, const std::shared_ptr<ProgressView>& view,
                               std::string path, Options options)
{
    // One-way: no event is passed, so nothing flows back to the path.
    set.Bind<float>(Weakly<float>(view, [](ProgressView& p, float v) { p.setProgress(v); }),
                    std::move(path), std::move(options));
}

void ControlBindings::animating(Set& set, const std::shared_ptr<ActivityIndicatorView>& view,
                                std::string path, Options options)
{
    // A repeated true is harmless because startAnimating returns early while its timer runs. With
    // the indicator's default settings false also hides it, so a hidden binding on the same view
    // would write the same property.
    set.Bind<bool>(Weakly<bool>(view, [](ActivityIndicatorView& a,
                                         bool v) { v ? a.startAnimating() : a.stopAnimating(); }),
                   std::move(path), std::move(options));
}

void ControlBindings::enabled(Set& set, const std::shared_ptr<Control>& control, std::string path,
                              Options options)
{
    set.Bind<bool>(Weakly<bool>(control, [](Control& c, bool v) { c.setEnabled(v); }),
                   std::move(path), std::move(options));
}

void ControlBindings::hidden(Set& set, const std::shared_ptr<View>& view, std::string path,
                             Options options)
{
    // True hides the view, so the path has to carry the hidden sense rather than a visible one.
    set.Bind<bool>(Weakly<bool>(view, [](View& v, bool hidden) { v.setHidden(hidden); }),
                   std::move(path), std::move(options));
}

void ControlBindings::image(Set& set, const std::shared_ptr<ImageView>& view, std::string path,
                            Options options)
{
    using ImagePtr = std::shared_ptr<Image>;
    // A null image pointer is passed on to setImage like any other value.
    set.Bind<ImagePtr>(
        Weakly<ImagePtr>(view, [](ImageView& v, const ImagePtr& image) { v.setImage(image); }),
        std::move(path), std::move(options));
}

void ControlBindings::command(Set& set, const std::shared_ptr<Button>& button, std::string path)
{
    mvvm::CommandBindingOptions options;
    std::weak_ptr<Button> weak = button;
    // Lets the binding enable or disable the button. The button is held weakly here too, so a call
    // after it is gone does nothing.
    options.SetEnabled = [weak](bool enabled) {
        if (auto b = weak.lock())
            b->setEnabled(enabled);
    };
    set.BindCommand(button->tapped, std::move(path), std::move(options));
}

void ControlBindings::returnCommand(Set& set, const std::shared_ptr<TextField>& field,
                                    std::string path)
{
    // No options are given, so unlike command this supplies no way to enable or disable the field.
    set.BindCommand(field->returnKeyPressed, std::move(path));
}

void ControlBindings::refreshCommand(Set& set, const std::shared_ptr<RefreshControl>& control,
                                     std::string path)
{
    // The trigger lives in the control's action, so it lasts as long as the control; the
    // binding's subscription lets go of it by itself.
    auto trigger = std::make_shared<base::Event<>>();
    // Turns the control's action into an event that BindCommand can subscribe to. Each call adds
    // another action and event, so binding two paths to one control runs both.
    control->addAction(ControlEvent::ValueChanged, [trigger](Control&) { trigger->Raise(); });
    set.BindCommand(*trigger, std::move(path));
}

void ControlBindings::refreshing(Set& set, const std::shared_ptr<RefreshControl>& control,
                                 std::string path, Options options)
{
    set.Bind<bool>(Weakly<bool>(control,
                                [](RefreshControl& r, bool on) {
                                    // Acts only on a real change of state. If the control is
                                    // already refreshing, for instance after a pull, a true value
                                    // does not begin it again, and false on an idle control does
                                    // not end anything.
                                    if (on && !r.isRefreshing())
                                        r.beginRefreshing();
                                    else if (!on && r.isRefreshing())
                                        r.endRefreshing();
                                }),
                   std::move(path), std::move(options));
}

} // namespace tavlo::ui
