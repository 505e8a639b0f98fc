#pragma once

#include "platform/mvvm/BindingSet.h"

#include <memory>
#include <string>

namespace tavlo::ui {

class ActivityIndicatorView;
class Button;
class Control;
class ImageView;
class Label;
class ProgressView;
class RefreshControl;
class SearchBar;
class SegmentedControl;
class Slider;
class Switch;
class TextField;
class TextInput;
class View;

// Binds the toolkit's controls to view-model properties through a BindingSet. Controls are held
// weakly: a binding whose control is gone does nothing. Two-way bindings write back only what
// the user changes, so a value set from the view model never echoes.
class ControlBindings {
public:
    using Set = mvvm::BindingSet;
    using Options = mvvm::BindingOptions;

    // Two-way: std::string.
    static void text(Set& set, const std::shared_ptr<TextInput>& input, std::string path,
                     Options options = {});
    static void searchText(Set& set, const std::shared_ptr<SearchBar>& bar, std::string path,
                           Options options = {});
    // One-way: std::string.
    static void text(Set& set, const std::shared_ptr<Label>& label, std::string path,
                     Options options = {});
    // Two-way: bool, float and int.
    static void on(Set& set, const std::shared_ptr<Switch>& control, std::string path,
                   Options options = {});
    static void value(Set& set, const std::shared_ptr<Slider>& slider, std::string path,
                      Options options = {});
    static void selectedIndex(Set& set, const std::shared_ptr<SegmentedControl>& control,
                              std::string path, Options options = {});
    static void selectedScope(Set& set, const std::shared_ptr<SearchBar>& bar, std::string path,
                              Options options = {});
    // One-way: float, bool, bool, bool, std::shared_ptr<Image>.
    static void progress(Set& set, const std::shared_ptr<ProgressView>& view, std::string path,
                         Options options = {});
    static void animating(Set& set, const std::shared_ptr<ActivityIndicatorView>& view,
                          std::string path, Options options = {});
    static void enabled(Set& set, const std::shared_ptr<Control>& control, std::string path,
                        Options options = {});
    static void hidden(Set& set, const std::shared_ptr<View>& view, std::string path,
                       Options options = {});
    static void image(Set& set, const std::shared_ptr<ImageView>& view, std::string path,
                      Options options = {});
    // Commands: a tap, or Return in a text field, executes the command at `path`; the button is
    // enabled while the command can execute.
    static void command(Set& set, const std::shared_ptr<Button>& button, std::string path);
    static void returnCommand(Set& set, const std::shared_ptr<TextField>& field, std::string path);
    // A pull (or F5) on the list executes the command; `refreshing` (bool) shows or ends the
    // control's spinner.
    static void refreshCommand(Set& set, const std::shared_ptr<RefreshControl>& control,
                               std::string path);
    static void refreshing(Set& set, const std::shared_ptr<RefreshControl>& control,
                           std::string path, Options options = {});
};

} // namespace tavlo::ui
